// A container that places its views itself: whenever it is attached or
// resized, and when views are added to it while it is attached. The default
// layout sets the views side by side, vertically centred; subclasses that
// want another layout override layoutViews.
#pragma once

#include "widgets/cviewcontainer.h"

namespace VSTGUI {

class CAutoLayoutContainerView : public CViewContainer {
public:
    explicit CAutoLayoutContainerView(const CRect& size);
    CAutoLayoutContainerView(const CAutoLayoutContainerView& other) = default;

    virtual void layoutViews();

    bool attached(CView* parent) override;
    void setViewSize(const CRect& rect, bool invalid = true) override;
    bool addView(CView* view, CView* before) override;
    using CViewContainer::addView;
    CView* newCopy() const override { return new CAutoLayoutContainerView(*this); }

    void setSpacing(CCoord spacing) { spacing_ = spacing; }

private:
    CCoord spacing_ = 4;
};

} // namespace VSTGUI
