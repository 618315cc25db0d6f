#include "widgets/cviewcontainer.h"

#include <algorithm>

#include "widgets/cdrawcontext.h"
#include "widgets/cframe.h"

namespace VSTGUI {

CViewContainer::CViewContainer(const CRect& size) : CView(size) {}

CViewContainer::CViewContainer(const CViewContainer& other)
    : CView(other), background_color_(other.background_color_)
{
    for (CView* child : other.children_)
        addView(child->newCopy());
}

CViewContainer::~CViewContainer() { removeAll(true); }

bool CViewContainer::addView(CView* view) { return addView(view, nullptr); }

bool CViewContainer::addView(CView* view, CView* before)
{
    if (!view || isChild(view))
        return false;
    auto at = std::find(children_.begin(), children_.end(), before);
    children_.insert(at, view);
    view->setParent(this);
    if (isAttached())
        view->attached(this);
    view->invalid();
    return true;
}

// A child out of the tree: told it is removed, without a parent, and
// forgotten when the caller gives up its reference.
void CViewContainer::let_go(CView* view, bool withForget)
{
    if (view->isAttached())
        view->removed(this);
    view->setParent(nullptr);
    if (withForget)
        view->forget();
}

bool CViewContainer::removeView(CView* view, bool withForget)
{
    auto it = std::find(children_.begin(), children_.end(), view);
    if (it == children_.end())
        return false;
    view->invalid();
    children_.erase(it);
    if (mouse_down_view_ == view)
        mouse_down_view_ = nullptr;
    let_go(view, withForget);
    return true;
}

bool CViewContainer::removeAll(bool withForget)
{
    mouse_down_view_ = nullptr;
    while (!children_.empty()) {
        CView* view = children_.back();
        children_.pop_back();
        let_go(view, withForget);
    }
    return true;
}

CView* CViewContainer::getView(uint32 index) const { return index < children_.size() ? children_[index] : nullptr; }

bool CViewContainer::isChild(CView* view) const
{
    return std::find(children_.begin(), children_.end(), view) != children_.end();
}

CView* CViewContainer::getViewAt(const CPoint& where, bool deep) const
{
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        CView* v = *it;
        if (!v->isVisible() || !v->getViewSize().pointInside(where))
            continue;
        if (deep) {
            if (auto* c = dynamic_cast<CViewContainer*>(v)) {
                CPoint local = where;
                local.offset(-c->getViewSize().left, -c->getViewSize().top);
                if (CView* inner = c->getViewAt(local, true))
                    return inner;
            }
        }
        return v;
    }
    return nullptr;
}

void CViewContainer::setBackgroundColor(const CColor& color)
{
    background_color_ = color;
    setDirty(true);
}

void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect&)
{
    if (background_color_.alpha > 0) {
        context->setDrawMode(kAliasing);
        context->setFillColor(background_color_);
        context->drawRect(size_, kDrawFilled);
    }
    if (CBitmap* bg = getBackground())
        bg->draw(context, size_);
}

void CViewContainer::draw(CDrawContext* context) { drawRect(context, size_); }

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect)
{
    CRect area = updateRect;
    area.bound(size_);
    if (area.isEmpty())
        return;
    context->saveGlobalState();
    context->setClipRect(area);
    drawBackgroundRect(context, area);
    {
        CDrawContext::Translate inside(*context, size_.getTopLeft());
        CRect local = area;
        local.offset(-size_.left, -size_.top);
        // A child may remove views while drawing; draw from a snapshot.
        std::vector<SharedPointer<CView>> snapshot(children_.begin(), children_.end());
        for (auto& child : snapshot) {
            if (!child->isVisible() || !child->getViewSize().rectOverlap(local))
                continue;
            CRect clip = child->getViewSize();
            clip.bound(local);
            context->saveGlobalState();
            context->setClipRect(clip);
            context->setGlobalAlpha(context->getGlobalAlpha() * child->getAlphaValue());
            child->drawRect(context, clip);
            context->restoreGlobalState();
            child->setDirty(false);
        }
    }
    context->restoreGlobalState();
    setDirty(false);
}

CView* CViewContainer::mouseTarget(const CPoint& local, const CButtonState& buttons) const
{
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        CView* v = *it;
        if (v->isVisible() && v->getMouseEnabled() && v->hitTest(local, buttons))
            return v;
    }
    return nullptr;
}

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    CPoint local = where;
    local.offset(-size_.left, -size_.top);
    SharedPointer<CView> v(mouseTarget(local, buttons));
    if (!v)
        return kMouseEventNotHandled;
    const CMouseEventResult result = v->onMouseDown(local, buttons);
    if (result == kMouseEventHandled && isChild(v))
        mouse_down_view_ = v;
    return result;
}

CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    CView* v = std::exchange(mouse_down_view_, nullptr);
    if (!v)
        return kMouseEventNotHandled;
    SharedPointer<CView> keep(v);
    CPoint local = where;
    local.offset(-size_.left, -size_.top);
    return v->onMouseUp(local, buttons);
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    CView* v = mouse_down_view_;
    if (!v)
        return kMouseEventNotHandled;
    SharedPointer<CView> keep(v);
    CPoint local = where;
    local.offset(-size_.left, -size_.top);
    const CMouseEventResult result = v->onMouseMoved(local, buttons);
    if (result == kMouseEventNotHandled || result == kMouseMoveEventHandledButDontNeedMoreEvents)
        mouse_down_view_ = nullptr;
    return result;
}

CMouseEventResult CViewContainer::onMouseCancel()
{
    CView* v = std::exchange(mouse_down_view_, nullptr);
    if (!v)
        return kMouseEventNotHandled;
    SharedPointer<CView> keep(v);
    return v->onMouseCancel();
}

bool CViewContainer::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                             const CButtonState& buttons)
{
    CPoint local = where;
    local.offset(-size_.left, -size_.top);
    SharedPointer<CView> v(mouseTarget(local, buttons));
    return v && v->onWheel(local, axis, distance, buttons);
}

void CViewContainer::invalid()
{
    setDirty(false);
    CView::invalidRect(size_);
}

void CViewContainer::invalidRect(const CRect& rect)
{
    CRect r = rect;
    r.offset(size_.left, size_.top);
    r.bound(size_);
    if (!r.isEmpty())
        CView::invalidRect(r);
}

bool CViewContainer::attached(CView* parent)
{
    if (!CView::attached(parent))
        return false;
    for (CView* child : children_)
        child->attached(this);
    return true;
}

bool CViewContainer::removed(CView* parent)
{
    if (!isAttached())
        return false;
    mouse_down_view_ = nullptr;
    for (CView* child : children_)
        child->removed(this);
    return CView::removed(parent);
}

CMessageResult CViewContainer::notify(CBaseObject*, IdStringPtr) { return kMessageUnknown; }

void CViewContainer::onChildViewSizeChanged(CView*, const CRect&) {}

void CViewContainer::invalidateDirtyViews()
{
    if (!isVisible())
        return;
    if (isDirty()) {
        invalid();
        return;
    }
    for (CView* child : children_) {
        if (auto* c = dynamic_cast<CViewContainer*>(child))
            c->invalidateDirtyViews();
        else if (child->isDirty() && child->isVisible())
            child->invalid();
    }
}

} // namespace VSTGUI
