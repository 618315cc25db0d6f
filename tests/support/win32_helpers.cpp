#include "support/win32_helpers.h"

#include <vector>

namespace velora_test {

std::wstring window_text(HWND window)
{
    const int n = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    GetWindowTextW(window, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

std::wstring item_text(HWND dialog, int item)
{
    HWND control = GetDlgItem(dialog, item);
    return control ? window_text(control) : std::wstring();
}

HWND find_own_window(const std::function<bool(HWND, const std::wstring&)>& match, DWORD process)
{
    struct search {
        DWORD process;
        const std::function<bool(HWND, const std::wstring&)>& match;
        HWND found;
    } s{process != 0 ? process : GetCurrentProcessId(), match, nullptr};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<search*>(p);
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            wchar_t cls[64] = {};
            GetClassNameW(w, cls, 64);
            if (pid == s->process && IsWindowVisible(w) && s->match(w, cls)) {
                s->found = w;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.found;
}

HWND find_dialog_box()
{
    return find_own_window([](HWND, const std::wstring& cls) { return cls == L"#32770"; });
}

dialog_answerer::dialog_answerer(std::function<void(HWND)> act, DWORD timeout_ms)
{
    thread_ = std::thread([this, act = std::move(act), timeout_ms] {
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < timeout_ms) {
            if (HWND box = find_dialog_box()) {
                // Let the box finish its activation (the button texts are set then).
                Sleep(100);
                seen_ = true;
                act(box);
                return;
            }
            Sleep(20);
        }
    });
}

dialog_answerer::~dialog_answerer()
{
    if (thread_.joinable())
        thread_.join();
}

void press_dialog_button(HWND dialog, int id)
{
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

bool have_display()
{
    HWND w = CreateWindowExW(0, L"STATIC", L"probe", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    if (!w)
        return false;
    DestroyWindow(w);
    return true;
}

} // namespace velora_test
