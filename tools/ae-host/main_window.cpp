#include "tools/ae-host/main_window.h"

#include <windows.h>

namespace ae_host {

namespace {

constexpr UINT run_message = WM_APP + 1;

struct job {
    const std::function<void()>* f;
    HANDLE done;
};

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_CLOSE)
        return 0;   // the host's window closes with the host, not at the user's click
    return DefWindowProcW(window, message, w, l);
}

} // namespace

main_window_thread::~main_window_thread() { stop(); }

void main_window_thread::start()
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (started_)
        return;
    started_ = true;
    thread_ = std::thread([this] { loop(); });
    ready_.wait(lock, [this] { return up_; });
}

void main_window_thread::loop()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = window_procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = L"ae_host_main";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"ae-host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 800,
                                  450, nullptr, nullptr, wc.hInstance, nullptr);
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);   // the thread's queue exists before anyone posts to it
    {
        std::lock_guard<std::mutex> lock(mutex_);
        window_ = window;
        thread_id_ = GetCurrentThreadId();
        up_ = true;
    }
    ready_.notify_all();
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.hwnd == nullptr && msg.message == run_message) {
            auto* j = reinterpret_cast<job*>(msg.lParam);
            (*j->f)();
            SetEvent(j->done);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (window != nullptr)
        DestroyWindow(window);
}

void* main_window_thread::handle()
{
    start();
    std::lock_guard<std::mutex> lock(mutex_);
    return window_;
}

void main_window_thread::run(const std::function<void()>& f)
{
    start();
    if (GetCurrentThreadId() == thread_id_) {
        f();
        return;
    }
    job j{&f, CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    if (PostThreadMessageW(thread_id_, run_message, 0, reinterpret_cast<LPARAM>(&j)))
        WaitForSingleObject(j.done, INFINITE);
    else
        f();
    CloseHandle(j.done);
}

void main_window_thread::stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!started_)
            return;
        started_ = false;
    }
    PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
    if (thread_.joinable())
        thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    up_ = false;
    window_ = nullptr;
}

} // namespace ae_host
