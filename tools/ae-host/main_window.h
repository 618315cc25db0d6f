// The host application's main window: visible, made on a thread of its own
// that pumps its messages for as long as the host lives, so that windows the
// effect opens over it (from whatever thread) are never held up by it.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace ae_host {

class main_window_thread {
public:
    main_window_thread() = default;
    ~main_window_thread();
    main_window_thread(const main_window_thread&) = delete;
    main_window_thread& operator=(const main_window_thread&) = delete;

    // The window (an HWND), made when first asked for; null when no window
    // can be made (no display).
    void* handle();
    // Runs f on the window's thread and waits for it (starting the thread
    // when needed); runs f on the calling thread when there is no window.
    void run(const std::function<void()>& f);
    void stop();

private:
    void start();
    void loop();

    std::mutex mutex_;
    std::condition_variable ready_;
    std::thread thread_;
    bool started_ = false;
    bool up_ = false;
    void* window_ = nullptr;
    unsigned long thread_id_ = 0;
};

} // namespace ae_host
