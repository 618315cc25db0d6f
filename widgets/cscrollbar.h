// The scrollbar of a scroll view: its value (0 … 1) is the scroll position,
// its scroller shows which part of the content is visible.
#pragma once

#include "widgets/ccolor.h"
#include "widgets/ccontrol.h"

namespace VSTGUI {

class CScrollbar : public CControl {
public:
    enum ScrollbarDirection { kHorizontal, kVertical };

    CScrollbar(const CRect& size, IControlListener* listener, int32 tag, ScrollbarDirection direction,
               const CRect& scrollSize);
    CScrollbar(const CScrollbar& other) = default;

    // The content size against the visible size sets the scroller's length.
    void setScrollSize(const CRect& scrollSize);
    const CRect& getScrollSize() const { return scroll_size_; }
    void setVisibleSize(CCoord visible) { visible_ = visible; }
    ScrollbarDirection getDirection() const { return direction_; }
    void setScrollerColor(const CColor& c) { scroller_color_ = c; invalid(); }
    CColor getScrollerColor() const { return scroller_color_; }
    void setFrameColor(const CColor& c) { frame_color_ = c; invalid(); }
    CColor getFrameColor() const { return frame_color_; }
    void setBackgroundColor(const CColor& c) { background_color_ = c; invalid(); }
    CColor getBackgroundColor() const { return background_color_; }
    // Brings the look in line with value and sizes.
    void onVisualChange() { setDirty(true); }
    CRect getScrollerRect() const;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CView* newCopy() const override { return new CScrollbar(*this); }

private:
    void move_to(const CPoint& where);

    ScrollbarDirection direction_;
    CRect scroll_size_;
    CCoord visible_ = 0;
    CColor scroller_color_{100, 100, 100, 255};
    CColor frame_color_ = kBlackCColor;
    CColor background_color_{32, 32, 32, 255};
    CCoord grab_ = 0;
    bool dragging_ = false;
};

} // namespace VSTGUI
