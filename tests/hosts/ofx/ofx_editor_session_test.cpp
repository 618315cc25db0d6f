// The modal editor session in the test's own process: a real editor window
// over a main window of the test's, the test view as the component's
// editor and the preview worker beside the loop. The user is played through
// the view's window messages from another thread, or from the view's idle
// step when a test needs to act at one exact turn.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "core/framework/chost.h"
#include "core/framework/module.h"
#include "editor/window.h"
#include "hosts/ofx/ofx_editor_session.h"
#include "hosts/ofx/ofx_host_interface.h"
#include "hosts/ofx/ofx_suites.h"
#include "session/editor_user.h"
#include "session/test_view.h"
#include "support/fake_component.h"
#include "support/fake_parameter.h"
#include "support/log_capture.h"
#include "support/win32_helpers.h"

namespace {

using namespace kl1::openfx;
using velora_test::editor_user;
using velora_test::test_view;

// One "Gain" parameter (0..2, 1); pixels out = {a, r * 0.5, g, b}; the test
// view as its editor. Its events are written down; its set-ups can be
// slowed down and a pass can be held.
class view_component : public velora_test::fake_component {
public:
    std::string get_name() override { return "Session Probe"; }
    std::string get_vendor() override { return "Korvane Test"; }
    void create_parameters() override
    {
        kl1::parameter_value gain{};
        gain.type = kl1::parameter_continuous;
        gain.value.f = gain.default_value.f = 1.0f;
        gain.max_value.f = 2.0f;
        parameters.push_back(std::make_shared<velora_test::fake_parameter>(weak_from_this(), "Gain", gain));
    }
    std::shared_ptr<kl1::iview_v1> create_view() override
    {
        if (!makes_views)
            return {};
        view = std::make_shared<test_view>(weak_from_this());
        if (prepare_view)
            prepare_view(*view);
        return view;
    }
    std::shared_ptr<kl1::iview_v1> get_view() override { return view; }
    void on_event(kl1::component_event e) override
    {
        if (e.type == kl1::event_render_setup) {
            const int n = ++setups;
            if (n == 1 && slow_first_setup_ms > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(slow_first_setup_ms));
            pass_running = true;
            current_pass = n;
        }
        if (e.type == kl1::event_render && view && view->is_open())
            if (auto result = e.result.lock())
                view->update_preview(result);
        std::lock_guard lock(mutex_);
        types_.push_back(e.type);
    }
    void process_pixel(int x, int y, const kl1::float4* in, kl1::float4* out) override
    {
        if (x == 0 && y == 0 && current_pass == hold_pass) {
            // Held until the editor window is gone, and a little longer, so
            // the loop has long reached its stop when the pass ends.
            while (IsWindow(editor_window.load()))
                Sleep(1);
            Sleep(100);
        }
        *out = {in->a, in->r * 0.5f, in->g, in->b};
        if (x == last_x && y == last_y) {
            pass_running = false;
            ++passes_done;
        }
    }
    std::size_t count(std::int32_t type)
    {
        std::lock_guard lock(mutex_);
        return static_cast<std::size_t>(std::count(types_.begin(), types_.end(), type));
    }

    bool makes_views = true;
    std::function<void(test_view&)> prepare_view;
    std::shared_ptr<test_view> view;
    int slow_first_setup_ms = 0;
    int hold_pass = 0;
    int last_x = 0, last_y = 0;
    std::atomic<HWND> editor_window{nullptr};
    std::atomic<int> setups{0};
    std::atomic<int> current_pass{0};
    std::atomic<bool> pass_running{false};
    std::atomic<int> passes_done{0};

private:
    std::mutex mutex_;
    std::vector<std::int32_t> types_;
};

// A host object whose main window is whatever the test says.
class window_host : public kl1::chost_v1 {
public:
    using kl1::chost_v1::chost_v1;
    bool get_parent_window(void** out) override
    {
        if (parent == nullptr)
            return false;
        *out = parent;
        return true;
    }
    void* parent = nullptr;
};

struct session_fixture : ::testing::Test {
    static constexpr int w = 96, h = 54;
    velora_test::log_capture log;
    std::unique_ptr<velora_test::host_main_window> main_window;
    std::shared_ptr<view_component> component = std::make_shared<view_component>();
    std::shared_ptr<kl1::ofx_host_interface> host = std::make_shared<kl1::ofx_host_interface>(component);
    std::vector<float> frame = std::vector<float>(w * h * 4, 0.0f);
    source_description source;

    void SetUp() override
    {
        ASSERT_TRUE(velora_test::have_display()) << "the editor needs an X display (Xvfb)";
        kl1::set_module_handle(GetModuleHandleW(nullptr));
        kl1::openfx::host_process_id = GetCurrentProcessId();
        main_window = std::make_unique<velora_test::host_main_window>();
        component->create_parameters();
        component->set_host(host);
        component->last_x = w - 1;
        component->last_y = h - 1;
        for (int i = 0; i < w * h; ++i) {
            frame[static_cast<std::size_t>(i) * 4] = 0.8f;
            frame[static_cast<std::size_t>(i) * 4 + 1] = 0.25f;
            frame[static_cast<std::size_t>(i) * 4 + 3] = 1.0f;
        }
        source.data = frame.data();
        source.bounds = {0, 0, w, h};
        source.row_bytes = w * 16;
    }
    void run() { RunEditorModal(source, component, host); }
    std::size_t index_of(const std::string& line)
    {
        const auto lines = log.lines();
        return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
    }
};

TEST_F(session_fixture, TheEditorOpensOverTheHostsMainWindowShowsThePreviewAndEndsWithTheCloseBox)
{
    editor_user user({velora_test::wait_for_previews(1)});
    run();
    user.finish();
    ASSERT_TRUE(user.saw_editor());
    EXPECT_TRUE(user.all_steps_done());
    EXPECT_EQ(user.owner(), main_window->handle());
    EXPECT_EQ(user.title(), "Korvane Test - Session Probe");
    EXPECT_EQ(user.client_size().cx, 480);
    EXPECT_EQ(user.client_size().cy, 270);

    const std::size_t size = index_of("Obtained size: 480, 270");
    const std::size_t before = index_of("GUI window: before open.");
    const std::size_t open = index_of("GUI window: open.");
    const std::size_t modal = index_of("GUI window: begin modal.");
    EXPECT_LT(size, before);
    EXPECT_LT(before, open);
    EXPECT_LT(open, modal);
    EXPECT_LT(modal, log.lines().size());

    test_view& view = *component->view;
    EXPECT_TRUE(view.closed);
    EXPECT_FALSE(view.is_open());
    EXPECT_EQ(velora_test::find_editor_window(), nullptr);
    EXPECT_FALSE(view.window()->is_modal());
    ASSERT_GE(view.previews, 1);
    EXPECT_EQ(view.preview_sizes.front().width, w);
    EXPECT_EQ(view.preview_sizes.front().height, h);
    kl1::float4 p;
    std::memcpy(&p, view.last_preview.row(0), sizeof p);
    EXPECT_FLOAT_EQ(p.r, 0.4f) << "the source through the component";
    EXPECT_FLOAT_EQ(p.g, 0.25f);
    EXPECT_FLOAT_EQ(p.a, 1.0f);
    EXPECT_EQ(component->count(kl1::event_render), static_cast<std::size_t>(view.previews.load()));
}

TEST_F(session_fixture, EachMissingPieceEndsTheEditorBeforeAnyWindowOrThread)
{
    auto test_host = std::make_shared<window_host>(component);
    component->set_host(test_host);
    HWND gone = CreateWindowExW(0, L"STATIC", L"gone", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    struct case_t {
        const char* what;
        void* parent;
        bool view;
        const char* line;
    };
    const case_t cases[] = {
        {"no main window", nullptr, true, "No parent window handle."},
        {"no view", main_window->handle(), false, "No view window handle."},
        {"a window that cannot be made", gone, true, "No window created."},
    };
    for (const auto& c : cases) {
        velora_test::log_capture lines;
        test_host->parent = c.parent;
        component->makes_views = c.view;
        RunEditorModal(source, component, test_host);
        EXPECT_TRUE(lines.contains(c.line)) << c.what;
        EXPECT_FALSE(lines.contains("GUI window: before open.")) << c.what;
        EXPECT_EQ(component->setups, 0) << c.what << ": no worker ran";
        EXPECT_EQ(velora_test::find_editor_window(), nullptr) << c.what;
    }
}

TEST_F(session_fixture, WithoutAVisibleMainWindowTheHostIsToldAndNoEditorOpens)
{
    main_window.reset();
    std::wstring text, caption;
    velora_test::dialog_answerer answer([&](HWND box) {
        text = velora_test::item_text(box, 0xFFFF);
        caption = velora_test::window_text(box);
        velora_test::press_dialog_button(box, IDOK);
    });
    run();
    EXPECT_TRUE(answer.seen());
    EXPECT_EQ(text, L"Host main window not found!");
    EXPECT_EQ(caption, L"Error");
    EXPECT_TRUE(log.contains("No parent window handle."));
    EXPECT_FALSE(log.contains("GUI window: before open."));
    EXPECT_EQ(component->setups, 0);
}

TEST_F(session_fixture, DragsRenderSmallerPassesAfterASlowFirstPassAndOneFullPassWhenTheyEnd)
{
    component->slow_first_setup_ms = 150;
    editor_user user({velora_test::wait_for_previews(1), velora_test::begin_drag(),
                      velora_test::set_parameter("Gain", 0.5f), velora_test::wait_for_previews(4),
                      velora_test::end_drag(), velora_test::pause_for(300)});
    run();
    user.finish();
    ASSERT_TRUE(user.all_steps_done());
    const auto& sizes = component->view->preview_sizes;
    ASSERT_GE(sizes.size(), 5u);
    auto full = [](const kl1::view_size& s) { return s.width == w && s.height == h; };
    EXPECT_TRUE(full(sizes.front())) << "the first pass is full size";
    EXPECT_TRUE(full(sizes.back())) << "the drag ended with a full-size pass";
    for (std::size_t i = 1; i + 1 < sizes.size(); ++i) {
        EXPECT_LT(sizes[i].width, w) << "drag pass " << i;
        EXPECT_EQ(sizes[i].width, sizes[1].width) << "one drag-time size";
    }
    EXPECT_EQ(component->setups, static_cast<int>(sizes.size())) << "no pass without a picture, none after the drag";
}

TEST_F(session_fixture, ClosingDuringAPassWaitsForItAndItsPictureNeverReachesTheView)
{
    component->hold_pass = 2;
    int passes_at_close = -1;
    bool running_at_close = true;
    bool changed = false;
    component->prepare_view = [&](test_view& view) {
        view.on_close = [&](test_view&) {
            passes_at_close = component->passes_done;
            running_at_close = component->pass_running;
        };
        view.on_idle = [&](test_view& v) {
            component->editor_window = v.window()->handle;
            if (v.previews == 1 && !changed) {
                changed = true;
                auto gain = component->get_parameter(0);
                kl1::parameter_value g = gain->get_value();
                g.value.f = 0.5f;
                gain->set_value(g, false);
            }
            if (component->setups == 2)
                PostMessageW(v.window()->handle, WM_CLOSE, 0, 0);
        };
    };
    run();
    test_view& view = *component->view;
    EXPECT_TRUE(view.closed);
    EXPECT_EQ(passes_at_close, 2) << "the pass ran to its end before the editor state went";
    EXPECT_FALSE(running_at_close);
    EXPECT_EQ(view.previews, 1) << "the held pass's picture was dropped";
    EXPECT_EQ(view.previews_after_close, 0);
    EXPECT_EQ(component->count(kl1::event_render), 1u);
}

TEST_F(session_fixture, AnEditorThatFailsStillClosesItsWindowAndStopsTheWorker)
{
    component->prepare_view = [](test_view& view) {
        view.on_idle = [](test_view& v) {
            if (v.previews >= 1)
                throw std::runtime_error("the view broke");
        };
    };
    EXPECT_THROW(run(), std::runtime_error);
    EXPECT_TRUE(component->view->closed);
    EXPECT_EQ(velora_test::find_editor_window(), nullptr);
    const int setups = component->setups;
    host->request_redraw();
    Sleep(100);
    EXPECT_EQ(component->setups, setups) << "the worker is gone";
}

} // namespace
