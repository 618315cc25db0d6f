// The native builds' stand-in for the utilities object: registry values in
// memory, message boxes answered by the test, a fixed screen.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/framework/iutils.h"

namespace velora_test {

struct shown_box {
    std::string caption, text, button1, button2;
};

class native_utils final : public kl1::iutils {
public:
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

    std::map<std::string, std::vector<std::uint8_t>> registry;
    std::vector<shown_box> boxes;
    std::vector<std::string> opened_urls;
    bool answer = true;
    std::int32_t monitor_width = 1920, monitor_height = 1080;
    double ui_scale = 1.0;
};

native_utils& utils();

} // namespace velora_test
