#include "support/win32_helpers.h"

#include <cstdio>
#include <vector>

#include "core/framework/strings.h"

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

dialog_sequence::dialog_sequence(std::vector<std::function<void(HWND)>> steps, DWORD timeout_ms, DWORD linger_ms)
{
    thread_ = std::thread([this, steps = std::move(steps), timeout_ms, linger_ms] {
        HWND previous = nullptr;
        // The next box that is not the one just answered (which may still be
        // closing), or null after `wait` ms.
        auto next_box = [&](DWORD wait) -> HWND {
            const DWORD start = GetTickCount();
            while (GetTickCount() - start < wait) {
                HWND found = find_dialog_box();
                if (found && found != previous)
                    return found;
                if (previous && !IsWindow(previous))
                    previous = nullptr;
                Sleep(20);
            }
            return nullptr;
        };
        auto answer = [&](HWND box, const std::function<void(HWND)>& step) {
            // Let the box finish its activation (button texts are set then).
            Sleep(100);
            step(box);
            ++answered_;
            for (int i = 0; i < 250 && IsWindow(box); ++i)
                Sleep(20);
            previous = box;
        };
        for (const auto& step : steps) {
            HWND box = next_box(timeout_ms);
            if (!box)
                return;
            answer(box, step);
        }
        if (linger_ms == 0)
            return;
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < linger_ms) {
            if (HWND box = next_box(linger_ms - (GetTickCount() - start))) {
                ++unexpected_;
                answer(box, press_second);
            }
        }
    });
}

dialog_sequence::~dialog_sequence()
{
    if (thread_.joinable())
        thread_.join();
}

std::wstring box_message(HWND box) { return item_text(box, 0xffff); }

void choose_file(HWND dialog, const std::wstring& path, int filter_index)
{
    if (filter_index >= 0) {
        if (HWND types = GetDlgItem(dialog, 0x470)) {
            SendMessageW(types, CB_SETCURSEL, WPARAM(filter_index), 0);
            // As the list box closes on a choice: the dialog takes the type then.
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(0x470, CBN_SELCHANGE), LPARAM(types));
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(0x470, CBN_SELENDOK), LPARAM(types));
        }
    }
    for (int id : {0x480, 0x47c})
        SetDlgItemTextW(dialog, id, path.c_str());
    press_dialog_button(dialog, IDOK);
    for (int i = 0; i < 150 && IsWindow(dialog); ++i)
        Sleep(20);
    if (IsWindow(dialog)) {
        // Something is in the way (a question of the dialog's own, say): say
        // what, answer it "no", and cancel, so that the test fails instead of
        // hanging.
        struct search {
            HWND dialog;
        } s{dialog};
        EnumWindows(
            [](HWND w, LPARAM p) -> BOOL {
                DWORD pid = 0;
                GetWindowThreadProcessId(w, &pid);
                if (pid != GetCurrentProcessId() || !IsWindowVisible(w))
                    return TRUE;
                fprintf(stderr, "open window: '%s' '%s'\n", kl1::utf16_to_utf8(window_text(w)).c_str(),
                        kl1::utf16_to_utf8(item_text(w, 0xffff)).c_str());
                wchar_t cls[16] = {};
                GetClassNameW(w, cls, 16);
                if (w != reinterpret_cast<search*>(p)->dialog && std::wstring(cls) == L"#32770")
                    press_second(w);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&s));
        Sleep(200);
        press_dialog_button(dialog, IDCANCEL);
    }
}

void press_first(HWND box) { press_dialog_button(box, GetDlgItem(box, IDYES) ? IDYES : IDOK); }
void press_second(HWND box) { press_dialog_button(box, GetDlgItem(box, IDNO) ? IDNO : IDCANCEL); }

bool have_display()
{
    HWND w = CreateWindowExW(0, L"STATIC", L"probe", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    if (!w)
        return false;
    DestroyWindow(w);
    return true;
}

} // namespace velora_test
