#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "core/framework/cutils_win32.h"

namespace {

// The scale comes from the screen's resolution, which Wine takes from the
// LogPixels setting when a process starts. So the test sets it and asks a
// fresh process (ui_scale_probe.exe, which exits with the scale x 100).

DWORD read_log_pixels(bool* present)
{
    DWORD value = 0, size = sizeof(value), type = 0;
    *present = RegGetValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop", "LogPixels", RRF_RT_REG_DWORD, &type,
                            &value, &size) == ERROR_SUCCESS;
    return value;
}

void write_log_pixels(bool present, DWORD value)
{
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                    nullptr);
    if (present)
        RegSetValueExA(key, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    else
        RegDeleteValueA(key, "LogPixels");
    RegCloseKey(key);
}

int scale_in_child(DWORD dpi)
{
    bool had = false;
    const DWORD before = read_log_pixels(&had);
    write_log_pixels(true, dpi);
    std::string command = "\"" VELORA_UI_SCALE_PROBE "\"";
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    DWORD code = 0;
    if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        WaitForSingleObject(pi.hProcess, 60000);
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    write_log_pixels(had, before);
    return static_cast<int>(code);
}

TEST(UiScale, FollowsTheScreenResolutionInDpiAwareProcesses)
{
    EXPECT_EQ(scale_in_child(144), 150);
    EXPECT_EQ(scale_in_child(240), 250);
    EXPECT_EQ(scale_in_child(96), 100);
}

} // namespace
