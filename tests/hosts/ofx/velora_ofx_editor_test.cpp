// "Open GUI" on the real effect with the real editor: the adapter is linked
// into this program and driven through the stand-in host, so a user thread
// can reach the editor view through the instance's component while the
// render runs the modal editor. The user loads a LUT file through the file
// dialog and drags a slider, then closes the window; the frame, the values
// written back to the host and "binaryStateParam" must all show the edit.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>

#include "core/framework/chost.h"
#include "core/framework/module.h"
#include "core/framework/strings.h"
#include "core/component/velora.h"
#include "editor/velora_ui.h"
#include "editor/window.h"
#include "hosts/common/state_text.h"
#include "hosts/ofx/ofx_instances.h"
#include "hosts/ofx/ofx_suites.h"
#include "ofx_session.h"
#include "session/editor_user.h"
#include "support/editor_controls.h"
#include "support/frame_driver.h"
#include "support/win32_helpers.h"
#include "tools/velora-host/picture.h"
#include "tools/velora-host/stand_in_host.h"

extern "C" int OfxGetNumberOfPlugins();
extern "C" ofx::plugin_record* OfxGetPlugin(int nth);

namespace {

using velora_host::frame;
using velora_host::frame_sample;
using velora_test::param;

const std::string luts = VELORA_EXAMPLE_LUTS;

struct linked_plugin : ::testing::Test {
    stand_in::plugin_log_tap log;
    std::unique_ptr<velora_host::stand_in_host> host;
    std::unique_ptr<velora_host::host_effect> e;

    void SetUp() override
    {
        ASSERT_TRUE(velora_test::have_display()) << "the editor needs an X display (Xvfb)";
        // What DllMain records in the plug-in file.
        kl1::set_module_handle(GetModuleHandleW(nullptr));
        kl1::openfx::host_process_id = GetCurrentProcessId();
        host = std::make_unique<velora_host::stand_in_host>(&OfxGetNumberOfPlugins, &OfxGetPlugin);
        ASSERT_EQ(host->load(), ofx::stat_ok);
        ASSERT_EQ(host->describe(), ofx::stat_ok);
        e = host->new_instance();
        ASSERT_EQ(host->create(*e), ofx::stat_ok);
    }
    std::shared_ptr<kl1::velora> component()
    {
        const auto entry = kl1::openfx::instance_map.find(e->props.get_pointer("OfxPropInstanceData"));
        return entry ? std::dynamic_pointer_cast<kl1::velora>(entry->component) : nullptr;
    }
};

// The user, on a thread of its own; every touch of the view runs on the
// editor's thread. Whatever happens, the window is closed at the end.
struct velora_user {
    std::shared_ptr<kl1::velora> component;
    std::string lut;
    std::thread thread;
    std::atomic<bool> loaded{false};
    std::atomic<bool> dragged{false};
    float intensity = 0.0f;
    std::wstring dialog_title;
    std::wstring title;
    HWND owner = nullptr;

    void run()
    {
        HWND editor = nullptr;
        for (int i = 0; i < 3000 && (editor = velora_test::find_editor_window()) == nullptr; ++i)
            Sleep(10);
        if (editor == nullptr)
            return;
        title = velora_test::window_text(editor);
        owner = GetWindow(editor, GW_OWNER);
        std::shared_ptr<kl1::velora_ui> view;
        auto on_editor = [&](const std::function<void()>& f) { return velora_test::run_on_window_thread(editor, f); };
        for (int i = 0; i < 1000 && !view; ++i) {
            on_editor([&] {
                auto v = std::dynamic_pointer_cast<kl1::velora_ui>(component->get_view());
                if (v && v->is_open() && v->get_frame())
                    view = v;
            });
            if (!view)
                Sleep(10);
        }
        if (view) {
            using VSTGUI::CPoint;
            {
                velora_test::dialog_sequence answers({[&](HWND box) {
                    dialog_title = velora_test::window_text(box);
                    velora_test::choose_file(box, kl1::utf8_to_utf16(lut));
                }});
                on_editor([&] {
                    CPoint p = velora_test::load_button_of(view->get_frame(), 0)->getViewSize().getCenter();
                    velora_test::load_button_of(view->get_frame(), 0)->localToFrame(p);
                    velora_test::frame_driver(view->get_frame()).click(p);
                });
                for (int i = 0; i < 2000 && !component->is_loaded(0); ++i)
                    Sleep(10);
            }
            loaded = component->is_loaded(0);

            // A drag over several turns of the loop, as a hand makes it.
            CPoint grip;
            on_editor([&] {
                grip = velora_test::intensity_slider_of(view->get_frame(), 0)->getHandleRect().getCenter();
                velora_test::intensity_slider_of(view->get_frame(), 0)->localToFrame(grip);
                velora_test::frame_driver d(view->get_frame());
                d.move(grip);
                d.down(grip);
            });
            for (int i = 1; i <= 12; ++i) {
                on_editor([&] { velora_test::frame_driver(view->get_frame()).move(CPoint(grip.x - 6 * i, grip.y), VSTGUI::kLButton); });
                Sleep(15);
            }
            on_editor([&] {
                velora_test::frame_driver(view->get_frame()).up(CPoint(grip.x - 72, grip.y));
                intensity = component->get_parameter_by_name("LUT 1 Intensity")->get_value().value.f;
            });
            dragged = intensity < 100.0f;
            Sleep(100);   // a few more turns: the full-size pass after the drag
        }
        PostMessageW(editor, WM_CLOSE, 0, 0);
    }
};

TEST_F(linked_plugin, TheUserLoadsALutAndDragsASliderAndTheFrameTheHostAndTheStateShowIt)
{
    velora_test::host_main_window main_window;
    auto& host_intensity = param(*e, "LUT 1 Intensity");
    host_intensity.keys = {{0.0, {100.0}}, {10.0, {100.0}}};
    const velora_host::picture chart = velora_host::make_test_chart(192, 108);
    frame in = velora_host::frame_from_picture(chart, "OfxBitDepthFloat");
    frame out = frame::make("OfxBitDepthFloat", in.bounds);

    // The file where a user keeps it, by a path the dialog takes as typed.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velora-ofx-editor-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "Warm Film.cube";
    std::filesystem::copy_file(velora_host::path_of(luts + "/warm-film.cube"), file,
                               std::filesystem::copy_options::overwrite_existing);

    velora_user user;
    user.component = component();
    ASSERT_TRUE(user.component);
    user.lut = velora_host::utf8_of(file);
    ASSERT_EQ(host->changed(*e, "Open GUI"), ofx::stat_ok);
    user.thread = std::thread([&] { user.run(); });
    ASSERT_EQ(host->render(*e, &in, &out, in.bounds, 5.0), ofx::stat_ok);
    user.thread.join();

    EXPECT_TRUE(log.contains("GUI window: begin modal."));
    EXPECT_EQ(user.title, L"Korvane Labs - Velora");
    EXPECT_EQ(user.owner, main_window.handle()) << "over the host's main window";
    EXPECT_TRUE(log.contains("even render.")) << "previews reached the view";
    EXPECT_EQ(user.dialog_title, L"Load LUT");
    ASSERT_TRUE(user.loaded);
    ASSERT_TRUE(user.dragged) << "intensity " << user.intensity;
    ASSERT_GT(user.intensity, 0.0f);

    // Written back: a key at the render time where the host has keys.
    ASSERT_FALSE(host_intensity.writes.empty());
    EXPECT_TRUE(host_intensity.writes.back().keyed);
    EXPECT_EQ(host_intensity.writes.back().time, 5.0);
    ASSERT_EQ(host_intensity.keys.count(5.0), 1u);
    EXPECT_FLOAT_EQ(static_cast<float>(host_intensity.keys[5.0][0]), user.intensity);
    EXPECT_EQ(param(*e, "Global Bypass").value, std::vector<double>{0.0}) << "closing switches the bypass off";

    // The state block: slot 1 holds the file, the intensity its new value.
    const auto block = velora_test::unbase64(param(*e, "binaryStateParam").text);
    ASSERT_EQ(block.size(), 395500u);
    const std::size_t section = 8 + 48 * 23;
    EXPECT_EQ(block[section + 8 + 4], 1);
    const std::string stored_name(reinterpret_cast<const char*>(block.data() + section + 8 + 78620), user.lut.size());
    EXPECT_EQ(stored_name, user.lut);
    float stored_intensity = 0.0f;
    std::memcpy(&stored_intensity, block.data() + 8 + 48 * 1 + 4, sizeof stored_intensity);
    EXPECT_FLOAT_EQ(stored_intensity, user.intensity);

    // The frame: every pixel as a mixer with that file at that intensity
    // looks it up.
    std::shared_ptr<kl1::icomponent_v1> ref_component(create_ccomponent());
    auto ref = std::dynamic_pointer_cast<kl1::velora>(ref_component);
    ref->set_host(std::make_shared<kl1::chost_v1>(ref_component));
    ASSERT_TRUE(ref->load_lut(user.lut, 0));
    auto p = ref->get_parameter_by_name("LUT 1 Intensity");
    kl1::parameter_value v = p->get_value();
    v.value.f = user.intensity;
    p->set_value(v, true);
    ref->on_event(kl1::component_event(kl1::event_render_setup, kl1::invalid_id));
    int changed = 0;
    for (std::int64_t y = 0; y < in.height(); ++y)
        for (std::int64_t x = 0; x < in.width(); ++x) {
            kl1::float4 px{frame_sample(in, x, y, 3), frame_sample(in, x, y, 0), frame_sample(in, x, y, 1),
                           frame_sample(in, x, y, 2)};
            kl1::float4 want;
            ref->process_pixel(0, 0, &px, &want);
            ASSERT_EQ(frame_sample(out, x, y, 0), want.r) << x << "," << y;
            ASSERT_EQ(frame_sample(out, x, y, 1), want.g) << x << "," << y;
            ASSERT_EQ(frame_sample(out, x, y, 2), want.b) << x << "," << y;
            changed += frame_sample(out, x, y, 0) != px.r;
        }
    EXPECT_GT(changed, in.width() * in.height() / 2) << "the look changes most pixels";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// A stored state the effect cannot read: the editor says so when it opens,
// and the host's copy stays as it was until the user changes something.
struct unread_state : linked_plugin {
    std::unique_ptr<velora_host::host_effect> damaged;
    std::string stored;

    void SetUp() override
    {
        linked_plugin::SetUp();
        // A real state with a LUT in slot 1, its text damaged in four places.
        std::shared_ptr<kl1::icomponent_v1> maker(create_ccomponent());
        maker->set_host(std::make_shared<kl1::chost_v1>(maker));
        ASSERT_TRUE(std::dynamic_pointer_cast<kl1::velora>(maker)->load_lut(
            velora_host::utf8_of(velora_host::path_of(luts + "/warm-film.cube")), 0));
        stored = kl1::state_to_text(maker->get_state());
        for (std::size_t at : {std::size_t{100}, stored.size() / 3, stored.size() / 2, stored.size() - 10})
            stored[at] = '!';
        damaged = host->new_instance();
        param(*damaged, "binaryStateParam").text = stored;
        ASSERT_EQ(host->create(*damaged), ofx::stat_ok);
        ASSERT_TRUE(log.contains("Stored state refused: not Base64."));
    }

    std::shared_ptr<kl1::velora> damaged_component()
    {
        const auto entry = kl1::openfx::instance_map.find(damaged->props.get_pointer("OfxPropInstanceData"));
        return entry ? std::dynamic_pointer_cast<kl1::velora>(entry->component) : nullptr;
    }

    // Opens the editor by "Open GUI" and a render; the user answers the
    // first message box, makes `change` on the editor's thread and closes
    // the window. The message box's text, or empty when none came.
    std::wstring edit(const std::function<void(kl1::velora&)>& change, std::wstring* owner_class = nullptr)
    {
        velora_test::host_main_window main_window;
        frame in = velora_host::frame_from_picture(velora_host::make_test_chart(64, 36), "OfxBitDepthFloat");
        frame out = frame::make("OfxBitDepthFloat", in.bounds);
        const auto component = damaged_component();
        std::wstring message, owner;
        EXPECT_EQ(host->changed(*damaged, "Open GUI"), ofx::stat_ok);
        std::thread user([&] {
            {
                velora_test::dialog_sequence answers({[&](HWND box) {
                                                          message = velora_test::box_message(box);
                                                          wchar_t name[64] = {};
                                                          GetClassNameW(GetWindow(box, GW_OWNER), name, 64);
                                                          owner = name;
                                                          velora_test::press_first(box);
                                                      }});
            }
            HWND editor = nullptr;
            for (int i = 0; i < 3000 && (editor = velora_test::find_editor_window()) == nullptr; ++i)
                Sleep(10);
            if (editor == nullptr)
                return;
            if (change)
                velora_test::run_on_window_thread(editor, [&] { change(*component); });
            PostMessageW(editor, WM_CLOSE, 0, 0);
        });
        EXPECT_EQ(host->render(*damaged, &in, &out, in.bounds, 1.0), ofx::stat_ok);
        user.join();
        if (owner_class)
            *owner_class = owner;
        return message;
    }
};

TEST_F(unread_state, TheEditorSaysSoAndClosingItWithoutAChangeKeepsTheStoredText)
{
    std::wstring owner;
    const std::wstring message = edit({}, &owner);
    EXPECT_EQ(message, L"The settings stored with this effect could not be read: its text is damaged. The editor "
                       L"shows the default settings. The stored settings are kept until you change something here.");
    EXPECT_EQ(owner.rfind(L"kl_window", 0), 0u) << "owned by the editor window, not " << owner.size();
    auto& state = param(*damaged, "binaryStateParam");
    EXPECT_TRUE(state.writes.empty());
    EXPECT_EQ(state.text, stored);
    EXPECT_TRUE(log.contains("the stored state that could not be read stays as it is"));

    // Opening it again says so again: nothing has replaced the stored text.
    EXPECT_FALSE(edit({}).empty());
    EXPECT_EQ(param(*damaged, "binaryStateParam").text, stored);
}

TEST_F(unread_state, AChangeInTheEditorWritesTheNewStateAndTheMessageEnds)
{
    const std::wstring message = edit([](kl1::velora& c) {
        auto p = c.get_parameter_by_name("Master All");
        kl1::parameter_value v = p->get_value();
        v.value.f = 40.0f;
        p->set_value(v, false);
    });
    EXPECT_FALSE(message.empty());
    auto& state = param(*damaged, "binaryStateParam");
    ASSERT_EQ(state.writes.size(), 1u);
    const auto block = kl1::state_from_text(state.text);
    ASSERT_TRUE(block);
    ASSERT_EQ(block->size(), 395500u);
    float master_all = 0.0f;
    std::memcpy(&master_all, block->data() + 8 + 48 * 19 + 4, sizeof master_all);
    EXPECT_EQ(master_all, 40.0f);

    // The host holds a state of ours now: no message, and the next close
    // stores as always.
    EXPECT_TRUE(edit({}).empty());
    EXPECT_EQ(state.writes.size(), 2u);
}

// A new instance has nothing stored: no message, and its state is stored
// after the editor as always.
TEST_F(unread_state, ANewInstanceShowsNoMessage)
{
    std::swap(damaged, e);
    EXPECT_TRUE(edit({}).empty());
    EXPECT_EQ(param(*damaged, "binaryStateParam").writes.size(), 1u);
}

} // namespace
