// What the stand-in hosts share for reporting: the failure a host reports
// to its user, the exit codes, and paths as UTF-8 text.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace stand_in {

// A failure the host reports to its user; exit_code is what the program
// ends with.
class host_error : public std::runtime_error {
public:
    host_error(const std::string& message, int exit_code) : std::runtime_error(message), exit_code(exit_code) {}
    int exit_code;
};

inline constexpr int exit_usage = 1;
inline constexpr int exit_plugin_failed = 2;
inline constexpr int exit_bad_input = 3;

// A path as UTF-8 text, for messages; and UTF-8 text as a path.
std::string utf8_of(const std::filesystem::path& p);
std::filesystem::path path_of(const std::string& utf8);

} // namespace stand_in
