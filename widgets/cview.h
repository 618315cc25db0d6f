// The base of everything shown in a frame: a rectangle in its parent's
// coordinates, a background bitmap, mouse and key handling, and the dirty
// flag through which it asks to be drawn again at the frame's next idle step.
#pragma once

#include "widgets/cbitmap.h"
#include "widgets/cbuttonstate.h"
#include "widgets/crect.h"

namespace VSTGUI {

class CDrawContext;
class CFrame;
class CViewContainer;

enum CMouseEventResult {
    kMouseEventNotImplemented = 0,
    kMouseEventHandled,
    kMouseEventNotHandled,
    kMouseDownEventHandledButDontNeedMovedOrUpEvents,
    kMouseMoveEventHandledButDontNeedMoreEvents,
};

enum CMouseWheelAxis { kMouseWheelAxisX = 0, kMouseWheelAxisY };

class CView : public CBaseObject {
public:
    explicit CView(const CRect& size);
    CView(const CView& other);
    ~CView() override;

    virtual void draw(CDrawContext* context);
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);

    // Points are in the coordinates of the view's parent, like its size.
    virtual CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseCancel();
    virtual CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons);
    // Vertical wheel; distance in notches, positive away from the user.
    virtual bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons);
    virtual bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                         const CButtonState& buttons);
    // 1 handled, -1 not.
    virtual int32 onKeyDown(VstKeyCode& keyCode);
    virtual int32 onKeyUp(VstKeyCode& keyCode);
    virtual bool hitTest(const CPoint& where, const CButtonState& buttons = CButtonState());

    virtual void setViewSize(const CRect& rect, bool invalid = true);
    const CRect& getViewSize() const { return size_; }
    CCoord getWidth() const { return size_.getWidth(); }
    CCoord getHeight() const { return size_.getHeight(); }
    virtual void setMouseableArea(const CRect& rect) { mouseable_ = rect; }
    const CRect& getMouseableArea() const { return mouseable_; }

    virtual void setDirty(bool state = true) { dirty_ = state; }
    bool isDirty() const { return dirty_; }
    // Asks for the whole view to be drawn again (at the frame's idle step).
    virtual void invalid();
    // rect is in the parent's coordinates.
    virtual void invalidRect(const CRect& rect);

    virtual bool attached(CView* parent);
    virtual bool removed(CView* parent);
    bool isAttached() const { return attached_; }
    CView* getParentView() const;
    CFrame* getFrame() const { return frame_; }
    // Converts between this view's parent coordinates and the frame's.
    CPoint& localToFrame(CPoint& point) const;
    CPoint& frameToLocal(CPoint& point) const;

    virtual void setVisible(bool state);
    bool isVisible() const { return visible_ && alpha_ > 0.f; }
    virtual void setAlphaValue(float alpha);
    float getAlphaValue() const { return alpha_; }
    virtual void setMouseEnabled(bool enable) { mouse_enabled_ = enable; }
    bool getMouseEnabled() const { return mouse_enabled_; }
    void setWantsFocus(bool state) { wants_focus_ = state; }
    bool wantsFocus() const { return wants_focus_; }
    virtual void takeFocus() {}
    virtual void looseFocus() {}

    virtual void setBackground(CBitmap* background);
    CBitmap* getBackground() const { return background_.get(); }

    void setTooltipText(UTF8StringPtr text);
    const UTF8String& getTooltipText() const { return tooltip_; }

    virtual CView* newCopy() const { return new CView(*this); }

protected:
    friend class CViewContainer;
    void setParent(CViewContainer* parent) { parent_ = parent; }

    CRect size_;
    CRect mouseable_;

private:
    CViewContainer* parent_ = nullptr;
    CFrame* frame_ = nullptr;
    SharedPointer<CBitmap> background_;
    UTF8String tooltip_;
    float alpha_ = 1.f;
    bool attached_ = false;
    bool visible_ = true;
    bool dirty_ = false;
    bool mouse_enabled_ = true;
    bool wants_focus_ = false;
};

} // namespace VSTGUI
