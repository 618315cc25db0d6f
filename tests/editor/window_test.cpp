#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <thread>

#include "core/framework/module.h"
#include "editor/window.h"
#include "widgets/cframe.h"
#include "support/win32_helpers.h"

namespace {

using kl1::window;

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(velora_test::have_display()) << "window tests need an X display (Xvfb)";
        kl1::set_module_handle(GetModuleHandleW(nullptr));
    }
    std::shared_ptr<window> make(int w, int h, HWND parent = nullptr)
    {
        return window::create(window::window_class("kl_icon"), {w, h}, "Korvane Labs - Velora", parent);
    }
};

RECT outer(HWND w)
{
    RECT r{};
    GetWindowRect(w, &r);
    return r;
}

TEST_F(WindowTest, ItsClassIsNamedAfterTheModuleAndCarriesTheIcon)
{
    auto w = make(640, 480);
    ASSERT_TRUE(w->is_open());
    char name[64] = {};
    GetClassNameA(w->handle, name, sizeof name);
    char expected[64];
    std::snprintf(expected, sizeof expected, "kl_window%016llX",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(GetModuleHandleW(nullptr))));
    EXPECT_STREQ(name, expected);
    EXPECT_TRUE(std::regex_match(name, std::regex("kl_window[0-9A-F]{16}")));
    EXPECT_NE(GetClassLongPtrA(w->handle, GCLP_HICON), 0);
    // A second registration with another icon keeps the first.
    EXPECT_EQ(&window::window_class("other"), &window::window_class("kl_icon"));
    char title[64] = {};
    GetWindowTextA(w->handle, title, sizeof title);
    EXPECT_STREQ(title, "Korvane Labs - Velora");
    EXPECT_EQ(w->frame_parent, w->handle);
    EXPECT_EQ(w->creating_thread, GetCurrentThreadId());
    EXPECT_FALSE(w->is_modal());
    const LONG style = GetWindowLongA(w->handle, GWL_STYLE);
    EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_SYSMENU), WS_POPUP | WS_CAPTION | WS_SYSMENU);
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
}

TEST_F(WindowTest, TheClientAreaHasTheAskedSizeAndTheWindowIsCentred)
{
    const int screen_w = GetSystemMetrics(SM_CXSCREEN), screen_h = GetSystemMetrics(SM_CYSCREEN);
    HWND parent = CreateWindowExW(0, L"STATIC", L"host", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr,
                                  nullptr, nullptr);
    for (const auto& [cw, ch] : {std::pair{1024, 768}, {1728, 923}, {301, 200}, {1024, 528}}) {
        for (HWND owner : {HWND(nullptr), parent}) {
            auto w = make(cw, ch, owner);
            RECT client{};
            GetClientRect(w->handle, &client);
            EXPECT_EQ(client.right, cw);
            EXPECT_EQ(client.bottom, ch);
            const RECT r = outer(w->handle);
            const int ow = r.right - r.left, oh = r.bottom - r.top;
            EXPECT_GT(ow, cw);
            EXPECT_GT(oh, ch);
            // One monitor here: the parent's is the primary one. Odd
            // differences put the extra pixel on the right and below.
            EXPECT_EQ(r.left, (screen_w - ow) / 2) << cw << "x" << ch;
            EXPECT_EQ(r.top, (screen_h - oh) / 2) << cw << "x" << ch;
        }
    }
    DestroyWindow(parent);
}

TEST_F(WindowTest, TheCloseBoxEndsTheWindowAndLaterDestroysDoNothing)
{
    auto w = make(400, 300);
    const HWND h = w->handle;
    PostMessageA(h, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(w->pump_messages());
    EXPECT_FALSE(w->is_open());
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(w->handle, h) << "the stale handle stays";
    w->destroy();
    EXPECT_EQ(w->handle, h);
}

TEST_F(WindowTest, DestroyEndsTheWindowOnce)
{
    auto w = make(400, 300);
    const HWND h = w->handle;
    w->destroy();
    EXPECT_EQ(w->handle, nullptr);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(w->is_open());
    EXPECT_EQ(w->frame_parent, h);
    w->end_modal();
    EXPECT_FALSE(w->is_modal());
}

TEST_F(WindowTest, PumpMessagesRefusesOtherThreads)
{
    auto w = make(400, 300);
    constexpr UINT probe = WM_APP + 7;
    PostMessageA(w->handle, probe, 0, 0);
    bool other = true;
    std::thread([&] { other = w->pump_messages(); }).join();
    EXPECT_FALSE(other);
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, w->handle, probe, probe, PM_NOREMOVE)) << "nothing was taken";
    EXPECT_TRUE(w->pump_messages());
    EXPECT_FALSE(PeekMessageA(&msg, w->handle, probe, probe, PM_NOREMOVE));
}

TEST_F(WindowTest, AFrameOpensInsideTheWindowAndGoesWithIt)
{
    auto w = make(600, 400);
    VSTGUI::SharedPointer<VSTGUI::CFrame> frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, 300, 200), nullptr);
    frame->setZoom(2);
    ASSERT_TRUE(frame->open(w->frame_parent));
    HWND child = static_cast<HWND>(frame->getSystemWindow());
    EXPECT_EQ(GetParent(child), w->handle);
    RECT r{};
    GetClientRect(child, &r);
    EXPECT_EQ(r.right, 600);
    EXPECT_EQ(r.bottom, 400);
    PostMessageA(w->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
    w->pump_messages();
    EXPECT_FALSE(w->is_open());
    EXPECT_FALSE(frame->isOpen());
    frame->close();
    EXPECT_EQ(frame->getNbReference(), 1);
}

} // namespace
