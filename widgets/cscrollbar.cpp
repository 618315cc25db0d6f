/*
 * Shows a scroll position as a scroller on a track and turns mouse drags back into a value.
 * getScrollerRect() derives length and place from the sizes and the value, and both drawing and
 * hit testing rely on it. A left press stores where the scroller was grabbed and opens an edit,
 * move_to() maps each further position to a value, and the release closes the edit.
 */
#include "widgets/cscrollbar.h"

#include <algorithm>

#include "widgets/cdrawcontext.h"

namespace VSTGUI {

CScrollbar::CScrollbar(const CRect& size, IControlListener* listener, int32 tag, ScrollbarDirection direction,
                       const CRect& scrollSize)
    : CControl(size, listener, tag), direction_(direction), scroll_size_(scrollSize)
{
    setWantsFocus(false);
}

void CScrollbar::setScrollSize(const CRect& scrollSize)
{
    scroll_size_ = scrollSize;
    onVisualChange();
}

CRect CScrollbar::getScrollerRect() const
{
    const bool h = direction_ == kHorizontal;
    const CCoord track = h ? size_.getWidth() : size_.getHeight();
    const CCoord content = h ? scroll_size_.getWidth() : scroll_size_.getHeight();
    // Until both sizes are known the ratio is 1 and the scroller fills the track.
    const CCoord ratio = content > 0 && visible_ > 0 ? std::min(1.0, visible_ / content) : 1.0;
    // At least 12 long, or the whole track if that is shorter. A track of 200 with 250 of 1000
    // visible gives 50, and at value 0.5 the scroller starts at 75.
    const CCoord length = std::max(std::min(track, 12.0), track * ratio);
    const CCoord start = (track - length) * getValueNormalized();
    CRect r = size_;
    if (h) {
        r.left = size_.left + start;
        r.right = r.left + length;
    } else {
        r.top = size_.top + start;
        r.bottom = r.top + length;
    }
    // A gap for looks only; move_to() and onMouseDown() add these 2 points per side back.
    r.inset(2, 2);
    return r;
}

void CScrollbar::draw(CDrawContext* context)
{
    context->setDrawMode(kAliasing);
    context->setLineWidth(1);
    context->setFillColor(background_color_);
    context->setFrameColor(frame_color_);
    context->drawRect(size_, kDrawFilledAndStroked);
    context->setFillColor(scroller_color_);
    context->drawRect(getScrollerRect(), kDrawFilled);
    setDirty(false);
}

void CScrollbar::move_to(const CPoint& where)
{
    const bool h = direction_ == kHorizontal;
    const CRect scroller = getScrollerRect();
    // Undoes the inset, so the travel equals the one in getScrollerRect(): with a length of 50 on
    // a track of 200, position 75 of 150 is again 0.5.
    const CCoord length = (h ? scroller.getWidth() : scroller.getHeight()) + 4;
    const CCoord track = (h ? size_.getWidth() : size_.getHeight()) - length;
    const CCoord pos = (h ? where.x - size_.left : where.y - size_.top) - grab_;
    onVisualChange();
    // A scroller that fills the track has no travel to divide by.
    changeValueNormalized(track > 0 ? float(pos / track) : 0.f);
}

CMouseEventResult CScrollbar::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    const bool h = direction_ == kHorizontal;
    CRect scroller = getScrollerRect();
    scroller.extend(2, 2);
    const CCoord length = h ? scroller.getWidth() : scroller.getHeight();
    if (scroller.pointInside(where))
        grab_ = h ? where.x - scroller.left : where.y - scroller.top;
    else
        grab_ = length / 2;   // the scroller jumps under the mouse
    dragging_ = true;
    beginEdit();
    move_to(where);
    return kMouseEventHandled;
}

CMouseEventResult CScrollbar::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (dragging_ && buttons.isLeftButton())
        move_to(where);
    return kMouseEventHandled;
}

CMouseEventResult CScrollbar::onMouseUp(CPoint&, const CButtonState&)
{
    // Closes only an edit that onMouseDown() opened.
    if (dragging_) {
        dragging_ = false;
        endEdit();
    }
    return kMouseEventHandled;
}

} // namespace VSTGUI
