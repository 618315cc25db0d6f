// A folder of a test's own under the temporary folder, removed with
// everything in it when the test ends.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

namespace velora_test {

class scratch_folder {
public:
    explicit scratch_folder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(GetCurrentProcessId())))
    {
        std::filesystem::create_directories(path_);
    }
    ~scratch_folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string at(const char* name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

} // namespace velora_test
