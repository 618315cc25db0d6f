// Finds views in a frame the way the code that built it tells them apart:
// by class and by the tag a control carries, in the order they stand in the
// view tree (depth first, children in the order they were added).
#pragma once

#include <cstddef>
#include <vector>

#include "widgets/vstgui.h"

namespace velora_test {

template <typename T>
void collect_views(VSTGUI::CView* view, std::vector<T*>& found)
{
    if (auto* hit = dynamic_cast<T*>(view))
        found.push_back(hit);
    if (auto* container = dynamic_cast<VSTGUI::CViewContainer*>(view))
        for (VSTGUI::uint32 i = 0; i < container->getNbViews(); ++i)
            collect_views(container->getView(i), found);
}

// Every view of class T at or below root.
template <typename T>
std::vector<T*> views_of(VSTGUI::CView* root)
{
    std::vector<T*> found;
    if (root != nullptr)
        collect_views(root, found);
    return found;
}

// The first view of class T at or below root; null when there is none.
template <typename T>
T* first_view(VSTGUI::CView* root)
{
    const auto all = views_of<T>(root);
    return all.empty() ? nullptr : all.front();
}

// The nth control of class T that carries tag; null when there are fewer.
template <typename T = VSTGUI::CControl>
T* control_by_tag(VSTGUI::CView* root, VSTGUI::int32 tag, std::size_t nth = 0)
{
    for (T* control : views_of<T>(root))
        if (control->getTag() == tag && nth-- == 0)
            return control;
    return nullptr;
}

} // namespace velora_test
