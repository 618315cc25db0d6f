#include "hosts/ae/ae_globals.h"

#include <ctime>
#include <random>

namespace kl1::aex {

std::atomic<std::int32_t> detected_host_kind{-1};
std::atomic<HWND__*> host_main_window{nullptr};
AEGP_WorldH color_grid_world = nullptr;
AEGP_WorldH view_color_grid_world = nullptr;
std::mutex render_mutex;
instance_registry ae_instance_map;

namespace {

std::mutex identity_mutex;
std::string identity_name = "Host";
version_info identity_version{1, 0, 0, 0};

} // namespace

std::string host_name()
{
    std::lock_guard lock(identity_mutex);
    return identity_name;
}

version_info host_version()
{
    std::lock_guard lock(identity_mutex);
    return identity_version;
}

void set_host_identity(std::optional<std::string> name, std::optional<version_info> version)
{
    std::lock_guard lock(identity_mutex);
    if (name)
        identity_name = std::move(*name);
    if (version)
        identity_version = *version;
}

std::shared_ptr<icomponent_v1> instance_registry::find(std::uint64_t id)
{
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : it->second;
}

bool instance_registry::contains(std::uint64_t id)
{
    std::lock_guard lock(mutex_);
    return entries_.count(id) != 0;
}

void instance_registry::insert(std::uint64_t id, std::shared_ptr<icomponent_v1> component)
{
    std::lock_guard lock(mutex_);
    entries_[id] = std::move(component);
}

std::optional<std::pair<std::uint64_t, std::shared_ptr<icomponent_v1>>> instance_registry::take_first()
{
    std::lock_guard lock(mutex_);
    if (entries_.empty())
        return std::nullopt;
    auto first = entries_.begin();
    std::pair<std::uint64_t, std::shared_ptr<icomponent_v1>> entry{first->first, std::move(first->second)};
    entries_.erase(first);
    return entry;
}

std::size_t instance_registry::size()
{
    std::lock_guard lock(mutex_);
    return entries_.size();
}

std::uint64_t new_instance_id()
{
    // One generator for the whole process: the runtime's rand() keeps its
    // state per thread, so host threads drawing ids would repeat each other.
    static std::mutex mutex;
    static std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(std::time(nullptr)));
    std::lock_guard lock(mutex);
    const std::uint64_t r1 = generator() % 32768u;
    const std::uint64_t r2 = generator() % 32768u;
    return (r1 << 32) | r2;
}

} // namespace kl1::aex
