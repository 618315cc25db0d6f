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

// How a project file is written: over the old file, or into a temporary file
// beside it that then takes the old one's place, so that a failure on the
// way leaves the project that was there intact (a file that another program
// holds open cannot be replaced that way, and the write fails).
enum class project_write { in_place, atomic };

// Writes the header comment and the values. host_error(exit_bad_input) when
// the file cannot be written.
void write_project_text(const std::filesystem::path& path, const std::string& header, const project_values& values,
                        project_write how);

} // namespace stand_in
