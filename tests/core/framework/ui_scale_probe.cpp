// Reports the utilities object's screen scale as its exit code (x 100).
#include <windows.h>

#include "core/framework/cutils_win32.h"

int main()
{
    SetProcessDPIAware();
    kl1::cutils_win32 utils("Korvane Labs", "Velora Plugin - Test");
    return static_cast<int>(utils.get_ui_scale() * 100 + 0.5);
}
