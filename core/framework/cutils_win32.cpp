#include "core/framework/cutils_win32.h"

#include <shellapi.h>

#include <atomic>
#include <cmath>
#include <cwchar>
#include <mutex>

#include "core/framework/log.h"
#include "core/framework/strings.h"
#include "core/framework/version.h"

namespace kl1 {

namespace {

// Labels that the hook puts on the two buttons of the box being shown.
std::wstring& hook_label(int which)
{
    static std::wstring labels[2];
    return labels[which];
}

HHOOK& hook_handle()
{
    static HHOOK handle = nullptr;
    return handle;
}

void shell_open(const wchar_t* url)
{
    ShellExecuteW(nullptr, L"open", url, nullptr, nullptr, SW_SHOWNORMAL);
}

std::atomic<cutils_win32::url_opener> current_opener{&shell_open};

// Exactly-sized UTF-16 copy; false when the converter disagrees with itself.
bool to_wide_exact(const std::string& s, std::wstring& out)
{
    out.clear();
    if (s.empty() || s.size() > 0x7fffffff)
        return false;
    const int n = static_cast<int>(s.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, s.data(), n, nullptr, 0);
    if (length <= 0)
        return false;
    out.assign(static_cast<std::size_t>(length), L'\0');
    return MultiByteToWideChar(CP_UTF8, 0, s.data(), n, out.data(), length) == length;
}

// Converts into a buffer of `capacity` wide characters (terminator
// included); false when the text does not fit or cannot be converted.
bool to_wide_bounded(const std::string& s, wchar_t* buffer, int capacity)
{
    if (s.size() >= static_cast<std::size_t>(capacity))
        return false;
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), buffer, capacity - 1);
    if (n <= 0)
        return false;
    buffer[n] = L'\0';
    return true;
}

} // namespace

cutils_win32::cutils_win32(std::string maker, std::string product_line)
{
    const std::string path = "SOFTWARE\\" + maker + "\\" + product_line;
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0,
                        KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE, nullptr, &key, nullptr) == ERROR_SUCCESS)
        product_key = key;
}

cutils_win32::~cutils_win32()
{
    if (product_key)
        RegCloseKey(product_key);
}

void cutils_win32::set_url_opener(url_opener opener) { current_opener.store(opener ? opener : &shell_open); }

bool cutils_win32::set_binary_value(const std::string& name, const std::vector<std::uint8_t>& data)
{
    return reg_set_binary(product_key, name, data);
}

bool cutils_win32::get_binary_value(const std::string& name, std::vector<std::uint8_t>& out)
{
    return reg_get_binary(product_key, name, REG_BINARY, out);
}

bool cutils_win32::reg_get_binary(HKEY key, const std::string& name, DWORD expected_type,
                                  std::vector<std::uint8_t>& out)
{
    out.clear();
    if (name.empty())
        return false;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    if (type != expected_type) {
        log("wrong type or empty value for {}, type={}, size={}.\n", name, type, size);
        return false;
    }
    out.resize(size);
    const LONG rc = RegQueryValueExA(key, name.c_str(), nullptr, nullptr, out.data(), &size);
    if (rc != ERROR_SUCCESS) {
        out.clear();
        log_win32_error("get value data for key " + name, static_cast<DWORD>(rc));
        return false;
    }
    out.resize(size);
    return true;
}

bool cutils_win32::reg_set_binary(HKEY key, const std::string& name, const std::vector<std::uint8_t>& data)
{
    if (name.empty())
        return false;
    const LONG rc = RegSetValueExA(key, name.c_str(), 0, REG_BINARY, data.data(), static_cast<DWORD>(data.size()));
    if (rc != ERROR_SUCCESS) {
        log_win32_error("set bytes key " + name, static_cast<DWORD>(rc));
        return false;
    }
    return true;
}

void cutils_win32::log_win32_error(const std::string& what, DWORD error)
{
    char* text = nullptr;
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, error,
                                   MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<char*>(&text), 0,
                                   nullptr);
    if (n > 0 && text) {
        log("{0} failed: {1}", what, std::string(text, n));
        LocalFree(text);
    } else {
        const DWORD format_error = GetLastError();
        if (text)
            LocalFree(text);
        log("{0} failed: error=0x{1:08x}. FormatMessage failed with {2}.\n", what, error, format_error);
    }
}

LRESULT CALLBACK cutils_win32::message_box_hook(int code, WPARAM wparam, LPARAM lparam)
{
    if (code == HCBT_ACTIVATE) {
        HWND box = reinterpret_cast<HWND>(wparam);
        if (GetDlgItem(box, IDYES) && GetDlgItem(box, IDNO)) {
            SetDlgItemTextW(box, IDYES, hook_label(0).c_str());
            SetDlgItemTextW(box, IDNO, hook_label(1).c_str());
        }
        UnhookWindowsHookEx(hook_handle());
        hook_handle() = nullptr;
        return 0;
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

bool cutils_win32::show_two_button_box(HWND owner, const std::string& caption, const std::string& text,
                                       const std::string& button1, const std::string& button2)
{
    std::wstring wcaption, wtext;
    if (!to_wide_exact(caption, wcaption) || !to_wide_exact(text, wtext))
        return true;
    if (button2.empty() && button1 == "OK") {
        MessageBoxW(owner, wtext.c_str(), wcaption.c_str(), MB_ICONWARNING);
        return true;
    }
    std::wstring label1, label2;
    if (!to_wide_exact(button1, label1) || !to_wide_exact(button2, label2))
        return true;
    hook_label(0) = std::move(label1);
    hook_label(1) = std::move(label2);
    hook_handle() = SetWindowsHookExW(WH_CBT, &message_box_hook, nullptr, GetCurrentThreadId());
    const int choice = MessageBoxW(owner, wtext.c_str(), wcaption.c_str(), MB_ICONWARNING | MB_YESNO);
    if (hook_handle()) {   // the box never activated: do not leave the hook behind
        UnhookWindowsHookEx(hook_handle());
        hook_handle() = nullptr;
    }
    return choice == IDYES;
}

bool cutils_win32::show_message(HWND owner, const std::string& caption, const std::string& text,
                                const std::string& second_button)
{
    return show_two_button_box(owner, caption, text, "OK", second_button);
}

void cutils_win32::open_url(const std::string& url)
{
    if (url.empty())
        return;
    wchar_t buffer[1024];
    if (!to_wide_bounded(url, buffer, 1024))
        return;
    current_opener.load()(buffer);
}

bool cutils_win32::is_main_thread()
{
    static const DWORD first_thread = GetCurrentThreadId();
    return GetCurrentThreadId() == first_thread;
}

bool cutils_win32::create_directory(const std::string& path)
{
    if (path.empty())
        return false;
    wchar_t buffer[261];
    if (!to_wide_bounded(path, buffer, 261))
        return false;
    return _wmkdir(buffer) == 0;
}

const std::string& cutils_win32::get_path_separator()
{
    static const std::string separator = "\\";
    return separator;
}

void cutils_win32::get_monitor_size(HWND window, std::int32_t* width, std::int32_t* height)
{
    std::int32_t w = 0, h = 0;
    bool found = false;
    if (window) {
        if (HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY)) {
            MONITORINFO info{};
            info.cbSize = sizeof(info);
            if (GetMonitorInfoA(monitor, &info)) {
                w = info.rcMonitor.right - info.rcMonitor.left;
                h = info.rcMonitor.bottom - info.rcMonitor.top;
                found = true;
            }
        }
    }
    if (!found) {
        w = GetSystemMetrics(SM_CXSCREEN);
        h = GetSystemMetrics(SM_CYSCREEN);
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
}

std::string cutils_win32::get_app_data_folder()
{
    // Read wide and kept as UTF-8 like every other path, so that a user
    // folder with non-ASCII letters still leads to a folder that can be made.
    wchar_t buffer[260] = {};
    const DWORD n = GetEnvironmentVariableW(L"APPDATA", buffer, 260);
    // A value that does not fit is as good as none: a cut path would point
    // somewhere else.
    if (n == 0 || n >= 260)
        return {};
    const std::string folder = utf16_to_utf8(std::wstring(buffer, n)) + get_path_separator() + maker_folder;
    create_directory(folder);
    return folder;
}

bool cutils_win32::list_directory(const std::string& path, std::vector<std::string>* dirs,
                                  std::vector<std::string>* files, bool full_paths)
{
    if (path.empty() || (!dirs && !files))
        return false;
    if (dirs)
        dirs->clear();
    if (files)
        files->clear();
    // Wide, with names handed back as UTF-8, so that every listed name opens
    // again through the UTF-8 file calls.
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW(utf8_to_utf16(path + "\\*.*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    for (;;) {
        const std::string leaf = utf16_to_utf8(entry.cFileName);
        std::string name = full_paths ? path + "\\" + leaf : leaf;
        auto* target = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? dirs : files;
        if (target)
            target->push_back(std::move(name));
        if (!FindNextFileW(search, &entry))
            break;
    }
    const DWORD error = GetLastError();
    FindClose(search);
    return error == ERROR_NO_MORE_FILES;
}

double cutils_win32::scale_for_dpi(int dpi_x, int dpi_y)
{
    const double x = (static_cast<double>(dpi_y) + static_cast<double>(dpi_x)) * 0.5 / 96.0;
    if (x <= 1.0) return 1.0;
    if (x <= 1.25) return 1.25;
    if (x <= 1.5) return 1.5;
    if (x <= 2.0) return 2.0;
    return std::floor(4.0 * x) / 4.0;
}

double cutils_win32::get_ui_scale()
{
    if (!IsProcessDPIAware())
        return 1.0;
    HDC dc = GetDC(nullptr);
    if (!dc)
        return 1.0;
    const double scale = scale_for_dpi(GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY));
    ReleaseDC(nullptr, dc);
    return scale;
}

} // namespace kl1
