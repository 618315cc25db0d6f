// The OpenFX host object: the queue of changed parameters, what it answers
// about the host, and the search for the host's main window.
#include <gtest/gtest.h>

#include <windows.h>

#include "core/framework/iparameter.h"
#include "hosts/ofx/ofx_host_interface.h"
#include "hosts/ofx/ofx_suites.h"
#include "support/fake_component.h"
#include "support/fake_parameter.h"
#include "support/win32_helpers.h"

namespace {

struct host_fixture : ::testing::Test {
    std::shared_ptr<velora_test::fake_component> component = std::make_shared<velora_test::fake_component>();
    std::shared_ptr<kl1::ofx_host_interface> host;

    void SetUp() override
    {
        for (int i = 0; i < 9; ++i)
            component->parameters.push_back(std::make_shared<velora_test::fake_parameter>(component, "P" + std::to_string(i)));
        host = std::make_shared<kl1::ofx_host_interface>(component);
    }
    void changed(int index, std::int32_t type = kl1::event_parameter_changed)
    {
        host->on_event(kl1::component_event(type, kl1::id("P" + std::to_string(index))));
    }
};

TEST_F(host_fixture, AnswersAsAnOpenFxHost)
{
    EXPECT_EQ(host->get_host_kind(), 6);
    EXPECT_EQ(host->get_vendor(), "OFX");
    EXPECT_EQ(host->get_name(), "OFX Host");
    const kl1::version_info v = host->get_version();
    EXPECT_EQ(v.major + v.minor + v.third + v.fourth, 0);
    void* out = nullptr;
    EXPECT_TRUE(host->query_interface("chost_v1", &out));
    EXPECT_EQ(out, static_cast<kl1::ihost_v1*>(host.get()));
}

TEST_F(host_fixture, QueuesPluginSideChangesByIndexOnceEachSmallestFirst)
{
    EXPECT_EQ(host->pop_changed_parameter(), -1);
    changed(7);
    changed(2);
    changed(7);
    EXPECT_EQ(host->pop_changed_parameter(), 2);
    EXPECT_EQ(host->pop_changed_parameter(), 7);
    EXPECT_EQ(host->pop_changed_parameter(), -1);
}

TEST_F(host_fixture, HostSideChangesAndUnknownIdsAreNotQueuedButReachTheComponent)
{
    changed(4, kl1::event_parameter_changed_by_host);
    host->on_event(kl1::component_event(kl1::event_parameter_changed, kl1::id("nobody")));
    EXPECT_EQ(host->pop_changed_parameter(), -1);
    ASSERT_EQ(component->events.size(), 2u);
    EXPECT_EQ(component->events[0].type, kl1::event_parameter_changed_by_host);
    EXPECT_EQ(component->events[1].id, kl1::id("nobody").value());
    EXPECT_TRUE(host->is_render_needed());
}

TEST_F(host_fixture, AComponentThatIsGoneGetsNothingQueued)
{
    auto alone = std::make_shared<kl1::ofx_host_interface>(std::weak_ptr<kl1::icomponent_v1>());
    alone->on_event(kl1::component_event(kl1::event_parameter_changed, kl1::id("P1")));
    EXPECT_EQ(alone->pop_changed_parameter(), -1);
}

TEST_F(host_fixture, TheLanguageComesFromTheThreadLocale)
{
    const LCID before = GetThreadLocale();
    struct case_t {
        LANGID lang;
        std::int32_t expected;
    };
    for (const case_t c : {case_t{MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), 1},
                           case_t{MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN_SWISS), 1},
                           case_t{MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), 0},
                           case_t{MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH), 0}}) {
        ASSERT_TRUE(SetThreadLocale(MAKELCID(c.lang, SORT_DEFAULT)));
        EXPECT_EQ(host->get_language(), c.expected) << std::hex << c.lang;
    }
    SetThreadLocale(before);
}

HWND make_window(HWND owner, DWORD style)
{
    static const wchar_t* cls = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"velora_test_host_window";
        RegisterClassW(&wc);
        return L"velora_test_host_window";
    }();
    return CreateWindowExW(0, cls, L"host", style, 10, 10, 200, 100, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
}

TEST_F(host_fixture, TheMainWindowIsTheFirstVisibleUnownedTopLevelWindowOfTheProcess)
{
    if (!velora_test::have_display())
        GTEST_SKIP() << "needs a display";
    kl1::openfx::host_process_id = GetCurrentProcessId();
    HWND hidden = make_window(nullptr, WS_OVERLAPPEDWINDOW);
    HWND main = make_window(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND tool = make_window(main, WS_POPUP | WS_VISIBLE);
    ASSERT_TRUE(main && tool && hidden);
    SetWindowPos(tool, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    EXPECT_EQ(kl1::FindHostMainWindow(), main);
    void* out = nullptr;
    EXPECT_TRUE(host->get_parent_window(&out));
    EXPECT_EQ(out, static_cast<void*>(main));
    EXPECT_FALSE(host->get_parent_window(nullptr)) << "nowhere to store it";

    DestroyWindow(tool);
    DestroyWindow(main);
    DestroyWindow(hidden);
}

TEST_F(host_fixture, WithoutAMainWindowItSaysSoAndAnswersNone)
{
    if (!velora_test::have_display())
        GTEST_SKIP() << "needs a display";
    kl1::openfx::host_process_id = GetCurrentProcessId();
    std::wstring text, caption;
    velora_test::dialog_answerer answer([&](HWND box) {
        caption = velora_test::window_text(box);
        text = velora_test::item_text(box, 0xFFFF);
        velora_test::press_dialog_button(box, IDOK);
    });
    void* out = reinterpret_cast<void*>(0x1234);
    EXPECT_FALSE(host->get_parent_window(&out));
    EXPECT_EQ(out, reinterpret_cast<void*>(0x1234)) << "left untouched";
    EXPECT_EQ(caption, L"Error");
    EXPECT_EQ(text, L"Host main window not found!");
}

} // namespace
