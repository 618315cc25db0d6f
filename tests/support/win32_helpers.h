// Test helpers for real Windows UI under Wine: find the dialog boxes that the
// code under test opens, read them and answer them from another thread.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace velora_test {

std::wstring window_text(HWND window);
std::wstring item_text(HWND dialog, int item);

// The first visible top-level window of a process (0: this one) that match
// accepts (given the window and its class name), or null.
HWND find_own_window(const std::function<bool(HWND, const std::wstring&)>& match, DWORD process = 0);

// Top-level dialog box (#32770) of this process that is visible, or null.
HWND find_dialog_box();

// Waits on a thread of its own for the next dialog box of this process and
// hands it to `act` (which may read and answer it). Joins on destruction.
class dialog_answerer {
public:
    explicit dialog_answerer(std::function<void(HWND)> act, DWORD timeout_ms = 20000);
    ~dialog_answerer();
    bool seen() const { return seen_; }

private:
    std::thread thread_;
    bool seen_ = false;
};

// Presses a button of a dialog box (the box closes with that button's id).
void press_dialog_button(HWND dialog, int id);

// Answers the dialog boxes that come up one after the other, in order, on a
// thread of its own; each step waits for the previous box to close. For
// linger_ms after the last step it goes on watching: a box nobody expected
// is answered with its second button (so that the test cannot hang) and
// counted too.
class dialog_sequence {
public:
    explicit dialog_sequence(std::vector<std::function<void(HWND)>> steps, DWORD timeout_ms = 20000,
                             DWORD linger_ms = 0);
    ~dialog_sequence();
    int answered() const { return answered_; }
    int unexpected() const { return unexpected_; }

private:
    std::thread thread_;
    std::atomic<int> answered_{0};
    std::atomic<int> unexpected_{0};
};

// The texts of a message box: its caption and its message.
std::wstring box_message(HWND box);
// Types a path into a file dialog and confirms it (cancels when the
// dialog does not close, so that a failing test cannot hang).
void choose_file(HWND dialog, const std::wstring& path, int filter_index = -1);
// Presses a message box's first button (OK, or Yes with relabelled buttons)
// or its second one.
void press_first(HWND box);
void press_second(HWND box);

// True when an X display is there (windows can be created).
bool have_display();

} // namespace velora_test
