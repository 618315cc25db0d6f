#include "hosts/ofx/ofx_instances.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "core/log.h"
#include "hosts/ofx/ofx_host_interface.h"
#include "hosts/ofx/ofx_parameter_sync.h"
#include "hosts/ofx/ofx_wrappers.h"

namespace kl1::openfx {

namespace {

// The runtime's generator keeps its state per thread, so every thread that
// draws a token seeds it once with the calendar time.
std::uint64_t draw_token()
{
    thread_local bool seeded = false;
    if (!seeded) {
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        seeded = true;
    }
    const auto high = static_cast<std::uint64_t>(std::rand());
    const auto low = static_cast<std::uint64_t>(std::rand());
    return (high << 32) | low;
}

// Null when the host cannot tell: the actions that ask go on without it.
void* instance_data_of(const image_effect& effect)
{
    try {
        return effect.properties().get_pointer(ofx::prop_instance_data);
    } catch (const host_call_failed&) {
        return nullptr;
    }
}

} // namespace

std::uint64_t instance_registry::add(instance_entry entry)
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::uint64_t token = draw_token();
    // Instances made within one second on threads seeded alike draw the same
    // values: draw again until the token is free.
    while (entries_.count(token) != 0)
        token = draw_token();
    entry.data->token = token;
    log("New component token is {0}", token);
    entries_.emplace(token, std::move(entry));
    return token;
}

std::optional<instance_entry> instance_registry::find(const void* data)
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [token, entry] : entries_)
        if (entry.data.get() == data)
            return entry;
    return std::nullopt;
}

bool instance_registry::remove(const void* data)
{
    instance_entry gone;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->second.data.get() == data) {
                gone = std::move(it->second);
                entries_.erase(it);
                break;
            }
        }
    }
    // The component may go with this last reference: outside the lock, so
    // its teardown never holds up other instances.
    return gone.data != nullptr;
}

std::size_t instance_registry::size()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

ofx::status CreateInstance(const void* handle)
{
    const image_effect effect(handle);
    std::shared_ptr<icomponent_v1> component(create_ccomponent());
    auto host = component ? std::make_shared<ofx_host_interface>(component) : nullptr;
    if (!component || !host) {
        log("Cannot create component.");
        return ofx::stat_failed;
    }

    try {
        component->set_host(host);
    } catch (...) {
        log("Exception in InitComponent");
    }
    try {
        SetStateVectorInComponent(effect, component);
    } catch (...) {
        log("Exception in SetStateVectorInComponent");
    }
    try {
        SetAllParamsToComponent(effect, component, std::numeric_limits<double>::quiet_NaN());
    } catch (...) {
        log("Exception in SetAllParamsToComponent");
    }

    auto data = std::make_shared<ofx_instance_data>();
    instance_map.add({data, component});
    try {
        effect.properties().set_pointer(ofx::prop_instance_data, data.get());
    } catch (...) {
        // A host that cannot keep the instance data could never render it.
        instance_map.remove(data.get());
        throw;
    }
    return ofx::stat_ok;
}

ofx::status InstanceChanged(const void* handle, ofx::property_set_handle in_args)
{
    const image_effect effect(handle);
    const auto instance = instance_map.find(instance_data_of(effect));
    const std::string name = property_set(in_args).get_string(ofx::prop_name);
    if (name == "Open GUI") {
        log("Open GUI requested!");
        if (instance)
            instance->data->open_editor_requested = true;
    }
    return ofx::stat_ok;
}

ofx::status DestroyInstance(const void* handle)
{
    const image_effect effect(handle);
    instance_map.remove(instance_data_of(effect));
    return ofx::stat_ok;
}

} // namespace kl1::openfx
