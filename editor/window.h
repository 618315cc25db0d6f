// The editor's top-level window: a captioned pop-up with a close box, sized
// for a client area and centred on the monitor of the host's window. It has
// no window procedure of its own, so the close box and Alt+F4 destroy it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/framework/iview.h"

namespace kl1 {

struct window {
    // The process-wide class of this plug-in file, registered by the first
    // window_class call and unregistered when the file unloads.
    class register_class {
    public:
        explicit register_class(std::string icon_name);
        ~register_class();
        register_class(const register_class&) = delete;
        register_class& operator=(const register_class&) = delete;
        const std::string& name() const;
    };

    static register_class& window_class(std::string icon_name);
    // "kl_window" followed by the module handle as 16 upper-case hex digits.
    static std::string class_name();

    static std::shared_ptr<window> create(const register_class& registration, view_size client_size,
                                          const std::string& title, HWND parent);

    ~window();
    window(const window&) = delete;
    window& operator=(const window&) = delete;

    void destroy();
    bool is_open() const;
    bool is_modal() const { return modal != nullptr; }
    void begin_modal() {}
    void end_modal() { modal = nullptr; }
    // Dispatches every pending message of the creating thread; false at once
    // on any other thread.
    bool pump_messages();

    HWND handle = nullptr;
    HWND frame_parent = nullptr;
    void* modal = nullptr;
    std::uint32_t creating_thread = 0xffffffffu;

private:
    window() = default;
};

// The end of a modal editor, however its loop ended: the window leaves its
// modal state and the view closes (which switches "Global Bypass" off). An
// exception from the close is logged, not thrown: this runs as the adapters'
// loops unwind.
void end_modal_editor(window& win, iview_v1& view);

} // namespace kl1
