// The stand-in host's project file: the instance's host parameter values and
// its "binaryStateParam", one "name = value" line each, so that a second run
// restores the instance as a host restores a saved project.
#pragma once

#include <filesystem>
#include <string>

#include "tools/host-common/project_text.h"

#include "tools/velora-host/host_objects.h"

namespace velora_host {

using stand_in::project_values;

// Empty when the file does not exist; host_error(exit_bad_input) when it
// exists but cannot be read or holds a line that is not "name = value".
project_values read_project(const std::filesystem::path& path);
// The project as its file holds it, for a run's files (output_files.h).
std::string project_text(const project_values& values);
// Replaces the file whole (host_error(exit_bad_input) when that fails; the
// old file is then as it was).
void write_project(const std::filesystem::path& path, const project_values& values);

// A parameter's value as project text, and back. set_from_text throws
// host_error(exit_usage) for text that is no value of the parameter's type.
std::string value_text(const host_parameter_object& p);
void set_from_text(host_parameter_object& p, const std::string& text);

// A number parameter's value brought into its range (a boolean's into 0 to
// 1), as a host holds values; what was limited, for the user, or empty.
std::string limit_to_range(host_parameter_object& p);

// Every value a project keeps (push buttons have none).
project_values values_of(host_parameter_set& parameters);

} // namespace velora_host
