// The editor of the real effect in a filter run: the adapter is linked into
// this program with the plug-in file's resources and driven through ps-host's
// session, so that a user thread can reach the editor's view and the host
// object while Start runs the editor.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <functional>
#include <thread>

#include "editor/cklplugintoolbar.h"
#include "editor/velora_ui.h"
#include "ps_fixture.h"
#include "session/editor_user.h"
#include "support/editor_controls.h"
#include "support/frame_driver.h"
#include "support/win32_helpers.h"
#include "tools/ps-host/plugin_file.h"
#include "tools/ps-host/settings.h"

namespace {

using ps_host::code;
using ps_test::linked_filter;

// The user, on a thread of its own; every touch of the editor runs on the
// editor's thread. Whatever happens, the window is closed in the end.
struct user {
    std::function<void(HWND editor, kl1::velora_ui& view)> act;
    std::thread thread;
    std::wstring title;
    HWND owner = nullptr;
    bool saw_editor = false;

    void start()
    {
        thread = std::thread([this] {
            HWND editor = nullptr;
            for (int i = 0; i < 3000 && (editor = velora_test::find_editor_window()) == nullptr; ++i)
                Sleep(10);
            if (editor == nullptr)
                return;
            saw_editor = true;
            title = velora_test::window_text(editor);
            owner = GetWindow(editor, GW_OWNER);
            std::shared_ptr<kl1::velora_ui> view;
            for (int i = 0; i < 1000 && !view; ++i) {
                velora_test::run_on_window_thread(editor, [&] {
                    auto v = std::dynamic_pointer_cast<kl1::velora_ui>(kl1::photoshop::GetComponent()->get_view());
                    if (v && v->is_open() && v->get_frame())
                        view = v;
                });
                if (!view)
                    Sleep(10);
            }
            if (view && act)
                act(editor, *view);
            if (IsWindow(editor))
                PostMessageW(editor, WM_CLOSE, 0, 0);
        });
    }
    void join()
    {
        if (thread.joinable())
            thread.join();
    }
};

struct editor_run : ::testing::Test {
    velora_test::host_main_window main_window;
    std::unique_ptr<ps_host::plugin_file> filter;
    std::unique_ptr<linked_filter> f;

    void SetUp() override
    {
        ASSERT_TRUE(velora_test::have_display()) << "the editor needs an X display (Xvfb)";
        // What the plug-in file's DLL entry records; the resources are this program's.
        kl1::photoshop::file_module = GetModuleHandleW(nullptr);
        filter = std::make_unique<ps_host::plugin_file>(&PluginMain, GetModuleHandleW(nullptr), "the linked filter");
        ps_host::session_options o;
        o.main_window = reinterpret_cast<std::intptr_t>(main_window.handle());
        f = std::make_unique<linked_filter>(o);
    }
    ps_host::run_result run(ps_host::document& doc, bool from_menu, std::int16_t play_info,
                            std::optional<ps_host::descriptor> script = std::nullopt)
    {
        ps_host::run_request request;
        request.from_menu = from_menu;
        request.play_info = play_info;
        request.script = std::move(script);
        return f->host.run(doc, request);
    }
};

TEST_F(editor_run, FromTheMenuTheEditorOpensOverTheHostWindowOnAReducedPreview)
{
    auto doc = ps_test::pattern_document(4000, 3000, 16, 256);
    const auto before = ps_test::samples_of(doc);
    std::int64_t preview_width = 0, preview_height = 0;
    user u;
    u.act = [&](HWND editor, kl1::velora_ui&) {
        velora_test::run_on_window_thread(editor, [&] {
            const auto& source = kl1::photoshop::GetComponent() ? f->host_object().source_image : nullptr;
            if (source) {
                preview_width = source->width;
                preview_height = source->height;
            }
        });
    };
    u.start();
    ps_host::descriptor look;
    look.put(ps_host::state_text_key, ps_host::value::of_text(ps_test::hex_text(ps_test::example_state(100.0f))));
    const auto r = run(doc, true, ps::plugInDialogDisplay, look);
    u.join();
    ASSERT_EQ(r.result, 0) << ps_host::result_name(r.result);
    EXPECT_EQ(r.selectors.front(), ps::filterSelectorParameters);
    ASSERT_TRUE(u.saw_editor);
    EXPECT_EQ(u.title, L"Korvane Labs - Velora");
    EXPECT_EQ(u.owner, main_window.handle());
    EXPECT_EQ(preview_width, 1400);
    EXPECT_EQ(preview_height, 1050);
    ASSERT_FALSE(f->host.scaled_reads.empty());
    EXPECT_EQ(f->host.scaled_reads[0].destination.right, 2800);
    EXPECT_EQ(f->host.scaled_reads[0].destination.bottom, 2100);
    EXPECT_GT(f->host.color_conversions, 0) << "the preview went through the display colours";
    EXPECT_EQ(f->host_object().source_image->width, 4000) << "the final pass read the whole document";
    EXPECT_FALSE(ps_test::samples_of(doc) == before) << "the document was filtered";
}

TEST_F(editor_run, ResetAndCloseCancelsTheRunAndLeavesTheDocumentUntouched)
{
    auto doc = ps_test::pattern_document(64, 48, 8, 32);
    const auto before = ps_test::samples_of(doc);
    ps_host::descriptor script;
    script.put(code("BLDF"), ps_host::value::of_float(42.0));
    const std::string registry_before = ps_host::registry_text(f->host.reg);
    float during = 0.0f;
    user u;
    u.act = [&](HWND editor, kl1::velora_ui& view) {
        velora_test::run_on_window_thread(editor, [&] {
            auto p = kl1::photoshop::GetComponent()->get_parameter_by_name("LUT 1 Intensity");
            kl1::parameter_value v = p->get_value();
            v.value.f = 5.0f;
            p->set_value(v, false);
            during = p->get_value().value.f;
            VSTGUI::CPoint at = velora_test::button_with_icon(view.get_frame(), "close.png")->getViewSize().getCenter();
            velora_test::button_with_icon(view.get_frame(), "close.png")->localToFrame(at);
            velora_test::frame_driver(view.get_frame()).click(at);
        });
        for (int i = 0; i < 500 && IsWindow(editor); ++i)
            Sleep(10);
    };
    u.start();
    const auto r = run(doc, false, ps::plugInDialogDisplay, script);
    u.join();
    ASSERT_TRUE(u.saw_editor);
    EXPECT_EQ(during, 5.0f);
    EXPECT_EQ(r.result, ps::userCanceledErr);
    EXPECT_EQ(r.failed_selector, ps::filterSelectorStart);
    EXPECT_TRUE(ps_test::samples_of(doc) == before);
    EXPECT_EQ(f->host.plane_writes, 0);
    EXPECT_EQ(ps_host::registry_text(f->host.reg), registry_before) << "no Finish after a cancelled Start";
    EXPECT_EQ(f->component().get_parameter_by_name("LUT 1 Intensity")->get_value().value.f, 42.0f)
        << "the state at the editor's opening";
}

TEST_F(editor_run, AnActionWithItsDialogOffRendersWithoutTheEditor)
{
    auto doc = ps_test::pattern_document(64, 48, 16, 32);
    const auto before = ps_test::samples_of(doc);
    velora_test::editor_user watcher({}, 5000);
    ps_host::descriptor script;
    script.put(code("D2FQ"), ps_host::value::of_float(50.0));
    const auto r = run(doc, false, ps::plugInDialogDontDisplay, script);
    watcher.finish();
    ASSERT_EQ(r.result, 0);
    EXPECT_FALSE(watcher.saw_editor());
    EXPECT_EQ(f->host.plane_writes, 3);
    EXPECT_EQ(f->component().get_parameter_by_name("Master All")->get_value().value.f, 50.0f);
    (void)before;
}

TEST_F(editor_run, ClosingTheEditorSwitchesTheBypassOffBeforeTheFinalPass)
{
    auto doc = ps_test::pattern_document(32, 16, 8, 16);
    ps_host::descriptor script;
    script.put(ps_host::state_text_key, ps_host::value::of_text(ps_test::hex_text(ps_test::example_state(100.0f))));
    user u;
    u.act = [&](HWND editor, kl1::velora_ui&) {
        velora_test::run_on_window_thread(editor, [&] { kl1::photoshop::GetComponent()->set_bypass(true); });
    };
    u.start();
    const auto before = ps_test::samples_of(doc);
    const auto r = run(doc, false, ps::plugInDialogDisplay, script);
    u.join();
    ASSERT_EQ(r.result, 0);
    ASSERT_TRUE(u.saw_editor);
    EXPECT_FALSE(f->component().get_bypass());
    EXPECT_FALSE(ps_test::samples_of(doc) == before) << "the look, not the bypass, was written";
}

} // namespace
