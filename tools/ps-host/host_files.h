// ps-host's own small files: the descriptor registry it keeps between runs
// and the actions it records and replays. Both are text; a run writes them
// with its other files (tools/host-common/output_files.h), so that a failed
// run never loses the old ones. Portable.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "tools/ps-host/descriptor.h"

namespace ps_host {

// A file that cannot be read or written, or that is not what it claims.
class file_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct registry_entry {
    descriptor d;
    bool persistent = false;
};

// Registry keys: up to 255 bytes of text without line breaks.
using registry = std::map<std::string, registry_entry>;

// The persistent entries of a registry file; an empty registry when the
// file does not exist. file_error naming the file and the fault otherwise.
registry read_registry(const std::filesystem::path& file);
registry parse_registry(const std::string& text);
// The persistent entries only. write_registry replaces the file on its own
// (host_error(exit_bad_input) when it cannot, the old file then as it was).
void write_registry(const std::filesystem::path& file, const registry& r);
std::string registry_text(const registry& r);

// One recorded filter step: the filter (its terminology's class and event,
// and its menu name), whether the step shows the filter's dialog, and the
// scripting descriptor the filter wrote.
struct action {
    std::uint32_t class_id = 0;
    std::uint32_t event_id = 0;
    std::string filter_name;
    bool dialog = false;
    descriptor d;
};

action read_action(const std::filesystem::path& file);
action parse_action(const std::string& text);
void write_action(const std::filesystem::path& file, const action& a);
std::string action_text(const action& a);

// The whole file, at most max_file_bytes; file_error otherwise.
inline constexpr std::uintmax_t max_file_bytes = std::uintmax_t{512} << 20;
std::string read_file(const std::filesystem::path& file);

} // namespace ps_host
