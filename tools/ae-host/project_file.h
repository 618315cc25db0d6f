// ae-host's project file: the effect's match name, its host parameter values
// (by name, as value_text writes them) and its flattened sequence data in
// hexadecimal, one "name = value" line each, written beside the old file
// and moved over it. A second run restores the instance from it through sequence
// re-setup, as a host opens a saved project.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/ae-host/ae_host.h"

namespace ae_host {

struct project {
    std::string effect;                                  // the match name
    std::map<std::string, std::string> parameters;       // name → value text
    std::optional<std::vector<std::uint8_t>> sequence_data;
};

// An empty project when the file does not exist; host_error(exit_bad_input)
// naming the file and the line for one that cannot be read.
project read_project(const std::filesystem::path& path);
// The project as its file holds it, for a run's files (output_files.h).
std::string project_text(const project& p);
// Replaces the file whole; host_error(exit_bad_input) when that fails, the
// old file then as it was.
void write_project(const std::filesystem::path& path, const project& p);

// The instance as a project: the values of every host parameter that has
// one, and its sequence data.
project project_of(const effect_host& host, const effect_instance& instance);
// The project's values into the instance (names the effect lacks are left
// out); host_error(exit_bad_input) when the project is another effect's or
// holds a value that is none of its parameter's.
void restore_values(const effect_host& host, effect_instance& instance, const project& p,
                    const std::filesystem::path& path);

} // namespace ae_host
