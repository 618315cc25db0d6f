#include "support/native_utils.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/framework/version.h"

namespace kl1 {
const char* const product_line = "Velora Plugin - Test";
const char* const identifier_part = "veloratest";
iutils* get_utils() { return &velora_test::utils(); }
} // namespace kl1

namespace velora_test {

native_utils& utils()
{
    static native_utils instance;
    return instance;
}

bool native_utils::set_binary_value(const std::string& name, const std::vector<std::uint8_t>& data)
{
    if (name.empty())
        return false;
    registry[name] = data;
    return true;
}

bool native_utils::get_binary_value(const std::string& name, std::vector<std::uint8_t>& out)
{
    out.clear();
    auto it = registry.find(name);
    if (name.empty() || it == registry.end())
        return false;
    out = it->second;
    return true;
}

bool native_utils::show_two_button_box(HWND, const std::string& caption, const std::string& text,
                                       const std::string& button1, const std::string& button2)
{
    boxes.push_back({caption, text, button1, button2});
    return button2.empty() ? true : answer;
}

bool native_utils::show_message(HWND owner, const std::string& caption, const std::string& text,
                                const std::string& second_button)
{
    return show_two_button_box(owner, caption, text, "OK", second_button);
}

void native_utils::open_url(const std::string& url)
{
    if (!url.empty())
        opened_urls.push_back(url);
}

bool native_utils::is_main_thread() { return true; }

bool native_utils::create_directory(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::create_directory(path, ec);
}

const std::string& native_utils::get_path_separator()
{
    static const std::string separator = "/";
    return separator;
}

void native_utils::get_monitor_size(HWND, std::int32_t* width, std::int32_t* height)
{
    if (width)
        *width = monitor_width;
    if (height)
        *height = monitor_height;
}

std::string native_utils::get_app_data_folder()
{
    const char* appdata = std::getenv("APPDATA");
    if (!appdata || !*appdata)
        return {};
    std::string folder = std::string(appdata) + get_path_separator() + kl1::maker_folder;
    create_directory(folder);
    return folder;
}

bool native_utils::list_directory(const std::string& path, std::vector<std::string>* dirs,
                                  std::vector<std::string>* files, bool full_paths)
{
    if (path.empty() || (!dirs && !files))
        return false;
    if (dirs)
        dirs->clear();
    if (files)
        files->clear();
    std::error_code ec;
    std::filesystem::directory_iterator it(path, ec);
    if (ec)
        return false;
    for (const auto& entry : it) {
        std::string name = full_paths ? entry.path().string() : entry.path().filename().string();
        auto* target = entry.is_directory() ? dirs : files;
        if (target)
            target->push_back(name);
    }
    return true;
}

double native_utils::get_ui_scale() { return ui_scale; }

} // namespace velora_test
