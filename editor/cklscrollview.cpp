#include "editor/cklscrollview.h"

#include <algorithm>

namespace kl1 {

using namespace VSTGUI;

double CKLScrollViewContentView::fitScale(double w, double h, double bw, double bh)
{
    if (!(w > 0) || !(h > 0))
        return 0;
    return std::min(bw / w, bh / h);
}

CKLScrollView::CKLScrollView(const CRect& size, const CRect& containerSize, int32 style, CCoord scrollbarWidth,
                             CBitmap* background)
    : CScrollView(size, containerSize, style, scrollbarWidth, background)
{
}

CKLScrollView::CKLScrollView(const CKLScrollView& other)
    : CScrollView(other),
      IKeyboardHook(other),
      zoom(other.zoom),
      anchor_x(other.anchor_x),
      anchor_y(other.anchor_y),
      drag_start_h(other.drag_start_h),
      drag_start_v(other.drag_start_v),
      drag_start(other.drag_start)
{
}

CKLScrollViewContentView* CKLScrollView::contentView() const
{
    return dynamic_cast<CKLScrollViewContentView*>(getView(0));
}

void CKLScrollView::applyZoom(const CPoint&)
{
    CView* content = getView(0);
    if (!content)
        return;
    CKLScrollViewContentView* view = contentView();
    if (!view) {
        setDirty(true);
        return;
    }
    CScrollbar* hsb = getHorizontalScrollbar();
    CScrollbar* vsb = getVerticalScrollbar();
    // Where the user had scrolled to, as long as there was anything to scroll.
    const CRect old = content->getViewSize();
    const CRect visible = getVisibleSize();
    if (old.getWidth() > visible.getWidth())
        anchor_x = hsb ? hsb->getValue() : 0.f;
    if (old.getHeight() > visible.getHeight())
        anchor_y = vsb ? vsb->getValue() : 0.f;

    const CRect natural = view->getContentSize();
    const CRect next(0, 0, natural.getWidth() * zoom, natural.getHeight() * zoom);
    // The size first: it decides which scrollbars show, and so how much room
    // the content has.
    content->setViewSize(next, true);
    const CRect room = getVisibleSize();
    const auto place = [](CCoord size, CCoord space, float anchor) {
        return size <= space ? (space - size) / 2 : -(size - space) * anchor;
    };
    CRect placed = next;
    placed.offset(place(next.getWidth(), room.getWidth(), anchor_x),
                  place(next.getHeight(), room.getHeight(), anchor_y));
    // The scroll view takes the scrollbar values from the content's place.
    content->setViewSize(placed, true);
    setDirty(true);
}

bool CKLScrollView::fitZoom()
{
    CKLScrollViewContentView* view = contentView();
    if (!view)
        return false;
    const CRect natural = view->getContentSize();
    const double fit =
        CKLScrollViewContentView::fitScale(natural.getWidth(), natural.getHeight(), getWidth(), getHeight());
    if (!(fit > 0))
        return false;
    zoom = fit * kFitShare;
    return true;
}

void CKLScrollView::scrollTo(CScrollbar* bar, float value)
{
    bar->setValue(value);
    bar->onVisualChange();
    valueChanged(bar);
    bar->invalid();
}

bool CKLScrollView::onWheel(const CPoint& where, const CMouseWheelAxis&, const float& distance,
                            const CButtonState& buttons)
{
    // Nothing to zoom before the first picture set the zoom.
    const double z0 = zoom;
    if (!(z0 > 0))
        return true;
    const double step = (buttons.getModifierState() & kShift) ? 1.05 : 1.09;
    if (distance > 0)
        zoom = std::min(z0 * step, kMaxZoom);
    else if (distance < 0)
        zoom = std::max(z0 / step, kMinZoom);
    CView* content = getView(0);
    if (!content || !contentView() || zoom == z0)
        return true;

    // The content point under the mouse stays under it: each side of the
    // content grows by the same ratio about the mouse.
    const CPoint p(where.x - getViewSize().left, where.y - getViewSize().top);
    const CRect before = content->getViewSize();
    applyZoom(where);
    const CRect after = content->getViewSize();
    const CRect room = getVisibleSize();
    const auto pivot = [&](CCoord mouse, CCoord start, CCoord old_size, CCoord new_size, CCoord space) {
        const double ratio = old_size > 0 ? new_size / old_size : zoom / z0;
        const CCoord start_after = mouse - (mouse - start) * ratio;
        return float(-start_after / (new_size - space));
    };
    if (CScrollbar* bar = getHorizontalScrollbar(); bar && after.getWidth() > room.getWidth())
        scrollTo(bar, pivot(p.x, before.left, before.getWidth(), after.getWidth(), room.getWidth()));
    if (CScrollbar* bar = getVerticalScrollbar(); bar && after.getHeight() > room.getHeight())
        scrollTo(bar, pivot(p.y, before.top, before.getHeight(), after.getHeight(), room.getHeight()));
    return true;
}

int32 CKLScrollView::onKeyDown(const VstKeyCode& code, CFrame*)
{
    if (!(code.modifier & MODIFIER_CONTROL))
        return -1;
    const int32 key = code.character;
    if (key != '+' && key != '-' && key != '0')
        return -1;
    const double z0 = zoom;
    if (!(z0 > 0))
        return 1;
    const double step = (code.modifier & MODIFIER_SHIFT) ? 1.01 : 1.1;
    if (key == '+')
        zoom = std::min(z0 * step, kMaxZoom);
    else if (key == '-')
        zoom = std::max(z0 / step, kMinZoom);
    else if (code.modifier & MODIFIER_ALTERNATE)
        zoom = 1;
    else
        fitZoom();
    if (zoom != z0)
        applyZoom(CPoint(-1, -1));
    return 1;
}

int32 CKLScrollView::onKeyUp(const VstKeyCode&, CFrame*) { return -1; }

CMouseEventResult CKLScrollView::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    const CMouseEventResult result = CScrollView::onMouseDown(where, buttons);
    panning = false;
    // The strips where scrollbars are (or would be) never start a pan.
    const CRect& r = getViewSize();
    const CCoord strip = getScrollbarWidth();
    const bool on_content =
        where.x >= r.left && where.x < r.right - strip && where.y >= r.top && where.y < r.bottom - strip;
    if (!on_content || buttons.getButtonState() != kLButton)
        return result;
    drag_start = where;
    drag_start_h = getHorizontalScrollbar() ? getHorizontalScrollbar()->getValue() : 0.f;
    drag_start_v = getVerticalScrollbar() ? getVerticalScrollbar()->getValue() : 0.f;
    panning = true;
    return onMouseMoved(where, buttons);
}

CMouseEventResult CKLScrollView::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    // A drag that began on a scrollbar belongs to the scrollbar.
    if (!panning || buttons.getButtonState() != kLButton)
        return CScrollView::onMouseMoved(where, buttons);
    if (CView* content = getView(0)) {
        const CRect size = content->getViewSize();
        const CRect room = getVisibleSize();
        const CCoord dx = where.x - drag_start.x, dy = where.y - drag_start.y;
        // The content follows the mouse point for point.
        if (CScrollbar* bar = getHorizontalScrollbar();
            bar && bar->isVisible() && dx != 0 && size.getWidth() > room.getWidth())
            scrollTo(bar, float(drag_start_h - dx / (size.getWidth() - room.getWidth())));
        if (CScrollbar* bar = getVerticalScrollbar();
            bar && bar->isVisible() && dy != 0 && size.getHeight() > room.getHeight())
            scrollTo(bar, float(drag_start_v - dy / (size.getHeight() - room.getHeight())));
    }
    return kMouseEventHandled;
}

bool CKLScrollView::attached(CView* parent)
{
    if (CFrame* frame = parent ? parent->getFrame() : nullptr)
        frame->registerKeyboardHook(this);
    return CScrollView::attached(parent);
}

bool CKLScrollView::removed(CView* parent)
{
    if (CFrame* frame = getFrame())
        frame->unregisterKeyboardHook(this);
    return CScrollView::removed(parent);
}

} // namespace kl1
