// A view that shows part of a larger content and scrolls it with scrollbars
// and the mouse wheel. With one subview the content size follows that view's
// size (so resizing it changes the scroll range).
#pragma once

#include "widgets/cscrollbar.h"
#include "widgets/cviewcontainer.h"

namespace VSTGUI {

class CScrollView;

// Holds the scrolled views; scrolling moves them.
class CScrollContainer : public CViewContainer {
public:
    CScrollContainer(const CRect& size, const CRect& containerSize);
    CScrollContainer(const CScrollContainer& other) = default;

    void setScrollOffset(CPoint offset, bool withRedraw = false);
    const CPoint& getScrollOffset() const { return offset_; }
    void setContainerSize(const CRect& cs) { container_size_ = cs; }
    const CRect& getContainerSize() const { return container_size_; }
    void onChildViewSizeChanged(CView* child, const CRect& oldSize) override;
    CView* newCopy() const override { return new CScrollContainer(*this); }

private:
    friend class CScrollView;
    CRect container_size_;
    CPoint offset_;
    bool moving_ = false;
};

class CScrollView : public CViewContainer, public IControlListener {
public:
    enum Style : int32 {
        kHorizontalScrollbar = 1 << 0,
        kVerticalScrollbar = 1 << 1,
        kDontDrawFrame = 1 << 2,
        kAutoDragScrolling = 1 << 3,
        kOverlayScrollbars = 1 << 4,
        kFollowFocusView = 1 << 5,
        kAutoHideScrollbars = 1 << 6,
    };

    CScrollView(const CRect& size, const CRect& containerSize, int32 style, CCoord scrollbarWidth = 16,
                CBitmap* background = nullptr);
    CScrollView(const CScrollView& other);

    // Views go into the scrolled content.
    bool addView(CView* view) override;
    bool addView(CView* view, CView* before) override;
    bool removeView(CView* view, bool withForget = true) override;
    bool removeAll(bool withForget = true) override;
    uint32 getNbViews() const;
    CView* getView(uint32 index) const;

    void setContainerSize(const CRect& cs, bool keepVisibleArea = false);
    const CRect& getContainerSize() const { return container_->getContainerSize(); }
    // The part of the scroll view that shows content (without scrollbars).
    CRect getVisibleSize() const;
    CScrollbar* getHorizontalScrollbar() const { return hsb_; }
    CScrollbar* getVerticalScrollbar() const { return vsb_; }
    void setScrollbarWidth(CCoord width);
    CCoord getScrollbarWidth() const { return scrollbar_width_; }
    int32 getStyle() const { return style_; }
    CScrollContainer* getScrollContainer() const { return container_; }

    void setViewSize(const CRect& rect, bool invalid = true) override;
    void drawBackgroundRect(CDrawContext* context, const CRect& updateRect) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    using CViewContainer::onWheel;
    void valueChanged(CControl* control) override;
    CView* newCopy() const override { return new CScrollView(*this); }

    // The content's size changed (its only view was resized).
    void contentSizeChanged(const CRect& size);

private:
    void layout();

    CScrollContainer* container_ = nullptr;
    CScrollbar* hsb_ = nullptr;
    CScrollbar* vsb_ = nullptr;
    int32 style_;
    CCoord scrollbar_width_;
};

} // namespace VSTGUI
