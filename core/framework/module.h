// The plug-in file's module handle (an HMODULE), through which the editor
// window class and the widget layer find the file's resources. Each adapter
// records it at its first chance (DllMain, global set-up, prepare).
#pragma once

namespace kl1 {

void set_module_handle(void* module);
void* get_module_handle();

} // namespace kl1
