// The strip at the top of the editor: logo and manual button above; the
// preset menu with its name field, save, delete, LUT export, undo, redo,
// reset-and-close, reset and bypass below. Button presses become component
// operations, preset file operations and the LUT export; a timer keeps the
// bypass button in step with the component and runs the export.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/framework/icomponent.h"
#include "core/framework/iparameter.h"
#include "editor/cklbutton.h"
#include "editor/preset_manager.h"
#include "widgets/cautolayoutcontainerview.h"
#include "widgets/cframe.h"
#include "widgets/coptionmenu.h"
#include "widgets/ctextedit.h"
#include "widgets/cvstguitimer.h"
#include "widgets/icontrollistener.h"

namespace kl1 {

struct window;

class CKLPluginToolbar : public VSTGUI::CAutoLayoutContainerView,
                         public VSTGUI::IControlListener,
                         public iparameter_change_listener_v1,
                         public preset_manager {
public:
    CKLPluginToolbar(const VSTGUI::CRect& size, VSTGUI::CFrame* frame, std::weak_ptr<icomponent_v1> component,
                     std::weak_ptr<kl1::window> window);
    CKLPluginToolbar(const CKLPluginToolbar& other);
    ~CKLPluginToolbar() override;

    VSTGUI::CMessageResult notify(VSTGUI::CBaseObject* sender, VSTGUI::IdStringPtr message) override;
    void layoutViews() override;
    void valueChanged(VSTGUI::CControl* control) override;
    void on_parameter_changed(std::shared_ptr<iparameter_v1> parameter, bool from_host) override;
    VSTGUI::CView* newCopy() const override { return new CKLPluginToolbar(*this); }

    void fillPresetMenu();
    bool selectPreset(const std::string& name);
    void setDeleteEnabled(bool enabled);
    void setUndoRedo(bool visible, std::function<void()> undo, std::function<void()> redo);
    void waitForTick();

    // The tick interval: 1000 ms over the widget layer's idle rate of 30.
    static constexpr VSTGUI::uint32 tick_interval = 1000 / 30;

    bool tick_busy = false;
    std::int32_t language = 0;
    VSTGUI::SharedPointer<VSTGUI::CBitmap> delete_icon;
    VSTGUI::SharedPointer<VSTGUI::CBitmap> delete_disabled_icon;
    VSTGUI::SharedPointer<VSTGUI::CVSTGUITimer> timer;
    bool export_requested = false;
    std::function<void()> undo_callback;
    std::function<void()> redo_callback;

private:
    // The toolbar's own views, owned by its panels; tests find them by their
    // icons.
    VSTGUI::CViewContainer* top_panel = nullptr;
    VSTGUI::CViewContainer* preset_panel = nullptr;
    VSTGUI::CView* logo_view = nullptr;
    CKLButton* manual_button = nullptr;
    VSTGUI::COptionMenu* preset_menu = nullptr;
    VSTGUI::CTextEdit* preset_name_field = nullptr;
    CKLButton* save_button = nullptr;
    CKLButton* delete_button = nullptr;
    CKLButton* export_button = nullptr;
    CKLButton* undo_button = nullptr;
    CKLButton* redo_button = nullptr;
    CKLButton* close_button = nullptr;
    CKLButton* reset_button = nullptr;
    CKLButton* bypass_button = nullptr;
    VSTGUI::SharedPointer<VSTGUI::CFrame> frame;
    std::weak_ptr<kl1::window> window;

    void build();
    void exportLut(const std::shared_ptr<icomponent_v1>& component);
    void saveCurrentPreset(const std::shared_ptr<icomponent_v1>& component);
    void loadChosenPreset(const std::shared_ptr<icomponent_v1>& component);
    void deleteCurrentPreset(const std::shared_ptr<icomponent_v1>& component);
    // A message box owned by the editor window, captioned with the
    // component's name; true for "OK". `second` is already localised.
    bool ask(const std::shared_ptr<icomponent_v1>& component, const std::string& text, const std::string& second);
    std::string text(const char* localised) const;
};

} // namespace kl1
