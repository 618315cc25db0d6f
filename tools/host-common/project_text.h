// The text files in which the stand-in hosts keep a project: a comment line,
// then one "name = value" line per entry.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace stand_in {

using project_values = std::map<std::string, std::string>;

// Empty when the file does not exist; host_error(exit_bad_input) when it
// exists but cannot be read or holds a line that is not "name = value".
project_values read_project_text(const std::filesystem::path& path);

// The header comment and the values as the file holds them.
std::string project_text(const std::string& header, const project_values& values);
// That text in place of the file (replace_file in output_files.h): a failure
// on the way leaves the project that was there intact.
// host_error(exit_bad_input) when the file cannot be written.
void write_project_text(const std::filesystem::path& path, const std::string& header, const project_values& values);

} // namespace stand_in
