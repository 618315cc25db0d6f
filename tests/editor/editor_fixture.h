// The velora editor opened in a real editor window under Xvfb, on a velora
// component with a host object whose kind, language and parent window the
// test chooses; driven by window messages and by the view's idle turns.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/framework/chost.h"
#include "core/framework/module.h"
#include "core/component/velora.h"
#include "editor/cklplugintoolbar.h"
#include "editor/velora_ui.h"
#include "editor/window.h"
#include "support/editor_controls.h"
#include "support/frame_driver.h"
#include "support/win32_helpers.h"

namespace velora_test {

class test_host : public kl1::chost_v1 {
public:
    using kl1::chost_v1::chost_v1;
    std::int32_t get_host_kind() override { return kind; }
    std::int32_t get_language() override { return language; }
    std::string get_vendor() override { return "Test Vendor"; }
    bool get_parent_window(void** out) override
    {
        if (!parent)
            return false;
        *out = parent;
        return true;
    }
    bool request_redraw() override
    {
        ++redraws;
        return kl1::chost_v1::request_redraw();
    }

    std::int32_t kind = kl1::host_default;
    std::int32_t language = kl1::language_english;
    HWND parent = nullptr;
    int redraws = 0;
};

// The editor view with a chosen size and display scale (zero: the real ones).
class sized_ui : public kl1::velora_ui {
public:
    sized_ui(std::weak_ptr<kl1::icomponent_v1> c, kl1::view_size size, double scale)
        : kl1::velora_ui(std::move(c)), fixed_size(size), fixed_scale(scale)
    {
    }
    kl1::view_size get_size() override { return fixed_size.width > 0 ? fixed_size : kl1::velora_ui::get_size(); }

protected:
    double ui_scale() override { return fixed_scale > 0 ? fixed_scale : kl1::velora_ui::ui_scale(); }

private:
    kl1::view_size fixed_size;
    double fixed_scale;
};

class test_velora : public kl1::velora {
public:
    kl1::view_size size{};
    double scale = 0;
    std::shared_ptr<kl1::iview_v1> create_view() override
    {
        view = std::make_shared<sized_ui>(std::weak_ptr<kl1::icomponent_v1>(shared_from_this()), size, scale);
        return view;
    }
};


class editor_fixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the editor; a zero size and scale take the real ones.
    void open_editor(kl1::view_size size = {}, double scale = 0);
    void close_editor();
    // Idle turns of the modal loop for a while (timer ticks, dialogs).
    void turn(DWORD milliseconds);
    void turn_until(const std::function<bool()>& done, DWORD timeout_ms = 10000);

    kl1::velora_ui& ui() { return *view; }
    VSTGUI::CFrame* editor_frame() { return view->get_frame(); }
    // The editor's controls, found by their tags (support/editor_controls.h).
    kl1::CKLButton* load_button(std::size_t row) { return load_button_of(editor_frame(), row); }
    kl1::CKLTextEdit* name_field(std::size_t row) { return name_field_of(editor_frame(), row); }
    VSTGUI::CHorizontalSwitch* mix_switch(std::size_t row) { return mix_switch_of(editor_frame(), row); }
    kl1::CKLButton* enable_button(std::size_t row) { return enable_button_of(editor_frame(), row); }
    kl1::CKLButton* solo_button(std::size_t row) { return solo_button_of(editor_frame(), row); }
    kl1::CFancySlider* intensity_slider(std::size_t row) { return intensity_slider_of(editor_frame(), row); }
    kl1::CFancySlider* slider(const char* parameter) { return slider_of(editor_frame(), parameter); }
    kl1::CKLImagePreview* preview() { return preview_of(editor_frame()); }
    kl1::CKLScrollView* preview_scroll() { return preview_scroll_of(editor_frame()); }
    VSTGUI::CScrollView* rows_scroll() { return rows_scroll_of(editor_frame()); }
    kl1::CKLPluginToolbar* toolbar() { return toolbar_of(editor_frame()); }
    kl1::CKLPluginToolbar& bar() { return *toolbar(); }
    // The toolbar's buttons by their icons, its menu and name field.
    kl1::CKLButton* bar_button(const char* icon) { return button_with_icon(toolbar(), icon); }
    kl1::CKLButton* delete_button() { return delete_button_of(toolbar()); }
    VSTGUI::COptionMenu* preset_menu() { return preset_menu_of(toolbar()); }
    VSTGUI::CTextEdit* preset_name_field() { return preset_name_field_of(toolbar()); }
    frame_driver& driver() { return *driver_; }
    std::shared_ptr<kl1::iparameter_v1> param(const std::string& name)
    {
        return component->get_parameter_by_name(name);
    }
    void set(const std::string& name, float x, bool from_host = false);
    void set_enabled(int row, bool on);
    float value(const std::string& name);
    // The centre of a view in frame coordinates.
    static VSTGUI::CPoint centre(VSTGUI::CView* v);
    void click(VSTGUI::CView* v, mouse button = mouse::left, int modifiers = 0);

    // A LUT file of identity + shift in the test's folder; points cuts it short.
    std::string write_cube(const std::string& name, kl1::float4 shift, int points = 4913);
    std::string folder_file(const std::string& name) const;

    std::shared_ptr<test_velora> component;
    std::shared_ptr<test_host> host;
    std::unique_ptr<test_parent> parent;
    std::shared_ptr<kl1::window> window;
    std::shared_ptr<kl1::velora_ui> view;
    std::unique_ptr<frame_driver> driver_;
    std::filesystem::path folder;
};

} // namespace velora_test
