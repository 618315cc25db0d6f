// A slider whose handle bitmap moves over an optional background between a
// minimum and a maximum position.
#pragma once

#include "widgets/ccontrol.h"

namespace VSTGUI {

class CSlider : public CControl {
public:
    enum Style : int32 {
        kHorizontal = 1 << 0,
        kVertical = 1 << 1,
        kLeft = 1 << 2,
        kRight = 1 << 3,
        kTop = 1 << 4,
        kBottom = 1 << 5,
    };
    // kTouch: only the handle can be grabbed; kRelativeTouch: a drag
    // anywhere moves it; kFreeClick: a click puts it under the mouse.
    enum class Mode { kTouch, kRelativeTouch, kFreeClick };

    CSlider(const CRect& size, IControlListener* listener, int32 tag, int32 iMinPos, int32 iMaxPos, CBitmap* handle,
            CBitmap* background, const CPoint& offset = CPoint(0, 0), int32 style = kLeft | kHorizontal);
    CSlider(const CSlider& other);

    void setSliderMode(Mode mode) { mode_ = mode; }
    Mode getSliderMode() const { return mode_; }
    void setOffsetHandle(const CPoint& offset) { offset_handle_ = offset; invalid(); }
    CPoint getOffsetHandle() const { return offset_handle_; }
    void setOffset(const CPoint& offset) { offset_ = offset; }
    CPoint getOffset() const { return offset_; }
    virtual void setHandle(CBitmap* handle);
    CBitmap* getHandle() const { return handle_.get(); }
    void setStyle(int32 style) { style_ = style; }
    int32 getStyle() const { return style_; }
    // Value change of one wheel notch, as a part of the range.
    void setWheelInc(float inc) { wheel_inc_ = inc; }

    // Where the handle is drawn now, in the slider's parent coordinates.
    CRect getHandleRect() const;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    using CControl::onWheel;
    CView* newCopy() const override { return new CSlider(*this); }

protected:
    bool horizontal() const { return (style_ & kVertical) == 0; }
    bool inverted() const { return horizontal() ? (style_ & kRight) != 0 : (style_ & kTop) == 0; }
    void move_handle_to(const CPoint& where);

    SharedPointer<CBitmap> handle_;
    CPoint offset_;
    CPoint offset_handle_;
    CCoord min_pos_;       // first handle position, relative to the view
    CCoord range_handle_;  // distance the handle travels
    int32 style_;
    Mode mode_ = Mode::kFreeClick;
    float wheel_inc_ = 0.1f;
    float start_value_ = 0;
    CCoord grab_delta_ = 0;
    bool dragging_ = false;
};

class CHorizontalSlider : public CSlider {
public:
    CHorizontalSlider(const CRect& size, IControlListener* listener, int32 tag, int32 iMinPos, int32 iMaxPos,
                      CBitmap* handle, CBitmap* background, const CPoint& offset = CPoint(0, 0),
                      int32 style = kLeft);
    CHorizontalSlider(const CHorizontalSlider& other) = default;
    CView* newCopy() const override { return new CHorizontalSlider(*this); }
};

} // namespace VSTGUI
