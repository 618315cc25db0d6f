// Entry function of Velora.8bf: remembers the file's own module, which
// Prepare hands to the editor.
#include <windows.h>

#include "hosts/ps/ps_globals.h"

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        kl1::photoshop::file_module = module;
    return TRUE;
}
