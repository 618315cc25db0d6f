#include "editor/cklplugintoolbar.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "core/framework/iutils.h"
#include "core/framework/log.h"
#include "core/lut/lut_data.h"
#include "editor/ccachednineparttiledbitmap.h"
#include "editor/cklbitmap.h"
#include "editor/window.h"
#include "widgets/cfileselector.h"

namespace kl1 {

using namespace VSTGUI;

namespace {

const char* const preset_title = "Preset:";

// The popup of the preset menu, shared by every toolbar of the plug-in file.
GenericOptionMenuTheme& menu_theme()
{
    static GenericOptionMenuTheme theme = [] {
        GenericOptionMenuTheme t;
        t.font = make_font("Arial", 12, kBoldFace);
        t.backgroundColor = CColor(47, 47, 47, 252);
        t.textColor = CColor(200, 200, 200, 235);
        t.selectedTextColor = CColor(100, 100, 100, 255);
        t.selectedBackgroundColor = CColor(0, 0, 0, 255);
        t.disabledTextColor = CColor(150, 150, 150, 255);
        t.titleTextColor = CColor(100, 100, 100, 255);
        t.separatorColor = CColor(100, 100, 100, 255);
        return t;
    }();
    return theme;
}

SharedPointer<CCachedNinePartTiledBitmap> panel_background(const char* name)
{
    auto nine = makeOwned<CNinePartTiledBitmap>(CResourceDescription(name), CNinePartTiledDescription(3, 3, 3, 3));
    return make_cached_nine_part(nine);
}

bool ends_with(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Keeps the control's size, centres it vertically in a panel of that height
// and puts its left edge at x.
CRect place(CView* view, CCoord x, CCoord panel_height, bool set_mouseable = true)
{
    CRect r = view->getViewSize();
    r.moveTo(x, (panel_height - r.getHeight()) / 2);
    view->setViewSize(r, true);
    if (set_mouseable)
        view->setMouseableArea(r);
    return r;
}

void prepare_background(CFrame* frame, CViewContainer* panel)
{
    if (auto* cached = dynamic_cast<CCachedNinePartTiledBitmap*>(panel->getBackground()))
        cached->prepare(frame, panel->getWidth(), panel->getHeight());
}

// The position of a view below root as child indices, or empty.
bool path_to(const CViewContainer* root, const CView* view, std::vector<uint32>& path)
{
    for (uint32 i = 0; i < root->getNbViews(); ++i) {
        CView* child = root->getView(i);
        path.push_back(i);
        if (child == view)
            return true;
        if (auto* container = dynamic_cast<CViewContainer*>(child); container && path_to(container, view, path))
            return true;
        path.pop_back();
    }
    return false;
}

// The view of a copied tree that stands where `view` stands in the original.
template <class T>
T* counterpart(const CViewContainer* original, const CViewContainer* copy, T* view)
{
    std::vector<uint32> path;
    if (!view || !path_to(original, view, path))
        return nullptr;
    const CView* at = copy;
    for (uint32 index : path) {
        auto* container = dynamic_cast<const CViewContainer*>(at);
        if (!container || index >= container->getNbViews())
            return nullptr;
        at = container->getView(index);
    }
    return dynamic_cast<T*>(const_cast<CView*>(at));
}

} // namespace

CKLPluginToolbar::CKLPluginToolbar(const CRect& size, CFrame* editor_frame, std::weak_ptr<icomponent_v1> owner,
                                   std::weak_ptr<kl1::window> editor_window)
    : CAutoLayoutContainerView(size), frame(editor_frame), window(std::move(editor_window))
{
    component = std::move(owner);
    build();
}

CKLPluginToolbar::CKLPluginToolbar(const CKLPluginToolbar& other)
    : CAutoLayoutContainerView(other),
      IControlListener(other),
      iparameter_change_listener_v1(other),
      preset_manager(other),
      tick_busy(false),
      language(other.language),
      delete_icon(other.delete_icon),
      delete_disabled_icon(other.delete_disabled_icon),
      export_requested(other.export_requested),
      undo_callback(other.undo_callback),
      redo_callback(other.redo_callback),
      frame(other.frame),
      window(other.window)
{
    // The base copied the views; point at the copies and listen to them.
    top_panel = counterpart(&other, this, other.top_panel);
    preset_panel = counterpart(&other, this, other.preset_panel);
    logo_view = counterpart(&other, this, other.logo_view);
    manual_button = counterpart(&other, this, other.manual_button);
    preset_menu = counterpart(&other, this, other.preset_menu);
    preset_name_field = counterpart(&other, this, other.preset_name_field);
    save_button = counterpart(&other, this, other.save_button);
    delete_button = counterpart(&other, this, other.delete_button);
    export_button = counterpart(&other, this, other.export_button);
    undo_button = counterpart(&other, this, other.undo_button);
    redo_button = counterpart(&other, this, other.redo_button);
    close_button = counterpart(&other, this, other.close_button);
    reset_button = counterpart(&other, this, other.reset_button);
    bypass_button = counterpart(&other, this, other.bypass_button);
    for (CControl* c : std::initializer_list<CControl*>{manual_button, preset_menu, preset_name_field, save_button,
                                                        delete_button, export_button, undo_button, redo_button,
                                                        close_button, reset_button, bypass_button})
        if (c)
            c->setListener(this);
    timer = owned(new CVSTGUITimer(this, tick_interval, true));
}

CKLPluginToolbar::~CKLPluginToolbar()
{
    // A tick that is being delivered must not reach a toolbar that is gone.
    if (timer)
        timer->stop();
    timer = nullptr;
}

std::string CKLPluginToolbar::text(const char* localised) const { return localize(language, localised); }

void CKLPluginToolbar::build()
{
    const auto owner = component.lock();
    if (owner)
        if (const auto host = owner->get_host())
            language = host->get_language();

    const CCoord width = getWidth(), height = getHeight();
    auto button = [this](const char* icon, double scale, const char* tooltip, std::int32_t style,
                         CCoord w = 23, const char* background = "button.png") {
        auto* b = new CKLButton(CRect(0, 0, w, 22), this, -1, style, background);
        b->setIcon(make_kl_bitmap(icon, scale));
        b->setTooltipText(text(tooltip).c_str());
        return b;
    };

    top_panel = new CViewContainer(CRect(0, 0, width, height / 2));
    top_panel->setBackground(panel_background("panel_top.png"));
    addView(top_panel);
    auto logo = make_kl_bitmap("logo_small.png", 2);
    logo_view = new CView(CRect(0, 0, logo->getWidth(), logo->getHeight()));
    logo_view->setBackground(logo);
    top_panel->addView(logo_view);
    manual_button = button("help.png", 2, "{en:Open Manual}{de:Handbuch öffnen}", CKLButton::kKickStyle);
    top_panel->addView(manual_button);

    preset_panel = new CViewContainer(CRect(0, height / 2, width, height));
    preset_panel->setBackground(panel_background("panel_first.png"));
    addView(preset_panel);

    GenericOptionMenuTheme& theme = menu_theme();
    if (frame && frame->getPlatformFrame())
        frame->getPlatformFrame()->setupGenericOptionMenu(true, &theme);

    auto menu_background = make_kl_bitmap("preset_menu.png", 2);
    const CRect menu_size(0, 0, menu_background->getWidth(), menu_background->getHeight());
    preset_menu = new COptionMenu(menu_size, this, -1, menu_background, make_kl_bitmap("preset_menu_clicked.png", 2),
                                  0);
    // The name field shows the text; the menu's own title stays invisible.
    preset_menu->setFontColor(CColor(255, 255, 255, 0));
    fillPresetMenu();
    preset_menu->setTooltipText(text("{en:Select preset}{de:Preset auswählen}").c_str());
    preset_panel->addView(preset_menu);

    preset_name_field = new CTextEdit(menu_size, this, -1, preset_title);
    preset_name_field->setTextInset(CPoint(5, 0));
    preset_name_field->setBackColor(CColor(255, 255, 255, 0));
    preset_name_field->setFrameColor(CColor(255, 255, 255, 0));
    preset_name_field->setFontColor(CColor(100, 100, 100, 255));
    preset_name_field->setHoriAlign(kLeftText);
    preset_name_field->setFont(theme.font);
    preset_panel->addView(preset_name_field);

    save_button = button("save.png", 2, "{en:Save preset}{de:Preset speichern}", CKLButton::kKickStyle);
    preset_panel->addView(save_button);

    delete_icon = SharedPointer<CBitmap>(make_kl_bitmap("delete.png", 2));
    delete_disabled_icon = SharedPointer<CBitmap>(make_kl_bitmap("delete_disabled.png", 2));
    delete_button =
        button("delete_disabled.png", 2, "{en:Delete current preset}{de:Ausgewähltes Preset löschen}",
               CKLButton::kKickStyle);
    delete_button->setIcon(delete_disabled_icon);
    delete_button->setMouseEnabled(false);
    preset_panel->addView(delete_button);

    void* exporter = nullptr;
    if (owner && owner->query_interface("lut_exporter", &exporter) && exporter) {
        export_button = button("lut_export.png", 2, "{en:Export LUT}{de:LUT exportieren}", CKLButton::kKickStyle, 46,
                               "button_lut.png");
        preset_panel->addView(export_button);
    }

    undo_button = button("step_back.png", 1, "{en:Undo of last change}{de:Zurücksetzen der letzten Änderung}",
                         CKLButton::kKickStyle);
    undo_button->setVisible(false);
    preset_panel->addView(undo_button);
    redo_button = button("step_forward.png", 1,
                         "{en:Redo of last change}{de:Wiederherstellen der letzten Änderung}", CKLButton::kKickStyle);
    redo_button->setVisible(false);
    preset_panel->addView(redo_button);
    close_button = button("close.png", 2, "{en:Reset and close GUI}{de:Zurücksetzen und GUI-Fenster schließen}",
                          CKLButton::kKickStyle);
    preset_panel->addView(close_button);
    reset_button = button("reset.png", 2, "{en:Reset}{de:Zurücksetzen}", CKLButton::kKickStyle);
    preset_panel->addView(reset_button);
    if (owner && owner->has_bypass()) {
        bypass_button = button("bypass.png", 2, "{en:Bypass effect}{de:Effekt ausschalten}", CKLButton::kOnOffStyle);
        // Shown right at once; the ticks keep it in step from then on.
        bypass_button->setValue(owner->get_bypass() ? 0.f : 1.f);
        preset_panel->addView(bypass_button);
    }

    timer = owned(new CVSTGUITimer(this, tick_interval, true));
}

// ---------------------------------------------------------------------------
// Layout

void CKLPluginToolbar::layoutViews()
{
    if (top_panel) {
        const CCoord w = top_panel->getWidth(), h = top_panel->getHeight();
        prepare_background(frame, top_panel);
        if (logo_view)
            place(logo_view, 20, h, false);
        if (manual_button)
            place(manual_button, w - 20 - manual_button->getWidth(), h);
    }
    if (!preset_panel)
        return;
    const CCoord w = preset_panel->getWidth(), h = preset_panel->getHeight();
    prepare_background(frame, preset_panel);
    CCoord x = 20;
    if (preset_menu && preset_name_field) {
        const CRect menu = place(preset_menu, 20, h, false);
        // Clicks on the arrow open the menu; the rest of it is the name field.
        preset_menu->setMouseableArea(CRect(menu.right - 17, menu.top, menu.right, menu.bottom));
        const CRect field(menu.left + 2, menu.top + 2, menu.right - 20, menu.bottom - 2);
        preset_name_field->setViewSize(field, true);
        preset_name_field->setMouseableArea(field);
        x = menu.right + 4;
    }
    for (CView* v : std::initializer_list<CView*>{save_button, delete_button, export_button})
        if (v)
            x = place(v, x, h).right + 4;
    CCoord right = w - 20;
    for (CView* v : std::initializer_list<CView*>{bypass_button, reset_button, close_button, redo_button, undo_button})
        if (v)
            right = place(v, right - v->getWidth(), h).left - 4;
}

// ---------------------------------------------------------------------------
// Presets and their menu

void CKLPluginToolbar::fillPresetMenu()
{
    if (!preset_menu)
        return;
    preset_menu->removeAllEntry();
    preset_menu->addEntry(preset_title);
    preset_menu->addSeparator();
    std::vector<std::string> names;
    if (list_presets(names)) {
        std::sort(names.begin(), names.end());
        for (const auto& name : names)
            preset_menu->addEntry(name.c_str());
        preset_menu->setCurrent(0, true);
        return;
    }
    if (const auto owner = component.lock())
        ask(owner, text("{en:Error loading presets}{de:Fehler beim Laden der Presets.}"), "");
}

bool CKLPluginToolbar::selectPreset(const std::string& name)
{
    if (name.empty() || !preset_menu)
        return false;
    for (int32 i = 0; i < preset_menu->getNbEntries(); ++i) {
        const CMenuItem* item = preset_menu->getEntry(i);
        if (item->isSeparator() || item->getTitle() != name)
            continue;
        preset_menu->setCurrent(i, true);
        if (preset_name_field)
            preset_name_field->setText(preset_menu->getEntry(0)->getTitle());
        setDeleteEnabled(true);
        return true;
    }
    return false;
}

void CKLPluginToolbar::setDeleteEnabled(bool enabled)
{
    if (!delete_button)
        return;
    delete_button->setIcon(enabled ? delete_icon : delete_disabled_icon);
    delete_button->setMouseEnabled(enabled);
    delete_button->invalid();
}

void CKLPluginToolbar::setUndoRedo(bool visible, std::function<void()> undo, std::function<void()> redo)
{
    if (redo_button)
        redo_button->setVisible(visible);
    if (undo_button)
        undo_button->setVisible(visible);
    if (undo)
        undo_callback = std::move(undo);
    if (redo)
        redo_callback = std::move(redo);
}

void CKLPluginToolbar::on_parameter_changed(std::shared_ptr<iparameter_v1>, bool)
{
    // Whatever changed, the preset shown is no longer the current state.
    setDeleteEnabled(false);
}

bool CKLPluginToolbar::ask(const std::shared_ptr<icomponent_v1>& owner, const std::string& message,
                           const std::string& second)
{
    iutils* utils = get_utils();
    if (!utils)
        return false;
    HWND handle = nullptr;
    if (const auto w = window.lock())
        handle = w->handle;
    return utils->show_message(handle, owner->get_name(), message, second);
}

void CKLPluginToolbar::loadChosenPreset(const std::shared_ptr<icomponent_v1>& owner)
{
    const CMenuItem* item = preset_menu->getCurrent();
    const std::string title = item ? item->getTitle() : std::string();
    if (title.empty())
        return;
    const std::string path = preset_folder() + get_utils()->get_path_separator() + title + ".json";
    std::string reason;
    const bool refused = check_preset_state(path, reason);
    if (refused) {
        if (preset_name_field)
            preset_name_field->setText(preset_title);
        setDeleteEnabled(true);
        ask(owner, text("{en:Cannot load preset: }{de:Preset kann nicht geladen werden: }") + reason, "");
        return;
    }
    owner->record_undo_step(true);
    if (!load_preset(path)) {
        ask(owner, text("{en:Error loading preset}{de:Fehler beim Laden des Presets}"), "");
        return;
    }
    if (preset_name_field)
        preset_name_field->setText(preset_title);
    setDeleteEnabled(true);
    owner->record_undo_step(false);
}

void CKLPluginToolbar::saveCurrentPreset(const std::shared_ptr<icomponent_v1>& owner)
{
    if (!preset_name_field)
        return;
    const std::string name = preset_name_field->getText();
    if (name.empty() || name == preset_title) {
        if (preset_menu && preset_menu->getCurrent())
            preset_name_field->setText(preset_menu->getCurrent()->getTitle());
        return;
    }
    save_result result = save_preset(name, false);
    if (result == preset_name_refused) {
        ask(owner, preset_name_problem(name, language), "");
        return;
    }
    if (result == preset_exists) {
        if (!ask(owner, text("{en:Preset exists already. Overwrite file?}{de:Preset existiert bereits. Datei überschreiben?}"),
                 text("{en:Cancel}{de:Abbrechen}")))
            return;   // declined: nothing to tell
        result = save_preset(name, true);
    }
    if (result == preset_saved) {
        fillPresetMenu();
        selectPreset(name);
    } else {
        // A full disk, a folder that cannot be written: the preset is not
        // there, and the user must know.
        ask(owner, text("{en:Error saving preset}{de:Fehler beim Speichern des Presets}"), "");
    }
}

void CKLPluginToolbar::deleteCurrentPreset(const std::shared_ptr<icomponent_v1>& owner)
{
    if (!preset_menu || preset_menu->getCurrentIndex(false) == 0)
        return;
    const CMenuItem* item = preset_menu->getCurrent();
    const std::string title = item ? item->getTitle() : std::string();
    // The title goes in after localising, so that braces in a preset name
    // cannot reach the language markup.
    const std::string question =
        text("{en:Are you sure you want to delete the selected preset (}{de:Soll das ausgewählte Preset (}") + title +
        text("{en:)?}{de:) gelöscht werden?}");
    if (!ask(owner, question, text("{en:Cancel}{de:Abbrechen}")))
        return;
    delete_preset(title);
    fillPresetMenu();
    if (preset_name_field)
        preset_name_field->setText(preset_title);
}

// ---------------------------------------------------------------------------
// Controls

void CKLPluginToolbar::valueChanged(CControl* control)
{
    const auto owner = component.lock();
    if (!owner || !control)
        return;

    if (control == preset_menu) {
        if (preset_menu->getCurrentIndex(true) > 1)
            loadChosenPreset(owner);
        return;
    }

    if (control == bypass_button) {
        // The button shows the effect: 1 on, 0 bypassed.
        timer->stop();
        waitForTick();
        owner->set_bypass(control->getValue() < 0.5f);
        timer->start();
        return;
    }

    if (control->getValue() <= 0.5f)
        return;
    if (control == manual_button) {
        owner->open_manual();
    } else if (control == save_button) {
        saveCurrentPreset(owner);
    } else if (control == delete_button) {
        deleteCurrentPreset(owner);
    } else if (control == export_button) {
        waitForTick();
        export_requested = true;
    } else if (control == reset_button) {
        owner->restore_initial_state();
        if (preset_menu && preset_name_field) {
            preset_menu->setValue(0);
            preset_menu->setCurrent(0, true);
            if (preset_menu->getCurrent())
                preset_name_field->setText(preset_menu->getCurrent()->getTitle());
        }
    } else if (control == close_button) {
        owner->restore_saved_state();
        if (const auto w = window.lock())
            w->destroy();
    } else if (control == undo_button || control == redo_button) {
        const bool undo = control == undo_button;
        if (const auto& callback = undo ? undo_callback : redo_callback)
            callback();
        else if (undo)
            owner->undo();
        else
            owner->redo();
        if (const auto host = owner->get_host())
            host->request_redraw();
    }
}

// ---------------------------------------------------------------------------
// Timer: bypass sync and the export

void CKLPluginToolbar::waitForTick()
{
    // Ticks arrive on this thread, between messages: a tick in progress here
    // can only be the one that called us, so waiting for it would never end.
    if (frame && tick_busy)
        frame->invalid();
}

CMessageResult CKLPluginToolbar::notify(CBaseObject* sender, IdStringPtr message)
{
    if (!timer || sender != timer.get() || message != CVSTGUITimer::kMsgTimer)
        return CViewContainer::notify(sender, message);
    // The export dialog pumps messages, and with them further ticks: they
    // wait until this one is done.
    if (tick_busy)
        return kMessageNotified;
    SharedPointer<CKLPluginToolbar> keep(this);
    tick_busy = true;
    if (const auto owner = component.lock()) {
        if (bypass_button && bypass_button->getEditing() <= 0) {
            const bool bypassed = owner->get_bypass();
            if (bypassed != (bypass_button->getValue() < 0.5f)) {
                bypass_button->setValue(bypassed ? 0.f : 1.f);
                bypass_button->invalid();
            }
        }
        if (export_requested) {
            export_requested = false;
            exportLut(owner);
        }
    }
    tick_busy = false;
    return kMessageNotified;
}

void CKLPluginToolbar::exportLut(const std::shared_ptr<icomponent_v1>& owner)
{
    auto selector = owned(CNewFileSelector::create(frame, CNewFileSelector::kSelectSaveFile));
    selector->setAllowMultiFileSelection(false);
    selector->setTitle(text("{en:Export LUT}{de:LUT exportieren}"));
    const CFileExtension cube("Cube LUT", "cube");
    selector->addFileExtension(cube);
    selector->addFileExtension(CFileExtension("3DL LUT", "3dl"));
    selector->setDefaultExtension(cube);
    if (!selector->runModal() || selector->getNumSelectedFiles() == 0)
        return;
    std::string path = selector->getSelectedFile(0);
    const std::string filter = selector->getSelectedFilterPattern();

    void* found = nullptr;
    if (!owner->query_interface("lut_exporter", &found) || !found)
        return;
    auto* exporter = static_cast<lut_exporter*>(found);
    bool written = false;
    try {
        lut_data table(17);
        if (exporter->export_lut(&table)) {
            bool as_3dl;
            if (ends_with(path, ".3dl")) {
                as_3dl = true;
            } else if (ends_with(path, ".cube")) {
                as_3dl = false;
            } else if (filter.find(".3dl") != std::string::npos) {
                path += ".3dl";
                as_3dl = true;
            } else {
                path += ".cube";
                as_3dl = false;
            }
            written = as_3dl ? table.write_3dl(path, "", "") : table.write_cube(path, 17, "", "");
        }
    } catch (const std::exception& e) {
        log("LUT export failed: {}", e.what());
    }
    if (!written)
        ask(owner, text("{en:Error exporting LUT}{de:Fehler beim Exportieren der LUT}"), "");
}

} // namespace kl1
