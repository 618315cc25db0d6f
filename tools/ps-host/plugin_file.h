// A filter as Photoshop finds it: the file loaded, its PiPL read from the
// resources, the function its '8664' property names taken as the entry
// point, its AETE terminology read; and whether it runs on a document.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sdk/ps/ps_filter.h"
#include "tools/host-common/pipl.h"
#include "tools/ps-host/terminology.h"

namespace ps_host {

class plugin_file {
public:
    // Loads the file; host_error(exit_bad_input) naming what is missing when
    // it is no Photoshop filter for this machine.
    explicit plugin_file(const std::filesystem::path& file);
    // A filter linked into this program: its entry, and the module holding
    // its resources (this program's own for a linked adapter).
    plugin_file(ps::PluginMainProc entry, void* resource_module, const std::string& what);
    ~plugin_file();
    plugin_file(const plugin_file&) = delete;
    plugin_file& operator=(const plugin_file&) = delete;

    ps::PluginMainProc entry = nullptr;
    std::string entry_name;
    stand_in::pipl pipl;
    terminology terms;
    std::string menu_name;
    std::string category;
    std::string scope;             // the terminology's scope, the filter's identifier
    std::optional<std::string> enable_expression;
    std::vector<std::uint8_t> mode_flags;

    // host_error(exit_bad_input) saying why, when the PiPL keeps the filter
    // off a document of that mode and depth.
    void check_runs_on(int image_mode, int depth) const;

private:
    void read_resources(void* module, const std::string& what);
    void* module_ = nullptr;
};

} // namespace ps_host
