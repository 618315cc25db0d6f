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
void write_project(const std::filesystem::path& path, const project_values& values);

// A parameter's value as project text, and back. set_from_text throws
// host_error(exit_usage) for text that is no value of the parameter's type.
std::string value_text(const host_parameter_object& p);
void set_from_text(host_parameter_object& p, const std::string& text);

// Every value a project keeps (push buttons have none).
project_values values_of(host_parameter_set& parameters);

} // namespace velora_host
