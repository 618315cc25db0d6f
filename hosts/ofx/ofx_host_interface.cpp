#include "hosts/ofx/ofx_host_interface.h"

#include <windows.h>

#include "core/framework/icomponent.h"
#include "hosts/common/thread_language.h"
#include "hosts/ofx/ofx_suites.h"

namespace kl1 {

ofx_host_interface::ofx_host_interface(std::weak_ptr<icomponent_v1> component)
    : chost_v1(std::move(component)), reported_kind(host_openfx), reported_version{0, 0, 0, 0},
      reported_name("OFX Host")
{
}

ofx_host_interface::~ofx_host_interface() = default;

std::int32_t ofx_host_interface::get_host_kind() { return reported_kind; }
std::string ofx_host_interface::get_vendor() { return "OFX"; }
std::string ofx_host_interface::get_name() { return reported_name; }
version_info ofx_host_interface::get_version() { return reported_version; }

std::int32_t ofx_host_interface::get_language() { return thread_language(chost_v1::get_language()); }

bool ofx_host_interface::get_parent_window(void** out)
{
    HWND window = FindHostMainWindow();
    if (out != nullptr && window != nullptr) {
        *out = window;
        return true;
    }
    return chost_v1::get_parent_window(out);
}

void ofx_host_interface::on_event(component_event event)
{
    if (event.type == event_parameter_changed)
        if (auto c = component.lock())
            changed_parameters.note(*c, event.id);
    chost_v1::on_event(std::move(event));
}

std::int32_t ofx_host_interface::pop_changed_parameter() { return changed_parameters.pop(); }

namespace {

BOOL CALLBACK EnumHostWindowsProc(HWND window, LPARAM result)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == openfx::host_process_id && IsWindowVisible(window) && GetWindow(window, GW_OWNER) == nullptr) {
        *reinterpret_cast<HWND*>(result) = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

HWND__* FindHostMainWindow()
{
    HWND found = nullptr;
    EnumWindows(EnumHostWindowsProc, reinterpret_cast<LPARAM>(&found));
    if (found == nullptr)
        MessageBoxA(nullptr, "Host main window not found!", "Error", MB_ICONERROR);
    return found;
}

} // namespace kl1
