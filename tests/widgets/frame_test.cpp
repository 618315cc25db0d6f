#include <windows.h>
#include <tlhelp32.h>

#include <set>
#include <thread>

#include "support/widget_fixture.h"
#include "widgets/coffscreencontext.h"
#include "widgets/win32/platform.h"

namespace {

using namespace VSTGUI;
using velora_test::widget_fixture;

// Counts its drawing.
class counting_view : public CView {
public:
    explicit counting_view(const CRect& r) : CView(r) {}
    void draw(CDrawContext* context) override
    {
        ++draws;
        context->setFillColor(CColor(200, 30, 30, 255));
        context->drawRect(getViewSize(), kDrawFilled);
        CView::draw(context);
    }
    int draws = 0;
};

class FrameTest : public widget_fixture {};

// The ids of this process's threads.
std::set<DWORD> own_threads()
{
    std::set<DWORD> ids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            ids.insert(entry.th32ThreadID);
    CloseHandle(snapshot);
    return ids;
}

// What a frame and an offscreen context drew with goes when the last of them
// goes. Kept to the process's end (or to the unloading of the plug-in file),
// Wine's Direct3D device behind Direct2D and its thread are torn down while
// the process exits, and the heap is found corrupted then.
TEST_F(FrameTest, NothingThatDrawsOutlivesTheLastFrame)
{
    const std::set<DWORD> before = own_threads();
    open_frame(100, 50);
    frame->addView(new counting_view(CRect(10, 10, 20, 20)));
    driver->pump();
    {
        auto offscreen = COffscreenContext::create(frame, 40, 20);
        ASSERT_TRUE(offscreen);
        offscreen->beginDraw();
        offscreen->setFillColor(CColor(1, 2, 3, 255));
        offscreen->drawRect(CRect(0, 0, 40, 20), kDrawFilled);
        offscreen->endDraw();
        ASSERT_NE(offscreen->getBitmap(), nullptr);
    }
    EXPECT_TRUE(win32::d2d_use::held());
    driver.reset();
    frame->close();
    frame = nullptr;
    EXPECT_FALSE(win32::d2d_use::held());
    EXPECT_EQ(own_threads(), before) << "a thread that the drawing started still runs";
}

TEST_F(FrameTest, InvalidatedViewsAreDrawnAtTheIdleStepOnly)
{
    open_frame(200, 100);
    auto* view = new counting_view(CRect(10, 10, 60, 40));
    frame->addView(view);
    driver->pump();
    const int first = view->draws;
    EXPECT_GE(first, 1);

    view->invalid();
    view->setDirty(true);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) > 0)
        DispatchMessageW(&msg);
    EXPECT_EQ(view->draws, first) << "drawn before the idle step";
    frame->idle();
    EXPECT_EQ(view->draws, first + 1);
    frame->idle();
    EXPECT_EQ(view->draws, first + 1) << "nothing new to draw";
}

TEST_F(FrameTest, RendersItsViewsAtTheZoom)
{
    open_frame(100, 50, 2);
    frame->addView(new counting_view(CRect(10, 10, 20, 20)));
    const auto picture = driver->render();
    ASSERT_EQ(picture.width, 200);
    ASSERT_EQ(picture.height, 100);
    EXPECT_EQ(picture.pixel(5, 5), CColor(47, 47, 47, 255));
    EXPECT_EQ(picture.pixel(20, 20), CColor(200, 30, 30, 255));
    EXPECT_EQ(picture.pixel(39, 39), CColor(200, 30, 30, 255));
    EXPECT_EQ(picture.pixel(40, 40), CColor(47, 47, 47, 255));
}

TEST_F(FrameTest, TheWindowShowsWhatTheFrameDraws)
{
    open_frame(100, 50, 2);
    frame->addView(new counting_view(CRect(10, 10, 20, 20)));
    driver->pump();
    HDC dc = GetDC(driver->window());
    const COLORREF inside = GetPixel(dc, 30, 30), outside = GetPixel(dc, 5, 5);
    ReleaseDC(driver->window(), dc);
    EXPECT_EQ(inside, RGB(200, 30, 30));
    EXPECT_EQ(outside, RGB(47, 47, 47));
    RECT client{};
    GetClientRect(driver->window(), &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 100);
}

// Places its views in a column and counts its layouts.
class column : public CAutoLayoutContainerView {
public:
    explicit column(const CRect& r) : CAutoLayoutContainerView(r) {}
    void layoutViews() override
    {
        ++layouts;
        CCoord y = 0;
        for (uint32 i = 0; i < getNbViews(); ++i) {
            CRect r = getView(i)->getViewSize();
            r.moveTo(0, y);
            getView(i)->setViewSize(r);
            y = r.bottom;
        }
    }
    int layouts = 0;
};

TEST_F(FrameTest, AutoLayoutContainersPlaceTheirViewsWhenAttachedAndResized)
{
    open_frame(300, 200);
    auto* row = new CAutoLayoutContainerView(CRect(0, 0, 300, 40));
    row->addView(new CView(CRect(50, 0, 80, 10)));
    row->addView(new CView(CRect(0, 0, 20, 20)));
    frame->addView(row);
    EXPECT_EQ(row->getView(0)->getViewSize(), CRect(0, 15, 30, 25));
    EXPECT_EQ(row->getView(1)->getViewSize(), CRect(34, 10, 54, 30));

    auto* col = new column(CRect(0, 50, 100, 200));
    col->addView(new CView(CRect(0, 0, 10, 10)));
    frame->addView(col);
    EXPECT_EQ(col->layouts, 1);
    col->addView(new CView(CRect(0, 0, 10, 30)));
    EXPECT_EQ(col->layouts, 2);
    EXPECT_EQ(col->getView(1)->getViewSize().top, 10);
    col->setViewSize(CRect(0, 50, 120, 200));
    EXPECT_EQ(col->layouts, 3);
    col->setViewSize(CRect(0, 50, 120, 200));
    EXPECT_EQ(col->layouts, 3) << "the same size needs no layout";
}

TEST_F(FrameTest, ClosingTheParentWindowLeavesTheFrameClosed)
{
    open_frame(100, 50);
    EXPECT_TRUE(frame->isOpen());
    DestroyWindow(parent->handle());
    EXPECT_FALSE(frame->isOpen());
    frame->idle();   // nothing to draw into, nothing breaks
}

// Keys reach the keyboard hooks before the focus view.
class key_hook : public IKeyboardHook {
public:
    int32 onKeyDown(const VstKeyCode& code, CFrame*) override
    {
        seen.push_back(code);
        return code.character == '+' && (code.modifier & MODIFIER_CONTROL) ? 1 : -1;
    }
    int32 onKeyUp(const VstKeyCode&, CFrame*) override { return -1; }
    std::vector<VstKeyCode> seen;
};

class key_view : public CView {
public:
    key_view() : CView(CRect(0, 0, 10, 10)) {}
    int32 onKeyDown(VstKeyCode& code) override
    {
        keys.push_back(code.character);
        return 1;
    }
    std::vector<int> keys;
};

TEST_F(FrameTest, KeyboardHooksSeeKeysFirst)
{
    open_frame(100, 50);
    key_hook hook;
    auto* focus = new key_view;
    frame->addView(focus);
    frame->setFocusView(focus);
    frame->registerKeyboardHook(&hook);
    driver->key(VK_ADD, kControl);       // taken by the hook
    driver->key(VK_OEM_MINUS, kControl);  // passed on
    driver->key('0', kControl | kAlt);
    ASSERT_EQ(hook.seen.size(), 3u);
    EXPECT_EQ(hook.seen[0].character, '+');
    EXPECT_EQ(hook.seen[0].modifier, MODIFIER_CONTROL);
    EXPECT_EQ(hook.seen[2].character, '0');
    EXPECT_EQ(hook.seen[2].modifier, MODIFIER_CONTROL | MODIFIER_ALTERNATE);
    EXPECT_EQ(focus->keys, (std::vector<int>{'-', '0'}));
    frame->unregisterKeyboardHook(&hook);
    driver->key(VK_ADD, kControl);
    EXPECT_EQ(hook.seen.size(), 3u);
}

TEST_F(FrameTest, TimersTickWhileTheThreadPumpsAndStopWhenStopped)
{
    int ticks = 0;
    auto timer = owned(new CVSTGUITimer([&](CVSTGUITimer*) { ++ticks; }, 10, true));
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 3000 && ticks < 3) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) > 0)
            DispatchMessageW(&msg);
        Sleep(5);
    }
    EXPECT_GE(ticks, 3);
    timer->stop();
    const int stopped = ticks;
    const DWORD again = GetTickCount();
    while (GetTickCount() - again < 60) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) > 0)
            DispatchMessageW(&msg);
        Sleep(5);
    }
    EXPECT_EQ(ticks, stopped);
}

class notified : public CBaseObject {
public:
    CMessageResult notify(CBaseObject* sender, IdStringPtr message) override
    {
        if (message == CVSTGUITimer::kMsgTimer)
            senders.push_back(sender);
        return kMessageNotified;
    }
    std::vector<CBaseObject*> senders;
};

TEST_F(FrameTest, ATimerNotifiesItsTarget)
{
    notified target;
    auto timer = owned(new CVSTGUITimer(&target, 10, true));
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 3000 && target.senders.empty()) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) > 0)
            DispatchMessageW(&msg);
        Sleep(5);
    }
    ASSERT_FALSE(target.senders.empty());
    EXPECT_EQ(target.senders[0], timer.get());
}

TEST_F(FrameTest, ATooltipAppearsAfterTheDelay)
{
    open_frame(200, 100);
    frame->enableTooltips(true, 50);
    auto* view = new counting_view(CRect(10, 10, 60, 40));
    view->setTooltipText("Loads a LUT.");
    frame->addView(view);
    driver->move(CPoint(20, 20));
    const auto our_tooltip = [] {
        HWND found = nullptr;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND w, LPARAM p) -> BOOL {
                wchar_t cls[64] = {};
                GetClassNameW(w, cls, 64);
                if (std::wstring(cls) == L"tooltips_class32" && IsWindowVisible(w)) {
                    *reinterpret_cast<HWND*>(p) = w;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    };
    for (int i = 0; i < 100 && !our_tooltip(); ++i)
        driver->pump_for(20);
    HWND tip = our_tooltip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(velora_test::window_text(tip), L"Loads a LUT.");
    driver->move(CPoint(150, 80));
    EXPECT_FALSE(IsWindowVisible(tip));
}

} // namespace
