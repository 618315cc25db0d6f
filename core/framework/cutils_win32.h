// The Windows utilities object: the product's registry key, message boxes
// with relabelled buttons, folders, monitors and the screen scale.
#pragma once

#include <windows.h>

#include <string>

#include "core/framework/iutils.h"

namespace kl1 {

class cutils_win32 final : public iutils {
public:
    cutils_win32(std::string maker, std::string product_line);
    ~cutils_win32();

    cutils_win32(const cutils_win32&) = delete;
    cutils_win32& operator=(const cutils_win32&) = delete;

    bool set_binary_value(const std::string& name, const std::vector<std::uint8_t>& data) override;
    bool get_binary_value(const std::string& name, std::vector<std::uint8_t>& out) override;
    bool show_two_button_box(HWND owner, const std::string& caption, const std::string& text,
                             const std::string& button1, const std::string& button2) override;
    bool show_message(HWND owner, const std::string& caption, const std::string& text,
                      const std::string& second_button) override;
    void open_url(const std::string& url) override;
    bool is_main_thread() override;
    bool create_directory(const std::string& path) override;
    const std::string& get_path_separator() override;
    void get_monitor_size(HWND window, std::int32_t* width, std::int32_t* height) override;
    std::string get_app_data_folder() override;
    bool list_directory(const std::string& path, std::vector<std::string>* dirs,
                        std::vector<std::string>* files, bool full_paths) override;
    double get_ui_scale() override;

    std::string localize(std::int32_t language, const std::string& text) const
    {
        return kl1::localize(language, text);
    }

    // The scale factor for a screen resolution: 1, 1.25, 1.5, 2, then steps
    // of a quarter.
    static double scale_for_dpi(int dpi_x, int dpi_y);

    static bool reg_get_binary(HKEY key, const std::string& name, DWORD expected_type,
                               std::vector<std::uint8_t>& out);
    static bool reg_set_binary(HKEY key, const std::string& name, const std::vector<std::uint8_t>& data);
    static void log_win32_error(const std::string& what, DWORD error);

    // Opening a web page; tests replace it so that no browser starts.
    using url_opener = void (*)(const wchar_t* url);
    static void set_url_opener(url_opener opener);

private:
    static LRESULT CALLBACK message_box_hook(int code, WPARAM wparam, LPARAM lparam);

    HKEY product_key = nullptr;
};

} // namespace kl1
