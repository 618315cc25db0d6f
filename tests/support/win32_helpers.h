// Test helpers for real Windows UI under Wine: find the dialog boxes that the
// code under test opens, read them and answer them from another thread.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <thread>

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

// True when an X display is there (windows can be created).
bool have_display();

} // namespace velora_test
