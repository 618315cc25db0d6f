// The velora editor's controls as the editor itself tells them apart: a
// parameter's control by the parameter's id, a row's load button and name
// field by the row's id (all five solo buttons carry the solo selector's),
// the toolbar's buttons by their icons; views without a tag by class.
#pragma once

#include <cstddef>
#include <string>

#include "core/framework/id.h"
#include "core/component/velora_parameters.h"
#include "editor/cfancyslider.h"
#include "editor/cklbutton.h"
#include "editor/cklimagepreview.h"
#include "editor/cklplugintoolbar.h"
#include "editor/cklscrollview.h"
#include "editor/ckltextedit.h"
#include "support/view_finder.h"
#include "widgets/vstgui.h"

namespace velora_test {

inline VSTGUI::int32 tag_of_name(const std::string& name) { return static_cast<VSTGUI::int32>(kl1::id(name).value()); }

inline VSTGUI::int32 slot_tag(std::size_t row, const char* what)
{
    return tag_of_name(kl1::velora_parameters::slot_parameter(row, what));
}

inline kl1::CKLButton* load_button_of(VSTGUI::CView* root, std::size_t row)
{
    return control_by_tag<kl1::CKLButton>(root, tag_of_name(kl1::velora_parameters::slot_label(row)));
}

inline kl1::CKLTextEdit* name_field_of(VSTGUI::CView* root, std::size_t row)
{
    return control_by_tag<kl1::CKLTextEdit>(root, tag_of_name(kl1::velora_parameters::slot_label(row)));
}

inline VSTGUI::CHorizontalSwitch* mix_switch_of(VSTGUI::CView* root, std::size_t row)
{
    return control_by_tag<VSTGUI::CHorizontalSwitch>(root, slot_tag(row, kl1::velora_parameters::mix_mode));
}

inline kl1::CKLButton* enable_button_of(VSTGUI::CView* root, std::size_t row)
{
    return control_by_tag<kl1::CKLButton>(root, slot_tag(row, kl1::velora_parameters::enabled));
}

inline kl1::CKLButton* solo_button_of(VSTGUI::CView* root, std::size_t row)
{
    return control_by_tag<kl1::CKLButton>(root, tag_of_name(kl1::velora_parameters::solo_selector), row);
}

inline kl1::CFancySlider* intensity_slider_of(VSTGUI::CView* root, std::size_t row)
{
    return control_by_tag<kl1::CFancySlider>(root, slot_tag(row, kl1::velora_parameters::intensity));
}

// The slider of a master or skin-tone parameter ("Master All").
inline kl1::CFancySlider* slider_of(VSTGUI::CView* root, const char* parameter)
{
    return control_by_tag<kl1::CFancySlider>(root, tag_of_name(parameter));
}

inline kl1::CKLImagePreview* preview_of(VSTGUI::CView* root) { return first_view<kl1::CKLImagePreview>(root); }

inline kl1::CKLScrollView* preview_scroll_of(VSTGUI::CView* root) { return first_view<kl1::CKLScrollView>(root); }

// The right-hand column: the scroll view that is not the preview's.
inline VSTGUI::CScrollView* rows_scroll_of(VSTGUI::CView* root)
{
    for (VSTGUI::CScrollView* s : views_of<VSTGUI::CScrollView>(root))
        if (dynamic_cast<kl1::CKLScrollView*>(s) == nullptr)
            return s;
    return nullptr;
}

inline kl1::CKLPluginToolbar* toolbar_of(VSTGUI::CView* root) { return first_view<kl1::CKLPluginToolbar>(root); }

// A toolbar button by the name of its icon ("save.png"); the delete
// button's icon is "delete.png" or "delete_disabled.png".
inline kl1::CKLButton* button_with_icon(VSTGUI::CView* root, const std::string& icon)
{
    for (kl1::CKLButton* b : views_of<kl1::CKLButton>(root))
        if (b->getIcon() != nullptr && b->getIcon()->getResourceDescription().name == icon)
            return b;
    return nullptr;
}

inline kl1::CKLButton* delete_button_of(VSTGUI::CView* root)
{
    kl1::CKLButton* b = button_with_icon(root, "delete_disabled.png");
    return b != nullptr ? b : button_with_icon(root, "delete.png");
}

// The toolbar's preset menu and the name field over it (its only text field).
inline VSTGUI::COptionMenu* preset_menu_of(VSTGUI::CView* toolbar) { return first_view<VSTGUI::COptionMenu>(toolbar); }

inline VSTGUI::CTextEdit* preset_name_field_of(VSTGUI::CView* toolbar)
{
    return first_view<VSTGUI::CTextEdit>(toolbar);
}

// The toolbar's two panels (0 the upper, 1 the lower), in the order it adds
// them, and the logo, the upper panel's first view.
inline VSTGUI::CViewContainer* toolbar_panel(VSTGUI::CViewContainer* toolbar, VSTGUI::uint32 n)
{
    return toolbar != nullptr ? dynamic_cast<VSTGUI::CViewContainer*>(toolbar->getView(n)) : nullptr;
}

inline VSTGUI::CView* toolbar_logo(VSTGUI::CViewContainer* toolbar)
{
    VSTGUI::CViewContainer* upper = toolbar_panel(toolbar, 0);
    return upper != nullptr ? upper->getView(0) : nullptr;
}

} // namespace velora_test
