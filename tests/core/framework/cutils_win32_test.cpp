#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/framework/cutils_win32.h"
#include "core/framework/strings.h"
#include "support/log_capture.h"
#include "support/win32_helpers.h"

namespace {

using kl1::cutils_win32;
using velora_test::log_capture;

const char* const test_line = "Velora Plugin - Registry Test";

HKEY open_test_key()
{
    HKEY key = nullptr;
    const std::string path = std::string("SOFTWARE\\Korvane Labs\\") + test_line;
    RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    return key;
}

TEST(Registry, StoresAndReadsBinaryValuesUnderTheProductKey)
{
    cutils_win32 utils("Korvane Labs", test_line);
    log_capture log;
    std::vector<std::uint8_t> out{9, 9};
    HKEY key = open_test_key();
    RegDeleteValueA(key, "missing");
    EXPECT_FALSE(utils.get_binary_value("missing", out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(log.lines().empty());

    EXPECT_TRUE(utils.set_binary_value("ppro_lut_saving_message", {1}));
    EXPECT_TRUE(utils.get_binary_value("ppro_lut_saving_message", out));
    EXPECT_EQ(out, std::vector<std::uint8_t>{1});

    const std::vector<std::uint8_t> big(5000, 0xab);
    EXPECT_TRUE(utils.set_binary_value("big", big));
    EXPECT_TRUE(utils.get_binary_value("big", out));
    EXPECT_EQ(out, big);

    EXPECT_FALSE(utils.set_binary_value("", {1}));
    EXPECT_FALSE(utils.get_binary_value("", out));
    RegCloseKey(key);
}

TEST(Registry, LogsAValueOfTheWrongType)
{
    HKEY key = open_test_key();
    const DWORD number = 7;
    RegSetValueExA(key, "a_dword", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof(number));
    RegCloseKey(key);

    cutils_win32 utils("Korvane Labs", test_line);
    log_capture log;
    std::vector<std::uint8_t> out;
    EXPECT_FALSE(utils.get_binary_value("a_dword", out));
    EXPECT_TRUE(out.empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "wrong type or empty value for a_dword, type=4, size=4.\n");
}

TEST(Registry, WriteFailuresAreLoggedWithTheSystemText)
{
    log_capture log;
    EXPECT_FALSE(cutils_win32::reg_set_binary(nullptr, "x", {1}));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("set bytes key x failed: ", 0), 0u) << log.lines()[0];
}

TEST(LogWin32Error, UsesTheSystemMessageOrSaysFormatMessageFailed)
{
    log_capture log;
    cutils_win32::log_win32_error("open thing", ERROR_FILE_NOT_FOUND);
    cutils_win32::log_win32_error("odd call", 0x2badf00d);
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("open thing failed: ", 0), 0u);
    EXPECT_GT(lines[0].size(), std::string("open thing failed: ").size());
    EXPECT_EQ(lines[1].rfind("odd call failed: error=0x2badf00d. FormatMessage failed with ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[1].back(), '\n');
}

TEST(DpiScale, StepsUpThenQuarters)
{
    const std::pair<int, double> cases[] = {{96, 1.0},   {100, 1.25}, {120, 1.25}, {144, 1.5}, {168, 2.0},
                                            {192, 2.0},  {200, 2.0},  {216, 2.25}, {240, 2.5}, {72, 1.0}};
    for (auto [dpi, scale] : cases)
        EXPECT_EQ(cutils_win32::scale_for_dpi(dpi, dpi), scale) << dpi;
    EXPECT_EQ(cutils_win32::scale_for_dpi(96, 144), 1.25);   // the mean of both axes
}

TEST(MessageBoxes, PlainWarningHasOneOkButton)
{
    ASSERT_TRUE(velora_test::have_display()) << "message box tests need an X display (Xvfb)";
    cutils_win32 utils("Korvane Labs", test_line);
    std::wstring caption, ok_text;
    bool has_yes = true;
    velora_test::dialog_answerer answer([&](HWND box) {
        caption = velora_test::window_text(box);
        ok_text = velora_test::item_text(box, IDOK);
        has_yes = GetDlgItem(box, IDYES) != nullptr;
        velora_test::press_dialog_button(box, IDOK);
    });
    EXPECT_TRUE(utils.show_message(nullptr, "Velora \xe2\x80\x93 Note", "Saved.", ""));
    EXPECT_EQ(caption, L"Velora \u2013 Note");
    EXPECT_FALSE(ok_text.empty());
    EXPECT_FALSE(has_yes);
}

struct two_button_case {
    std::string button1, button2;
    int pressed;
    bool expected;
};

TEST(MessageBoxes, TwoButtonsAreRenamedAndTheChoiceReported)
{
    ASSERT_TRUE(velora_test::have_display()) << "message box tests need an X display (Xvfb)";
    cutils_win32 utils("Korvane Labs", test_line);
    const two_button_case cases[] = {
        {"OK", "Cancel", IDYES, true},
        {"OK", "Cancel", IDNO, false},
        // Longer labels than the box before: both must come through in full.
        {"Overwrite the existing preset", "Keep the preset that is there", IDYES, true},
        {"\xc3\x9c" "berschreiben", "Abbrechen", IDNO, false},
    };
    for (const auto& c : cases) {
        std::wstring yes, no;
        velora_test::dialog_answerer answer([&](HWND box) {
            yes = velora_test::item_text(box, IDYES);
            no = velora_test::item_text(box, IDNO);
            velora_test::press_dialog_button(box, c.pressed);
        });
        EXPECT_EQ(utils.show_two_button_box(nullptr, "Velora", "Choose", c.button1, c.button2), c.expected);
        EXPECT_EQ(yes, kl1::utf8_to_utf16(c.button1));
        EXPECT_EQ(no, kl1::utf8_to_utf16(c.button2));
    }
    // show_message with a second button is the same box with "OK" first.
    std::wstring yes;
    velora_test::dialog_answerer answer([&](HWND box) {
        yes = velora_test::item_text(box, IDYES);
        velora_test::press_dialog_button(box, IDNO);
    });
    EXPECT_FALSE(utils.show_message(nullptr, "Velora", "Sure?", "Cancel"));
    EXPECT_EQ(yes, L"OK");
}

TEST(MessageBoxes, UnconvertibleTextIsNotShownAndCountsAsConfirmed)
{
    cutils_win32 utils("Korvane Labs", test_line);
    velora_test::dialog_answerer answer([](HWND box) { velora_test::press_dialog_button(box, IDNO); }, 1500);
    EXPECT_TRUE(utils.show_two_button_box(nullptr, "", "text", "A", "B"));
    EXPECT_TRUE(utils.show_two_button_box(nullptr, "caption", "text", "A", ""));
    EXPECT_FALSE(answer.seen());
}

std::vector<std::wstring> opened;
void record_url(const wchar_t* url) { opened.emplace_back(url); }

TEST(OpenUrl, HandsConvertibleAddressesToTheOpener)
{
    cutils_win32 utils("Korvane Labs", test_line);
    cutils_win32::set_url_opener(&record_url);
    opened.clear();
    utils.open_url("");
    utils.open_url("https://example.test/products/tutorials.php?id=18&q=\xc3\xa9");
    utils.open_url("https://example.test/" + std::string(1100, 'x'));
    cutils_win32::set_url_opener(nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], L"https://example.test/products/tutorials.php?id=18&q=\u00e9");
}

TEST(MainThread, IsTheThreadOfTheFirstCall)
{
    cutils_win32 utils("Korvane Labs", test_line);
    EXPECT_TRUE(utils.is_main_thread());
    bool other = true;
    std::thread([&] { other = utils.is_main_thread(); }).join();
    EXPECT_FALSE(other);
    EXPECT_TRUE(utils.is_main_thread());
}

std::filesystem::path fresh_folder(const char* name)
{
    auto folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(folder);
    return folder;
}

TEST(Folders, CreateDirectoryReportsOnlyNewFolders)
{
    cutils_win32 utils("Korvane Labs", test_line);
    const auto base = fresh_folder("velora-create");
    const std::string path = kl1::utf16_to_utf8(base.wstring());
    EXPECT_TRUE(utils.create_directory(path));
    EXPECT_FALSE(utils.create_directory(path));   // already there
    EXPECT_FALSE(utils.create_directory(""));
    const std::string accented = path + "\\Pr\xc3\xa4sets";
    EXPECT_TRUE(utils.create_directory(accented));
    EXPECT_TRUE(std::filesystem::is_directory(base / L"Pr\u00e4sets"));
    EXPECT_FALSE(utils.create_directory(path + "\\" + std::string(270, 'n')));
    std::filesystem::remove_all(base);
}

TEST(Folders, AppDataFolderIsMadeUnderAppdata)
{
    cutils_win32 utils("Somebody Else", test_line);   // the folder is the maker's whatever the key
    // A user folder with letters outside ASCII, as many users have.
    const auto base = std::filesystem::temp_directory_path() / L"velora-appdata-J\u00fcrgen";
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    const std::string appdata = kl1::utf16_to_utf8(base.wstring());
    SetEnvironmentVariableW(L"APPDATA", base.wstring().c_str());
    EXPECT_EQ(utils.get_app_data_folder(), appdata + "\\Korvane Labs");
    EXPECT_TRUE(std::filesystem::is_directory(base / "Korvane Labs"));

    SetEnvironmentVariableA("APPDATA", nullptr);
    std::filesystem::remove_all(base / "Korvane Labs");
    EXPECT_EQ(utils.get_app_data_folder(), "");
    EXPECT_FALSE(std::filesystem::exists(base / "Korvane Labs"));
    std::filesystem::remove_all(base);
}

TEST(Folders, ListDirectorySortsEntriesIntoDirsAndFiles)
{
    cutils_win32 utils("Korvane Labs", test_line);
    const auto base = fresh_folder("velora-list");
    std::filesystem::create_directories(base / "sub");
    for (const wchar_t* f : {L"a.json", L"Gr\u00fcn.json"})
        std::ofstream(base / f) << "{}";
    const std::string path = kl1::utf16_to_utf8(base.wstring());

    std::vector<std::string> dirs{"stale"}, files{"stale"};
    ASSERT_TRUE(utils.list_directory(path, &dirs, &files, false));
    std::sort(dirs.begin(), dirs.end());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(dirs, (std::vector<std::string>{".", "..", "sub"}));
    EXPECT_EQ(files, (std::vector<std::string>{"Gr\xc3\xbcn.json", "a.json"}));

    ASSERT_TRUE(utils.list_directory(path, nullptr, &files, true));
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{path + "\\Gr\xc3\xbcn.json", path + "\\a.json"}));

    EXPECT_FALSE(utils.list_directory(path, nullptr, nullptr, false));
    EXPECT_FALSE(utils.list_directory("", &dirs, &files, false));
    EXPECT_FALSE(utils.list_directory(path + "\\nothing-here", &dirs, &files, false));
    std::filesystem::remove_all(base);
}

TEST(Screen, MonitorSizeFallsBackToThePrimaryScreen)
{
    cutils_win32 utils("Korvane Labs", test_line);
    std::int32_t w = -1, h = -1;
    utils.get_monitor_size(nullptr, &w, &h);
    EXPECT_EQ(w, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(h, GetSystemMetrics(SM_CYSCREEN));
    if (velora_test::have_display()) {
        HWND window = CreateWindowExW(0, L"STATIC", L"m", WS_POPUP, 10, 10, 50, 50, nullptr, nullptr, nullptr, nullptr);
        std::int32_t ww = 0, wh = 0;
        utils.get_monitor_size(window, &ww, &wh);
        EXPECT_EQ(ww, w);
        EXPECT_EQ(wh, h);
        DestroyWindow(window);
    }
}

} // namespace
