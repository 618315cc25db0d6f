#include "widgets/cautolayoutcontainerview.h"

namespace VSTGUI {

CAutoLayoutContainerView::CAutoLayoutContainerView(const CRect& size) : CViewContainer(size) {}

void CAutoLayoutContainerView::layoutViews()
{
    CCoord x = 0;
    for (uint32 i = 0; i < getNbViews(); ++i) {
        CView* v = getView(i);
        CRect r = v->getViewSize();
        r.moveTo(x, (getHeight() - r.getHeight()) / 2);
        v->setViewSize(r);
        v->setMouseableArea(r);
        x = r.right + spacing_;
    }
}

bool CAutoLayoutContainerView::attached(CView* parent)
{
    if (!CViewContainer::attached(parent))
        return false;
    layoutViews();
    return true;
}

void CAutoLayoutContainerView::setViewSize(const CRect& rect, bool invalid)
{
    const bool changed = rect != getViewSize();
    CViewContainer::setViewSize(rect, invalid);
    if (changed && isAttached())
        layoutViews();
}

bool CAutoLayoutContainerView::addView(CView* view, CView* before)
{
    if (!CViewContainer::addView(view, before))
        return false;
    if (isAttached())
        layoutViews();
    return true;
}

} // namespace VSTGUI
