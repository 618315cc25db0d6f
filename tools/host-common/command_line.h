// The command line as both stand-in host programs read it: the arguments as
// UTF-8, NAME=VALUE pairs, LUT choices and files found beside the program.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace stand_in {

struct lut_choice {
    int slot;                 // 1 to 5
    std::string path;
};

// The program's arguments (without its own name) as UTF-8, from the system's
// UTF-16 command line, so that any file name works.
std::vector<std::string> utf8_arguments();

// The file `name` in the folder of the running program.
std::filesystem::path beside_program(const wchar_t* name);

// "NAME=VALUE" split at its first '='. Throws host_error(exit_usage) naming
// the option, followed by `usage`, when there is no '=' or no name.
std::pair<std::string, std::string> split_assignment(const std::string& text, const std::string& option,
                                                     const std::string& usage);

// "N=FILE" with N from 1 to 5, for --lut; host_error(exit_usage) otherwise.
lut_choice parse_lut_choice(const std::string& text, const std::string& usage);

} // namespace stand_in
