// Entry function of Velora.ofx: remembers the host process and the module.
#include <windows.h>

#include "core/framework/module.h"
#include "hosts/ofx/ofx_suites.h"

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        kl1::openfx::host_process_id = GetCurrentProcessId();
        kl1::set_module_handle(module);
    }
    return TRUE;
}
