// Plays the user of a test view's editor from a thread of its own: waits
// for the editor window of this process, makes the changes it was given
// through the view's messages and closes the window with WM_CLOSE, as the
// close box does. Without steps it closes any editor, whatever its view. Whatever happens, it closes the window before it gives up,
// so a render that runs the editor always comes back.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace velora_test {

struct editor_step {
    enum kind_t { set, begin_edit, end_edit, wait_previews, pause, fail } kind;
    std::uint32_t id = 0;
    float value = 0.0f;
    int count = 0;
};

editor_step set_parameter(const std::string& name, float value);
editor_step begin_drag();
editor_step end_drag();
// Waits until the view has received at least n previews in all.
editor_step wait_for_previews(int n);
// Does nothing for a while (the editor goes on turning its loop).
editor_step pause_for(int ms);
// Makes the view throw at its next idle step and waits until that has ended
// the editor.
editor_step break_view();

// A visible top-level window of the editor class ("kl_window…") of a
// process (0: this one), or null.
HWND find_editor_window(DWORD process = 0);

// A host application's main window, visible: the editor opens over it.
class host_main_window {
public:
    host_main_window();
    ~host_main_window();
    host_main_window(const host_main_window&) = delete;
    host_main_window& operator=(const host_main_window&) = delete;
    HWND handle() const { return handle_; }

private:
    HWND handle_ = nullptr;
};

// Runs f on the thread that owns the window, while that thread pumps its
// messages (the modal loop's idle step does), and waits for it: a test
// reaches into an editor's objects without racing the editor's thread.
// False when the window's thread did not run it.
bool run_on_window_thread(HWND window, const std::function<void()>& f);

class editor_user {
public:
    // The editor of another process (a host program the test started) when
    // process is not 0.
    explicit editor_user(std::vector<editor_step> steps, DWORD timeout_ms = 60000, DWORD process = 0);
    ~editor_user();
    editor_user(const editor_user&) = delete;
    editor_user& operator=(const editor_user&) = delete;

    // Stops waiting for an editor that has not come (call it once the render
    // that would run it returned) and joins the thread; then the results
    // below are final.
    void finish();
    bool saw_editor() const { return saw_editor_; }
    // Every step ran (each wait was met in time).
    bool all_steps_done() const { return steps_done_ == steps_.size(); }
    // The title of the editor window.
    std::string title() const { return title_; }
    // The editor window's owner and the size of its client area.
    HWND owner() const { return owner_; }
    SIZE client_size() const { return client_; }
    // The size of the last preview the view had received when the steps
    // were done; 0 x 0 without one.
    SIZE preview_size() const { return preview_; }

private:
    void run(DWORD timeout_ms, DWORD process);

    std::vector<editor_step> steps_;
    std::thread thread_;
    std::atomic<bool> saw_editor_{false};
    std::atomic<bool> finishing_{false};
    std::atomic<std::size_t> steps_done_{0};
    std::string title_;
    HWND owner_ = nullptr;
    SIZE client_{0, 0};
    SIZE preview_{0, 0};
};

} // namespace velora_test
