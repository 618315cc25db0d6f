#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/framework/ccomponent.h"
#include "core/framework/chost.h"
#include "core/framework/module.h"
#include "core/framework/parameters.h"
#include "editor/cfancyslider.h"
#include "editor/cklbitmap.h"
#include "editor/cview.h"
#include "editor/window.h"
#include "support/frame_driver.h"
#include "support/log_capture.h"
#include "support/win32_helpers.h"
#include "widgets/cframe.h"

namespace {

using namespace VSTGUI;
using kl1::view_size;
using velora_test::mouse;

using seen_change = std::pair<std::string, bool>;   // parameter name, from_host

// A host whose main window is the test's own.
class windowed_host : public kl1::chost_v1 {
public:
    using kl1::chost_v1::chost_v1;
    bool get_parent_window(void** out) override
    {
        ++asked;
        *out = parent;
        return parent != nullptr;
    }
    HWND parent = nullptr;
    int asked = 0;
};

// A view with a slider on "Gain" and one whose tag is no parameter id; it
// applies slider values to parameters as the editor view does.
class slider_view : public kl1::cview_v1 {
public:
    using kl1::cview_v1::cview_v1;
    ~slider_view() override { close_frame(); }

    void build_ui() override
    {
        ++builds;
        frame = new CFrame(CRect(0, 0, 480, 120), nullptr);
        frame->open(window->frame_parent);
        handle = kl1::make_kl_bitmap("slider_handle.png", 1);
        gain = add_slider(CRect(15, 0, 457, 50), static_cast<int32>(kl1::id("Gain").value()));
        untagged = add_slider(CRect(15, 60, 457, 110), 12345);
    }
    void valueChanged(CControl* control) override
    {
        ++changes;
        if (auto c = component.lock())
            if (auto p = std::dynamic_pointer_cast<kl1::cparameter_continuous_v1>(
                    c->get_parameter_by_id(static_cast<std::uint32_t>(control->getTag()))))
                p->set(control->getValue(), false);
    }
    void on_parameter_changed(std::shared_ptr<kl1::iparameter_v1> p, bool from_host) override
    {
        seen.emplace_back(p->get_name(), from_host);
        builds_when_seen.push_back(builds);
        kl1::cview_v1::on_parameter_changed(p, from_host);
    }
    void close() override
    {
        close_frame();
        kl1::cview_v1::close();
    }
    const std::shared_ptr<kl1::window>& held() const { return window; }

    SharedPointer<CFrame> frame;
    SharedPointer<kl1::CKLBitmap> handle;
    kl1::CFancySlider* gain = nullptr;
    kl1::CFancySlider* untagged = nullptr;
    int builds = 0;
    int changes = 0;
    std::vector<seen_change> seen;
    std::vector<int> builds_when_seen;

private:
    kl1::CFancySlider* add_slider(const CRect& r, int32 tag)
    {
        auto* slider = new kl1::CFancySlider(r, this, tag, int32(r.left), int32(r.right - 35), handle);
        slider->setOffsetHandle(CPoint(0, 13));
        slider->setMin(0);
        slider->setMax(150);
        slider->setValue(100);
        frame->addView(slider);
        return slider;
    }
    void close_frame()
    {
        if (frame) {
            frame->close();
            frame = nullptr;
        }
    }
};

class viewed_component : public kl1::ccomponent_v1 {
public:
    void create_parameters() override
    {
        const std::weak_ptr<kl1::icomponent_v1> self = shared_from_this();
        parameters.push_back(std::make_shared<kl1::cparameter_continuous_v1>(self, "Gain", 0.0f, 150.0f, 100.0f));
        parameters.push_back(std::make_shared<kl1::cparameter_integral_v1>(self, "Steps", -2, 8, 1));
        parameters.push_back(std::make_shared<kl1::cparameter_boolean_v1>(self, "Enabled", true));
    }
    std::shared_ptr<kl1::iview_v1> create_view() override
    {
        view = std::make_shared<slider_view>(weak_from_this());
        return view;
    }
    std::int32_t position() const { return undo_current; }
};

class counting_listener : public kl1::iparameter_change_listener_v1 {
public:
    void on_parameter_changed(std::shared_ptr<kl1::iparameter_v1> p, bool from_host) override
    {
        calls.emplace_back(p->get_name(), from_host);
    }
    std::vector<seen_change> calls;
};

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(velora_test::have_display()) << "view tests need an X display (Xvfb)";
        kl1::set_module_handle(GetModuleHandleW(nullptr));
        component->set_host(host);
        view = std::dynamic_pointer_cast<slider_view>(component->create_view());
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override
    {
        if (view)
            view->close();
    }

    static std::shared_ptr<kl1::window> make_window()
    {
        return kl1::window::create(kl1::window::window_class("kl_icon"), {480, 120}, "Velora", nullptr);
    }
    std::shared_ptr<kl1::cparameter_continuous_v1> gain()
    {
        return std::dynamic_pointer_cast<kl1::cparameter_continuous_v1>(component->get_parameter_by_name("Gain"));
    }
    // Drags the slider's handle `steps` times by 2 points to the right.
    void drag(kl1::CFancySlider* slider, int steps)
    {
        velora_test::frame_driver driver(view->frame);
        const CPoint grab = slider->getHandleRect().getCenter();
        driver.down(grab);
        for (int k = 1; k <= steps; ++k) {
            driver.move(CPoint(grab.x + 2.0 * k, grab.y), kLButton);
            if (k == steps / 2)
                editing_midway = view->is_editing();
        }
        driver.up(CPoint(grab.x + 2.0 * steps, grab.y));
    }

    std::shared_ptr<viewed_component> component = std::make_shared<viewed_component>();
    std::shared_ptr<windowed_host> host = std::make_shared<windowed_host>(component);
    std::shared_ptr<slider_view> view;
    bool editing_midway = false;
};

TEST(EditorSize, FollowsTheMonitor)
{
    struct row {
        std::int32_t monitor_w, monitor_h, w, h;
    };
    const row rows[] = {
        {1920, 1080, 1728, 923}, {1280, 1024, 1152, 528}, {3840, 1200, 3456, 1080}, {800, 600, 1024, 528},
        {2560, 1440, 2304, 1231},
        // The width's lower limit, and the step to the proportional height.
        {1137, 900, 1024, 528}, {1138, 900, 1024, 528}, {1422, 800, 1279, 528}, {1423, 800, 1280, 684},
        {0, 0, 1024, 528}, {-5, -5, 1024, 528},
    };
    for (const auto& r : rows) {
        const view_size s = kl1::editor_size_for_monitor(r.monitor_w, r.monitor_h);
        EXPECT_EQ(s.width, r.w) << r.monitor_w << " x " << r.monitor_h;
        EXPECT_EQ(s.height, r.h) << r.monitor_w << " x " << r.monitor_h;
    }
}

TEST_F(ViewTest, GetSizeAsksForTheMonitorOfTheHostsWindow)
{
    velora_test::test_parent parent(300, 200);
    host->parent = parent.handle();
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(parent.handle(), MONITOR_DEFAULTTOPRIMARY), &info));
    const view_size expected = kl1::editor_size_for_monitor(info.rcMonitor.right - info.rcMonitor.left,
                                                            info.rcMonitor.bottom - info.rcMonitor.top);
    const view_size s = view->get_size();
    EXPECT_EQ(host->asked, 1);
    EXPECT_EQ(s.width, expected.width);
    EXPECT_EQ(s.height, expected.height);
    if (GetSystemMetrics(SM_CXSCREEN) == 1920 && GetSystemMetrics(SM_CYSCREEN) == 1080) {
        EXPECT_EQ(s.width, 1728);
        EXPECT_EQ(s.height, 923);
    }

    // Without a component (or a host window) the primary screen counts.
    kl1::cview_v1 orphan{std::weak_ptr<kl1::icomponent_v1>()};
    const view_size primary =
        kl1::editor_size_for_monitor(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(orphan.get_size().width, primary.width);
    EXPECT_EQ(orphan.get_size().height, primary.height);
}

TEST_F(ViewTest, OpeningTwiceIsRefusedAndTheFirstWindowStays)
{
    velora_test::log_capture log;
    const auto first = make_window();
    ASSERT_TRUE(view->open(first));
    EXPECT_TRUE(view->is_open());
    EXPECT_TRUE(log.lines().empty());

    const auto second = make_window();
    EXPECT_FALSE(view->open(second));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Cannot open GUI window."});
    EXPECT_EQ(view->held(), first);
    EXPECT_TRUE(first->is_open());
    EXPECT_TRUE(second->is_open()) << "the refused window is left alone";
    EXPECT_EQ(view->builds, 1);
    EXPECT_TRUE(view->is_open());

    // A closed view refuses no window and a window without its frame parent.
    kl1::cview_v1 other(component);
    EXPECT_FALSE(other.open(nullptr));
    const auto parentless = make_window();
    parentless->frame_parent = nullptr;
    EXPECT_FALSE(other.open(parentless));
    EXPECT_FALSE(other.is_open());
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(parentless->is_open());
}

TEST_F(ViewTest, OpeningBuildsShowsEveryValueAndStartsTheSession)
{
    auto first = make_window();
    ASSERT_TRUE(view->open(first));
    EXPECT_EQ(view->seen, (std::vector<seen_change>{{"Gain", false}, {"Steps", false}, {"Enabled", false}}));
    EXPECT_EQ(view->builds_when_seen, (std::vector<int>{1, 1, 1})) << "the controls exist before they are shown";
    view->seen.clear();
    view->refresh_parameters(true);
    EXPECT_EQ(view->seen, (std::vector<seen_change>{{"Gain", true}, {"Steps", true}, {"Enabled", true}}));

    // An edit in this session, then a change while closed, then a new session.
    drag(view->gain, 10);
    const float dragged = gain()->get();
    ASSERT_NE(dragged, 100.0f);
    view->close();
    gain()->set(40.0f, false);
    ASSERT_TRUE(view->open(make_window()));
    component->undo();
    EXPECT_EQ(gain()->get(), 40.0f) << "the undo history starts empty";
    gain()->set(70.0f, false);
    component->restore_saved_state();
    EXPECT_EQ(gain()->get(), 40.0f) << "the saved state is the one at opening";
}

TEST_F(ViewTest, ListenersHearOfEveryChangeOnceAndOnlyWhileOpen)
{
    counting_listener a, b;
    view->add_parameter_listener(&a);
    gain()->set(5.0f, false);
    EXPECT_TRUE(a.calls.empty()) << "closed";

    ASSERT_TRUE(view->open(make_window()));
    a.calls.clear();
    view->add_parameter_listener(&a);
    view->add_parameter_listener(&b);
    gain()->set(10.0f, false);
    gain()->set(20.0f, true);
    EXPECT_EQ(a.calls, (std::vector<seen_change>{{"Gain", false}, {"Gain", true}}));
    EXPECT_EQ(b.calls, a.calls);

    view->remove_parameter_listener(&b);
    view->remove_parameter_listener(&b);
    gain()->set(30.0f, false);
    EXPECT_EQ(a.calls.size(), 3u);
    EXPECT_EQ(b.calls.size(), 2u);

    // Closing forgets the listeners; a new session tells none of them.
    view->close();
    gain()->set(40.0f, false);
    ASSERT_TRUE(view->open(make_window()));
    gain()->set(50.0f, false);
    EXPECT_EQ(a.calls.size(), 3u);
}

TEST_F(ViewTest, ADragOfFiftyValueChangesIsOneUndoStep)
{
    ASSERT_TRUE(view->open(make_window()));
    ASSERT_EQ(component->position(), 0);
    view->changes = 0;
    drag(view->gain, 50);
    EXPECT_EQ(view->changes, 50);
    EXPECT_TRUE(editing_midway);
    EXPECT_FALSE(view->is_editing());
    const float dragged = gain()->get();
    EXPECT_GT(dragged, 100.0f);
    EXPECT_EQ(component->position(), 1);

    component->undo();
    EXPECT_EQ(gain()->get(), 100.0f);
    component->undo();
    EXPECT_EQ(gain()->get(), 100.0f) << "one step only";
    EXPECT_EQ(component->position(), 0);
    component->redo();
    EXPECT_EQ(gain()->get(), dragged);

    // A control that edits no parameter makes no step.
    view->changes = 0;
    drag(view->untagged, 20);
    EXPECT_EQ(view->changes, 20);
    EXPECT_EQ(component->position(), 1);
    EXPECT_FALSE(view->is_editing());
    EXPECT_EQ(gain()->get(), dragged);
}

TEST_F(ViewTest, IdleDispatchesOnlyOnTheWindowsOwnThread)
{
    EXPECT_FALSE(view->idle()) << "no window";
    const auto w = make_window();
    ASSERT_TRUE(view->open(w));
    velora_test::frame_driver(view->frame).pump();
    const UINT probe = WM_APP + 7;
    ASSERT_TRUE(PostMessageA(w->handle, probe, 1, 2));

    bool other_thread = true;
    std::thread([&] { other_thread = view->idle(); }).join();
    EXPECT_FALSE(other_thread);
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, w->handle, probe, probe, PM_NOREMOVE)) << "still waiting";

    EXPECT_TRUE(view->idle());
    EXPECT_FALSE(PeekMessageA(&msg, w->handle, probe, probe, PM_NOREMOVE)) << "dispatched";
}

TEST_F(ViewTest, CloseDestroysTheWindowAndKeepsItsRecord)
{
    const auto w = make_window();
    ASSERT_TRUE(view->open(w));
    void* found = nullptr;
    EXPECT_TRUE(view->query_interface("cview_v1", &found));
    EXPECT_EQ(found, static_cast<kl1::cview_v1*>(view.get()));
    EXPECT_FALSE(view->query_interface("ccomponent_v1", &found));
    EXPECT_EQ(found, nullptr);

    const HWND handle = w->handle;
    view->close();
    EXPECT_FALSE(view->is_open());
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(w->handle, nullptr);
    EXPECT_EQ(view->held(), w);
    view->close();   // nothing left to destroy

    // A window the user closed makes the view closed; closing it is harmless.
    ASSERT_TRUE(view->open(make_window()));
    DestroyWindow(view->held()->handle);
    EXPECT_FALSE(view->is_open());
    view->close();

    // A view that is dropped destroys its window; one never opened touches none.
    const auto dropped = make_window();
    const HWND dropped_handle = dropped->handle;
    auto other = std::make_shared<kl1::cview_v1>(component);
    ASSERT_TRUE(other->open(dropped));
    other.reset();
    EXPECT_FALSE(IsWindow(dropped_handle));
    const auto untouched = make_window();
    std::make_shared<kl1::cview_v1>(component).reset();
    EXPECT_TRUE(untouched->is_open());
}

} // namespace
