// A view that holds views, in its own coordinates (a child at (0, 0) sits at
// the container's top-left corner). It owns its children, draws them in
// order over its background and passes mouse events to the topmost one hit.
#pragma once

#include <vector>

#include "widgets/ccolor.h"
#include "widgets/cview.h"

namespace VSTGUI {

class CViewContainer : public CView {
public:
    explicit CViewContainer(const CRect& size);
    CViewContainer(const CViewContainer& other);
    ~CViewContainer() override;

    // Takes over the caller's reference.
    virtual bool addView(CView* view);
    virtual bool addView(CView* view, CView* before);
    virtual bool removeView(CView* view, bool withForget = true);
    virtual bool removeAll(bool withForget = true);
    uint32 getNbViews() const { return static_cast<uint32>(children_.size()); }
    CView* getView(uint32 index) const;
    bool isChild(CView* view) const;
    // The topmost visible child under the point (in this container's
    // coordinates); with deep, the innermost view there.
    CView* getViewAt(const CPoint& where, bool deep = false) const;

    void setBackgroundColor(const CColor& color);
    CColor getBackgroundColor() const { return background_color_; }
    virtual void drawBackgroundRect(CDrawContext* context, const CRect& updateRect);

    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    using CView::onWheel;

    void invalid() override;
    // rect is in this container's own coordinates.
    void invalidRect(const CRect& rect) override;
    bool attached(CView* parent) override;
    bool removed(CView* parent) override;
    CMessageResult notify(CBaseObject* sender, IdStringPtr message) override;

    // A child's size changed (scroll views follow their content).
    virtual void onChildViewSizeChanged(CView* child, const CRect& oldSize);
    // Asks every dirty view below to be drawn again.
    void invalidateDirtyViews();

    CView* newCopy() const override { return new CViewContainer(*this); }

protected:
    // The topmost child that takes mouse events at the point (own coordinates).
    CView* mouseTarget(const CPoint& local, const CButtonState& buttons) const;

    std::vector<CView*> children_;   // each holds one reference
    CView* mouse_down_view_ = nullptr;

private:
    void let_go(CView* view, bool withForget);
    CColor background_color_ = kTransparentCColor;
};

} // namespace VSTGUI
