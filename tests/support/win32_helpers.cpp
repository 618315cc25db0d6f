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

HWND find_dialog_box()
{
    struct search {
        DWORD process;
        HWND found;
    } s{GetCurrentProcessId(), nullptr};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<search*>(p);
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            wchar_t cls[64] = {};
            GetClassNameW(w, cls, 64);
            if (pid == s->process && IsWindowVisible(w) && std::wstring(cls) == L"#32770") {
                s->found = w;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.found;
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
