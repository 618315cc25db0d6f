// Entry function of Velora.ofx: remembers the host process and the module.
#include <windows.h>

#include <cstdint>

#include "core/module.h"

namespace kl1::ofx {
std::uint32_t host_process_id = 0;
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        kl1::ofx::host_process_id = GetCurrentProcessId();
        kl1::set_module_handle(module);
    }
    return TRUE;
}
