#include "editor/window.h"

#include <cstdint>
#include <cstdio>
#include <exception>

#include "core/framework/log.h"
#include "core/framework/module.h"

namespace kl1 {

namespace {

// A plain integer: registration happens on the editor's thread only.
std::int64_t registrations = 0;
constexpr DWORD window_style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;   // 0x90C80000

HINSTANCE module() { return static_cast<HINSTANCE>(get_module_handle()); }

std::string& registered_name()
{
    static std::string name;
    return name;
}

} // namespace

std::string window::class_name()
{
    char text[32];
    std::snprintf(text, sizeof text, "kl_window%016llX",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(get_module_handle())));
    return text;
}

window::register_class::register_class(std::string icon_name)
{
    if (registrations++ != 0)
        return;
    if (!icon_name.empty())
        icon_name += ".ico";
    registered_name() = class_name();
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = module();
    wc.hIcon = icon_name.empty() ? nullptr : LoadIconA(module(), icon_name.c_str());
    wc.lpszClassName = registered_name().c_str();
    RegisterClassA(&wc);
}

window::register_class::~register_class()
{
    if (--registrations == 0)
        UnregisterClassA(registered_name().c_str(), module());
}

const std::string& window::register_class::name() const { return registered_name(); }

window::register_class& window::window_class(std::string icon_name)
{
    static register_class registration(std::move(icon_name));
    return registration;
}

std::shared_ptr<window> window::create(const register_class& registration, view_size client_size,
                                       const std::string& title, HWND parent)
{
    std::shared_ptr<window> w(new window());
    RECT r{0, 0, client_size.width - 1, client_size.height - 1};
    AdjustWindowRect(&r, window_style, FALSE);
    const int outer_w = r.right - r.left + 1, outer_h = r.bottom - r.top + 1;
    HWND hwnd = CreateWindowExA(0, registration.name().c_str(), title.c_str(), window_style, CW_USEDEFAULT,
                                CW_USEDEFAULT, outer_w, outer_h, parent, nullptr, module(), nullptr);
    int x = (GetSystemMetrics(SM_CXSCREEN) - outer_w) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - outer_h) / 2;
    if (parent) {
        HMONITOR monitor = MonitorFromWindow(parent, MONITOR_DEFAULTTOPRIMARY);
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (monitor && GetMonitorInfoA(monitor, &info)) {
            const RECT& m = info.rcMonitor;
            x = m.left + (m.right - m.left - outer_w) / 2;
            y = m.top + (m.bottom - m.top - outer_h) / 2;
        }
    }
    SetWindowPos(hwnd, HWND_TOP, x, y, outer_w, outer_h, SWP_SHOWWINDOW);
    SetFocus(hwnd);
    ReleaseCapture();
    w->handle = hwnd;
    w->frame_parent = hwnd;
    w->creating_thread = GetCurrentThreadId();
    return w;
}

window::~window() { destroy(); }

void window::destroy()
{
    if (handle && IsWindow(handle)) {
        HWND h = handle;
        handle = nullptr;
        DestroyWindow(h);
    }
}

bool window::is_open() const { return handle && IsWindow(handle) == TRUE; }

bool window::pump_messages()
{
    if (GetCurrentThreadId() != creating_thread)
        return false;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return true;
}

void end_modal_editor(window& win, iview_v1& view)
{
    win.end_modal();
    try {
        view.close();
    } catch (const std::exception& e) {
        log("Exception while closing the editor: {0}", e.what());
    } catch (...) {
        log("Exception while closing the editor.");
    }
}

} // namespace kl1
