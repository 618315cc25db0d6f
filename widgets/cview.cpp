#include "widgets/cview.h"

#include "widgets/cdrawcontext.h"
#include "widgets/cframe.h"
#include "widgets/cviewcontainer.h"

namespace VSTGUI {

CView::CView(const CRect& size) : size_(size), mouseable_(size) {}

CView::CView(const CView& other)
    : CBaseObject(other),
      size_(other.size_),
      mouseable_(other.mouseable_),
      background_(other.background_),
      tooltip_(other.tooltip_),
      alpha_(other.alpha_),
      visible_(other.visible_),
      mouse_enabled_(other.mouse_enabled_),
      wants_focus_(other.wants_focus_)
{
}

CView::~CView() = default;

void CView::draw(CDrawContext* context)
{
    if (background_)
        background_->draw(context, size_);
    setDirty(false);
}

void CView::drawRect(CDrawContext* context, const CRect&) { draw(context); }

CMouseEventResult CView::onMouseDown(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseUp(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseMoved(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseCancel() { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseEntered(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseExited(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }

bool CView::onWheel(const CPoint&, const float&, const CButtonState&) { return false; }

bool CView::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                    const CButtonState& buttons)
{
    return axis == kMouseWheelAxisY && onWheel(where, distance, buttons);
}

int32 CView::onKeyDown(VstKeyCode&) { return -1; }
int32 CView::onKeyUp(VstKeyCode&) { return -1; }

bool CView::hitTest(const CPoint& where, const CButtonState&) { return mouseable_.pointInside(where); }

void CView::setViewSize(const CRect& rect, bool invalidate)
{
    if (rect == size_)
        return;
    const CRect old = size_;
    if (invalidate)
        invalid();
    size_ = rect;
    if (invalidate)
        invalid();
    if (parent_)
        parent_->onChildViewSizeChanged(this, old);
}

void CView::invalid()
{
    setDirty(false);
    invalidRect(size_);
}

void CView::invalidRect(const CRect& rect)
{
    if (attached_ && visible_ && parent_)
        parent_->invalidRect(rect);
}

bool CView::attached(CView* parent)
{
    if (attached_)
        return false;
    parent_ = dynamic_cast<CViewContainer*>(parent);
    frame_ = parent ? parent->getFrame() : dynamic_cast<CFrame*>(this);
    attached_ = true;
    return true;
}

bool CView::removed(CView*)
{
    if (!attached_)
        return false;
    if (frame_)
        frame_->onViewRemoved(this);
    attached_ = false;
    frame_ = nullptr;
    return true;
}

CView* CView::getParentView() const { return parent_; }

CPoint& CView::localToFrame(CPoint& point) const
{
    for (const CViewContainer* p = parent_; p; p = p->parent_)
        point.offset(p->getViewSize().left, p->getViewSize().top);
    return point;
}

CPoint& CView::frameToLocal(CPoint& point) const
{
    for (const CViewContainer* p = parent_; p; p = p->parent_)
        point.offset(-p->getViewSize().left, -p->getViewSize().top);
    return point;
}

void CView::setVisible(bool state)
{
    if (visible_ == state)
        return;
    if (!state)
        invalid();
    visible_ = state;
    if (state)
        invalid();
}

void CView::setAlphaValue(float alpha)
{
    if (alpha_ == alpha)
        return;
    alpha_ = alpha;
    invalid();
}

void CView::setBackground(CBitmap* background)
{
    background_ = background;
    setDirty(true);
}

void CView::setTooltipText(UTF8StringPtr text) { tooltip_ = text ? text : ""; }

} // namespace VSTGUI
