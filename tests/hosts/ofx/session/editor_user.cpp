#include "editor_user.h"

#include <cstring>
#include <map>
#include <mutex>

#include "core/framework/id.h"
#include "support/win32_helpers.h"
#include "test_view.h"

namespace velora_test {

namespace {

LRESULT ask(HWND w, UINT message, WPARAM wparam = 0, LPARAM lparam = 0)
{
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(w, message, wparam, lparam, SMTO_NORMAL, 10000, &answer))
        return -1;
    return static_cast<LRESULT>(answer);
}

// run_on_window_thread: the window is subclassed once; its own procedure
// gets every other message.
constexpr UINT run_message = WM_APP + 0x3F0;
std::mutex subclass_mutex;
std::map<HWND, WNDPROC> subclassed;

LRESULT CALLBACK runner(HWND w, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == run_message) {
        (*reinterpret_cast<const std::function<void()>*>(lparam))();
        return 1;
    }
    WNDPROC original = nullptr;
    {
        std::lock_guard lock(subclass_mutex);
        original = subclassed[w];
        if (message == WM_NCDESTROY)
            subclassed.erase(w);
    }
    return CallWindowProcA(original, w, message, wparam, lparam);
}

} // namespace

bool run_on_window_thread(HWND window, const std::function<void()>& f)
{
    {
        std::lock_guard lock(subclass_mutex);
        if (!IsWindow(window))
            return false;
        if (subclassed.find(window) == subclassed.end())
            subclassed[window] = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&runner)));
    }
    DWORD_PTR answer = 0;
    return SendMessageTimeoutA(window, run_message, 0, reinterpret_cast<LPARAM>(&f), SMTO_NORMAL, 30000, &answer) != 0
           && answer == 1;
}

editor_step set_parameter(const std::string& name, float value)
{
    return {editor_step::set, kl1::id(name), value, 0};
}
editor_step begin_drag() { return {editor_step::begin_edit}; }
editor_step end_drag() { return {editor_step::end_edit}; }
editor_step wait_for_previews(int n) { return {editor_step::wait_previews, 0, 0.0f, n}; }
editor_step pause_for(int ms) { return {editor_step::pause, 0, 0.0f, ms}; }
editor_step break_view() { return {editor_step::fail}; }

HWND find_editor_window(DWORD process)
{
    return find_own_window([](HWND, const std::wstring& cls) { return cls.rfind(L"kl_window", 0) == 0; }, process);
}

host_main_window::host_main_window()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"velora_test_host_main";
    RegisterClassW(&wc);
    handle_ = CreateWindowExW(0, wc.lpszClassName, L"test host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 400, 300,
                              nullptr, nullptr, wc.hInstance, nullptr);
}

host_main_window::~host_main_window()
{
    if (handle_)
        DestroyWindow(handle_);
}

editor_user::editor_user(std::vector<editor_step> steps, DWORD timeout_ms, DWORD process) : steps_(std::move(steps))
{
    thread_ = std::thread([this, timeout_ms, process] { run(timeout_ms, process); });
}

editor_user::~editor_user() { finish(); }

void editor_user::finish()
{
    finishing_ = true;
    if (thread_.joinable())
        thread_.join();
}

void editor_user::run(DWORD timeout_ms, DWORD process)
{
    const DWORD start = GetTickCount();
    auto in_time = [&] { return GetTickCount() - start < timeout_ms; };
    HWND editor = nullptr;
    while (in_time() && !finishing_ && (editor = find_editor_window(process)) == nullptr)
        Sleep(10);
    if (editor == nullptr)
        return;
    // Without steps any editor is closed as it comes; steps need the test
    // view's window.
    HWND child = nullptr;
    while (!steps_.empty() && in_time() && IsWindow(editor)
           && (child = FindWindowExA(editor, nullptr, test_view_class, nullptr)) == nullptr)
        Sleep(10);
    saw_editor_ = true;
    char text[256] = {};
    GetWindowTextA(editor, text, sizeof text);
    title_ = text;
    owner_ = GetWindow(editor, GW_OWNER);
    RECT r{};
    GetClientRect(editor, &r);
    client_ = {r.right - r.left, r.bottom - r.top};

    for (const editor_step& step : steps_) {
        if (child == nullptr || !in_time())
            break;
        bool done = false;
        switch (step.kind) {
        case editor_step::set: {
            std::uint32_t bits;
            std::memcpy(&bits, &step.value, sizeof bits);
            done = ask(child, view_set_parameter, step.id, static_cast<LPARAM>(bits)) == 1;
            break;
        }
        case editor_step::begin_edit: done = ask(child, view_begin_edit) == 1; break;
        case editor_step::end_edit: done = ask(child, view_end_edit) == 1; break;
        case editor_step::wait_previews:
            while (in_time() && IsWindow(child) && !done) {
                done = ask(child, view_preview_count) >= step.count;
                if (!done)
                    Sleep(5);
            }
            break;
        case editor_step::fail:
            // The editor ends by its failure, not by a close from us.
            done = ask(child, view_break) == 1;
            while (done && in_time() && IsWindow(editor))
                Sleep(5);
            break;
        case editor_step::pause:
            Sleep(static_cast<DWORD>(step.count));
            done = true;
            break;
        }
        if (!done)
            break;
        ++steps_done_;
    }
    if (child != nullptr) {
        const auto size = static_cast<std::int64_t>(ask(child, view_preview_size));
        if (size > 0)
            preview_ = {static_cast<LONG>(size >> 32), static_cast<LONG>(size & 0xFFFFFFFF)};
    }
    PostMessageA(editor, WM_CLOSE, 0, 0);
}

} // namespace velora_test
