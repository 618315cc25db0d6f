// The After Effects file's process-wide state: what the host object reports
// about the running host, the colour grid worlds, the registry of effect
// instances and the render mutex. Built when the file loads, destroyed when
// it unloads.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "core/framework/icomponent.h"
#include "sdk/ae/ae_suites.h"

struct HWND__;

namespace kl1::aex {

// Host kind from global set-up's application id: 1 After Effects, 2
// Premiere Pro, -1 until then and in any other host.
extern std::atomic<std::int32_t> detected_host_kind;

// The running host's name and version, written by every host object's
// construction (from the host's threads), read by the host objects.
std::string host_name();
version_info host_version();
void set_host_identity(std::optional<std::string> name, std::optional<version_info> version);

// The host's main window, as the dialog command last learned it.
extern std::atomic<HWND__*> host_main_window;

// The 18-step colour grid (After Effects only): made by global set-up,
// disposed by global set-down; the view world is filled by the frame
// grabber while the editor runs.
extern AEGP_WorldH color_grid_world;
extern AEGP_WorldH view_color_grid_world;
inline constexpr int grid_steps = 18;
inline constexpr int grid_colors = grid_steps * grid_steps * grid_steps;   // 5832

// Held by the render commands, frame set-up's parameter copy and re-setup's
// state restore.
extern std::mutex render_mutex;

// The effect instances' components by instance id. The host calls from
// several threads at once: every access holds the registry's own mutex.
class instance_registry {
public:
    std::shared_ptr<icomponent_v1> find(std::uint64_t id);
    bool contains(std::uint64_t id);
    // An entry with the same id is replaced.
    void insert(std::uint64_t id, std::shared_ptr<icomponent_v1> component);
    // Removes and returns the entry with the smallest id; empty when none.
    std::optional<std::pair<std::uint64_t, std::shared_ptr<icomponent_v1>>> take_first();
    std::size_t size();

private:
    std::mutex mutex_;
    std::map<std::uint64_t, std::shared_ptr<icomponent_v1>> entries_;
};

extern instance_registry ae_instance_map;

// A new instance id: (r1 << 32) | r2, two draws of 0..32767 from one
// process-wide generator seeded with the time once.
std::uint64_t new_instance_id();

} // namespace kl1::aex
