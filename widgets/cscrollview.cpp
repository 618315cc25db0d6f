/*
 * Scrolls by moving the child views themselves inside a container. The container holds the scroll
 * range and an offset that runs from 0 down to minus the hidden part. layout() is where everything
 * meets: a change of view size, content size or scrollbar width ends there, and it places the
 * scrollbars, limits the offset and sets their values. In the other direction valueChanged() turns
 * a scrollbar's value into an offset. A single child also feeds back, since resizing it sets the
 * range and runs layout() again.
 */
#include "widgets/cscrollview.h"

#include <algorithm>

#include "widgets/cdrawcontext.h"

namespace VSTGUI {

CScrollContainer::CScrollContainer(const CRect& size, const CRect& containerSize)
    : CViewContainer(size), container_size_(containerSize)
{
}

void CScrollContainer::setScrollOffset(CPoint offset, bool withRedraw)
{
    // Children are shifted by the difference only, so going from (0, -10) to (0, -40) moves each
    // one up by 30.
    const CPoint diff = offset - offset_;
    if (diff == CPoint())
        return;
    offset_ = offset;
    // Makes onChildViewSizeChanged() ignore moves made here. Without it, a single child would
    // overwrite the offset and start a layout in the middle of the loop.
    moving_ = true;
    for (CView* child : children_) {
        CRect r = child->getViewSize();
        r.offset(diff);
        child->setViewSize(r, false);
        // The clickable area has to travel with the view, or clicks would land where the child
        // used to be.
        CRect m = child->getMouseableArea();
        m.offset(diff);
        child->setMouseableArea(m);
    }
    moving_ = false;
    if (withRedraw)
        invalid();
}

void CScrollContainer::onChildViewSizeChanged(CView* child, const CRect&)
{
    // With several children none of them stands for the content, so the range stays as it was set.
    if (moving_ || children_.size() != 1)
        return;
    // The only view is the content: its size is the scroll range and its
    // place the scroll position.
    const CRect r = child->getViewSize();
    // A content view of 300 x 500 at (0, -40) means a range of 300 x 500, scrolled down by 40.
    offset_ = r.getTopLeft();
    container_size_ = CRect(0, 0, r.getWidth(), r.getHeight());
    // The cast gives null when the parent is no scroll view; then only the container's own numbers
    // change.
    if (auto* view = dynamic_cast<CScrollView*>(getParentView()))
        view->contentSizeChanged(container_size_);
}

CScrollView::CScrollView(const CRect& size, const CRect& containerSize, int32 style, CCoord scrollbarWidth,
                         CBitmap* background)
    : CViewContainer(size), style_(style), scrollbar_width_(scrollbarWidth)
{
    if (background)
        setBackground(background);
    container_ = new CScrollContainer(CRect(0, 0, size.getWidth(), size.getHeight()), containerSize);
    // Calls the base class by name, because this class's addView() forwards into the container and
    // would put the parts among the content.
    CViewContainer::addView(container_, nullptr);
    if (style_ & kHorizontalScrollbar) {
        // Both scrollbars start with an empty rectangle that layout() fills in, and share tag 0;
        // valueChanged() tells them apart by pointer.
        hsb_ = new CScrollbar(CRect(), this, 0, CScrollbar::kHorizontal, containerSize);
        CViewContainer::addView(hsb_, nullptr);
    }
    if (style_ & kVerticalScrollbar) {
        vsb_ = new CScrollbar(CRect(), this, 0, CScrollbar::kVertical, containerSize);
        CViewContainer::addView(vsb_, nullptr);
    }
    layout();
}

// Delegates to the main constructor so that the copy gets its own container and scrollbars that
// report to it. Only the content views are then cloned, as getNbViews() counts just those.
CScrollView::CScrollView(const CScrollView& other)
    : CScrollView(other.getViewSize(), other.getContainerSize(), other.style_, other.scrollbar_width_,
                  other.getBackground())
{
    setBackgroundColor(other.getBackgroundColor());
    for (uint32 i = 0; i < other.getNbViews(); ++i)
        addView(other.getView(i)->newCopy());
}

bool CScrollView::addView(CView* view) { return addView(view, nullptr); }

bool CScrollView::addView(CView* view, CView* before) { return container_->addView(view, before); }

bool CScrollView::removeView(CView* view, bool withForget) { return container_->removeView(view, withForget); }
bool CScrollView::removeAll(bool withForget) { return container_->removeAll(withForget); }
uint32 CScrollView::getNbViews() const { return container_->getNbViews(); }
CView* CScrollView::getView(uint32 index) const { return container_->getView(index); }

void CScrollView::setContainerSize(const CRect& cs, bool)
{
    container_->setContainerSize(cs);
    layout();
}

void CScrollView::contentSizeChanged(const CRect&) { layout(); }

CRect CScrollView::getVisibleSize() const { return container_->getViewSize(); }

void CScrollView::setScrollbarWidth(CCoord width)
{
    scrollbar_width_ = width;
    layout();
}

void CScrollView::setViewSize(const CRect& rect, bool invalid)
{
    // The base class goes first, since layout() works from size_.
    CViewContainer::setViewSize(rect, invalid);
    layout();
}

void CScrollView::layout()
{
    const CCoord w = size_.getWidth(), h = size_.getHeight(), sbw = scrollbar_width_;
    const CRect& cs = container_->getContainerSize();
    bool show_h = hsb_ != nullptr, show_v = vsb_ != nullptr;
    if (style_ & kAutoHideScrollbars) {
        // Each scrollbar takes room from the other direction: decide twice.
        show_h = show_v = false;
        // Example: a 200 x 200 view with 16 wide scrollbars and content of 190 x 300. The first
        // pass finds only the height too large; the second sees just 184 left for the width and
        // shows the horizontal one too.
        for (int pass = 0; pass < 2; ++pass) {
            show_h = hsb_ && cs.getWidth() > w - (show_v ? sbw : 0);
            show_v = vsb_ && cs.getHeight() > h - (show_h ? sbw : 0);
        }
    }
    const CCoord vw = w - (show_v ? sbw : 0), vh = h - (show_h ? sbw : 0);
    // No redraw is asked for step by step; the invalid() at the end covers them all.
    container_->setViewSize(CRect(0, 0, vw, vh), false);
    container_->setMouseableArea(CRect(0, 0, vw, vh));
    CPoint offset = container_->getScrollOffset();
    if (hsb_) {
        hsb_->setViewSize(CRect(0, h - sbw, vw, h), false);
        hsb_->setMouseableArea(hsb_->getViewSize());
        hsb_->setVisible(show_h);
        hsb_->setScrollSize(cs);
        hsb_->setVisibleSize(vw);
        // Also keeps the divisor below above zero.
        if (cs.getWidth() > vw) {
            // Content of 500 with 200 visible allows -300 to 0, so an offset of -400 becomes -300
            // and the scrollbar's value 1.
            offset.x = std::clamp(offset.x, -(cs.getWidth() - vw), 0.0);
            hsb_->setValue(float(-offset.x / (cs.getWidth() - vw)));
        }
    }
    if (vsb_) {
        vsb_->setViewSize(CRect(w - sbw, 0, w, vh), false);
        vsb_->setMouseableArea(vsb_->getViewSize());
        vsb_->setVisible(show_v);
        vsb_->setScrollSize(cs);
        vsb_->setVisibleSize(vh);
        if (cs.getHeight() > vh) {
            offset.y = std::clamp(offset.y, -(cs.getHeight() - vh), 0.0);
            vsb_->setValue(float(-offset.y / (cs.getHeight() - vh)));
        }
    }
    // Comes after both directions are limited, so the children move once.
    container_->setScrollOffset(offset);
    invalid();
}

void CScrollView::valueChanged(CControl* control)
{
    const CRect& cs = container_->getContainerSize();
    const CRect visible = getVisibleSize();
    CPoint offset = container_->getScrollOffset();
    // The reverse of the sum in layout(): value 0.5 with 300 hidden gives an offset of -150.
    if (control == hsb_ && cs.getWidth() > visible.getWidth())
        offset.x = -(cs.getWidth() - visible.getWidth()) * hsb_->getValue();
    else if (control == vsb_ && cs.getHeight() > visible.getHeight())
        offset.y = -(cs.getHeight() - visible.getHeight()) * vsb_->getValue();
    else
        return;
    // Asks for the redraw itself, as no layout() follows here.
    container_->setScrollOffset(offset, true);
}

void CScrollView::drawBackgroundRect(CDrawContext* context, const CRect& updateRect)
{
    CViewContainer::drawBackgroundRect(context, updateRect);
}

void CScrollView::drawRect(CDrawContext* context, const CRect& updateRect)
{
    CViewContainer::drawRect(context, updateRect);
    // Drawn after the children so that they cannot cover the frame; the saved state keeps its line
    // width and colour from leaking into later drawing.
    if (!(style_ & kDontDrawFrame)) {
        context->saveGlobalState();
        context->setDrawMode(kAliasing);
        context->setLineWidth(1);
        context->setFrameColor(vsb_ ? vsb_->getFrameColor() : hsb_ ? hsb_->getFrameColor() : kBlackCColor);
        context->drawRect(size_, kDrawStroked);
        context->restoreGlobalState();
    }
}

bool CScrollView::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                          const CButtonState& buttons)
{
    // Children are asked first, so a nested scroll view takes the wheel before this one.
    if (CViewContainer::onWheel(where, axis, distance, buttons))
        return true;
    CScrollbar* bar = axis == kMouseWheelAxisY ? vsb_ : hsb_;
    // Returning false leaves the wheel to others when nothing can scroll this way.
    if (!bar || !bar->isVisible())
        return false;
    const CRect& cs = container_->getContainerSize();
    const CRect visible = getVisibleSize();
    const CCoord hidden = axis == kMouseWheelAxisY ? cs.getHeight() - visible.getHeight()
                                                   : cs.getWidth() - visible.getWidth();
    if (hidden <= 0)
        return false;
    // Three lines of 16 points a notch.
    bar->setValue(bar->getValue() - float(distance * 48 / hidden));
    bar->onVisualChange();
    // This call is what moves the content to the scrollbar's new value.
    valueChanged(bar);
    bar->invalid();
    return true;
}

} // namespace VSTGUI
