/*
 * Places a handle along one axis according to the value and turns mouse positions back into
 * values. getHandleRect() maps value to position and move_handle_to() maps position to value; both
 * apply the same origin, range and inversion, so a change to one needs the same change in the
 * other. A press chooses the grab distance by mode and opens an edit, moves apply it, and release
 * or cancel closes the edit. The wheel runs a whole edit in one step.
 */
#include "widgets/cslider.h"

#include <algorithm>

#include "widgets/cdrawcontext.h"

namespace VSTGUI {

CSlider::CSlider(const CRect& size, IControlListener* listener, int32 tag, int32 iMinPos, int32 iMaxPos,
                 CBitmap* handle, CBitmap* background, const CPoint& offset, int32 style)
    : CControl(size, listener, tag, background), handle_(handle), offset_(offset), style_(style)
{
    if (horizontal()) {
        // The limits arrive in the same coordinates as size and are stored relative to it, so they
        // follow when the slider moves. Left 100 with limits 110 and 190 gives 10 and a range of
        // 80.
        min_pos_ = iMinPos - size.left;
        range_handle_ = CCoord(iMaxPos - iMinPos);
    } else {
        min_pos_ = iMinPos - size.top;
        range_handle_ = CCoord(iMaxPos - iMinPos);
    }
}

// The state of a running drag is not copied, as it belongs to the slider on which the drag began.
CSlider::CSlider(const CSlider& other)
    : CControl(other),
      handle_(other.handle_),
      offset_(other.offset_),
      offset_handle_(other.offset_handle_),
      min_pos_(other.min_pos_),
      range_handle_(other.range_handle_),
      style_(other.style_),
      mode_(other.mode_),
      wheel_inc_(other.wheel_inc_)
{
}

void CSlider::setHandle(CBitmap* handle)
{
    handle_ = handle;
    invalid();
}

CRect CSlider::getHandleRect() const
{
    const CCoord w = handle_ ? handle_->getWidth() : 0, h = handle_ ? handle_->getHeight() : 0;
    float norm = getValueNormalized();
    // When inverted, value 0.25 sits at 0.75 of the range; move_handle_to() flips it back.
    if (inverted())
        norm = 1.f - norm;
    CRect r(0, 0, w, h);
    if (horizontal())
        r.offset(size_.left + min_pos_ + offset_handle_.x + norm * range_handle_, size_.top + offset_handle_.y);
    else
        r.offset(size_.left + offset_handle_.x, size_.top + min_pos_ + offset_handle_.y + norm * range_handle_);
    return r;
}

void CSlider::draw(CDrawContext* context)
{
    if (CBitmap* bg = getBackground())
        bg->draw(context, size_, offset_);
    if (handle_)
        handle_->draw(context, getHandleRect());
    setDirty(false);
}

void CSlider::move_handle_to(const CPoint& where)
{
    // Without travel there is nothing to divide by, so the value stays.
    if (range_handle_ <= 0)
        return;
    const CCoord origin = horizontal() ? size_.left + min_pos_ + offset_handle_.x
                                       : size_.top + min_pos_ + offset_handle_.y;
    const CCoord at = (horizontal() ? where.x : where.y) - grab_delta_;
    // With origin 110, range 80 and a grab distance of 5, the mouse at 155 gives (150 - 110) / 80
    // = 0.5. Positions beyond the ends stop at 0 or 1.
    float norm = static_cast<float>(std::clamp((at - origin) / range_handle_, 0.0, 1.0));
    if (inverted())
        norm = 1.f - norm;
    changeValueNormalized(norm);
}

CMouseEventResult CSlider::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // Ends the press before any drag state is set, so no release has to follow.
    if (checkDefaultValue(buttons))
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    const CRect handle = getHandleRect();
    const CCoord handle_start = horizontal() ? handle.left : handle.top;
    const CCoord pos = horizontal() ? where.x : where.y;
    switch (mode_) {
    case Mode::kTouch:
        // A press beside the handle is used up without changing the value.
        if (!handle.pointInside(where))
            return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
        grab_delta_ = pos - handle_start;
        break;
    case Mode::kRelativeTouch:
        // The press may be far from the handle: at 170 with the handle at 110 the distance is 60,
        // so the handle does not jump and then follows the mouse's movement.
        grab_delta_ = pos - handle_start;
        break;
    case Mode::kFreeClick:
        // Half the handle's size, which centres it under the mouse.
        grab_delta_ = (horizontal() ? handle.getWidth() : handle.getHeight()) / 2;
        break;
    }
    // Holds the slider until the method returns, even if a listener lets go of it during the edit.
    SharedPointer<CControl> keep(this);
    // Taken before the first move, because onMouseCancel() returns to it.
    start_value_ = value_;
    dragging_ = true;
    beginEdit();
    if (mode_ == Mode::kFreeClick)
        move_handle_to(where);
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (dragging_ && buttons.isLeftButton())
        move_handle_to(where);
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseUp(CPoint&, const CButtonState&)
{
    if (dragging_) {
        dragging_ = false;
        endEdit();
    }
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseCancel()
{
    if (dragging_) {
        SharedPointer<CControl> keep(this);
        dragging_ = false;
        // Restored while the edit is still open, so the return to the old value belongs to the
        // same edit.
        changeValue(start_value_);
        endEdit();
    }
    return kMouseEventHandled;
}

bool CSlider::onWheel(const CPoint&, const float& distance, const CButtonState&)
{
    SharedPointer<CControl> keep(this);
    const float before = value_;
    setValueNormalized(getValueNormalized() + distance * wheel_inc_);
    // At the end of the range the value stays the same and no empty edit is reported.
    if (value_ != before) {
        beginEdit();
        valueChanged();
        endEdit();
        invalid();
    }
    return true;
}

// Forces the horizontal bit and clears the vertical one whatever the caller passes, because the
// base constructor already chooses its axis from the style.
CHorizontalSlider::CHorizontalSlider(const CRect& size, IControlListener* listener, int32 tag, int32 iMinPos,
                                     int32 iMaxPos, CBitmap* handle, CBitmap* background, const CPoint& offset,
                                     int32 style)
    : CSlider(size, listener, tag, iMinPos, iMaxPos, handle, background, offset, (style | kHorizontal) & ~kVertical)
{
}

} // namespace VSTGUI
