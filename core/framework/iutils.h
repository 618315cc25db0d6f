// What the plug-in needs from the operating system, behind one object per
// plug-in file, reached through get_utils().
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct HWND__;
typedef HWND__* HWND;

namespace kl1 {

class iutils {
public:
    virtual bool set_binary_value(const std::string& name, const std::vector<std::uint8_t>& data) = 0;
    virtual bool get_binary_value(const std::string& name, std::vector<std::uint8_t>& out) = 0;
    // True when the user chose button1.
    virtual bool show_two_button_box(HWND owner, const std::string& caption, const std::string& text,
                                     const std::string& button1, const std::string& button2) = 0;
    virtual bool show_message(HWND owner, const std::string& caption, const std::string& text,
                              const std::string& second_button) = 0;
    virtual void open_url(const std::string& url) = 0;
    virtual bool is_main_thread() = 0;
    virtual bool create_directory(const std::string& path) = 0;
    virtual const std::string& get_path_separator() = 0;
    virtual void get_monitor_size(HWND window, std::int32_t* width, std::int32_t* height) = 0;
    virtual std::string get_app_data_folder() = 0;
    virtual bool list_directory(const std::string& path, std::vector<std::string>* dirs,
                                std::vector<std::string>* files, bool full_paths) = 0;
    virtual double get_ui_scale() = 0;

protected:
    ~iutils() = default;
};

// The plug-in file's one utilities object.
iutils* get_utils();

// A localised text ("{en:Load LUT}{de:LUT Laden}") resolved for a language
// (1 German, anything else English).
std::string localize(std::int32_t language, const std::string& text);

} // namespace kl1
