// Drives a widget frame without a person: sends mouse and key messages to
// the frame's window as the system would, runs the frame's idle step, and
// renders the frame into an offscreen bitmap to inspect or save as PNG.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "widgets/cframe.h"

namespace velora_test {

// A plain visible top-level window to hold frames.
class test_parent {
public:
    test_parent(int width, int height);
    ~test_parent();
    HWND handle() const { return hwnd_; }

private:
    HWND hwnd_ = nullptr;
};

// Pixels of a rendering, straight (not premultiplied) RGBA.
struct capture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    VSTGUI::CColor pixel(int x, int y) const;
    bool save_png(const std::string& path) const;
    bool empty() const { return rgba.empty(); }
};

// Reads a bitmap's pixels (empty when it has none).
capture read_bitmap(VSTGUI::CBitmap* bitmap);

enum class mouse { left, right, middle };

class frame_driver {
public:
    explicit frame_driver(VSTGUI::CFrame* frame) : frame_(frame) {}

    // Points are in frame coordinates; modifiers are VSTGUI::kShift,
    // kControl and kAlt.
    void down(VSTGUI::CPoint where, mouse button = mouse::left, int modifiers = 0);
    void up(VSTGUI::CPoint where, mouse button = mouse::left, int modifiers = 0);
    void move(VSTGUI::CPoint where, int buttons_held = 0, int modifiers = 0);
    void click(VSTGUI::CPoint where, mouse button = mouse::left, int modifiers = 0);
    void wheel(VSTGUI::CPoint where, float notches, int modifiers = 0);
    void key(WPARAM virtual_key, int modifiers = 0);

    // Dispatches what is pending for the thread, then runs the idle step.
    void pump();
    // Pumps for a while (timers, posted messages).
    void pump_for(DWORD milliseconds);

    // The whole frame drawn offscreen at its zoom.
    capture render() const;

    HWND window() const { return static_cast<HWND>(frame_->getSystemWindow()); }

private:
    LPARAM at(VSTGUI::CPoint p) const;
    void send_with_keys(UINT message, WPARAM wp, LPARAM lp, int modifiers);

    VSTGUI::CFrame* frame_;
};

} // namespace velora_test
