#include "hosts/ofx/ofx_instances.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <utility>

#include "core/framework/log.h"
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

// Why a parameter changed; the effect's own writes are told as plug-in edits.
std::string change_reason(const property_set& args)
{
    return host_answer([&] { return args.get_string(ofx::prop_change_reason); }).value_or(std::string());
}

// One step of making an instance: whatever it throws is logged with the
// step's name (and the cause, where there is one), and the instance is
// made without what the step would have brought.
template <typename Step>
void creation_step(const char* name, Step&& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        log("Exception in {0}", name);
        log("{0}: {1}", name, e.what());
    } catch (const host_call_failed& e) {
        log("Exception in {0}", name);
        log("{0}: the host answered {1} to {2}", name, e.status, e.call != nullptr ? e.call : "a call");
    } catch (...) {
        log("Exception in {0}", name);
    }
}

// A "binaryStateParam" that the host changed (its undo, a preset, a paste of
// the effect's settings) brings the component's state as create instance
// brings it; a text the component refuses leaves the state as it was.
void apply_changed_state(const image_effect& effect, const instance_entry& instance)
{
    std::string text;
    try {
        const char* value = effect.parameters().get(state_parameter_name).get_text();
        text = value != nullptr ? value : "";
    } catch (const host_call_failed& e) {
        log("The changed state cannot be read (status {0}); the component keeps its state.", e.status);
        return;
    }
    if (instance.data->is_state_text_known(text))
        return;
    std::string read;
    if (SetStateVectorInComponent(effect, instance.component, &read) == ofx::stat_ok)
        log("State changed by the host: applied.");
    instance.data->remember_state_text(std::move(read));
}

} // namespace

void* instance_data_of(const image_effect& effect)
{
    return host_answer([&] { return effect.properties().get_pointer(ofx::prop_instance_data); }).value_or(nullptr);
}

void ofx_instance_data::remember_state_text(std::string text)
{
    std::lock_guard<std::mutex> lock(state_text_mutex_);
    state_text_ = std::move(text);
}

bool ofx_instance_data::is_state_text_known(const std::string& text)
{
    std::lock_guard<std::mutex> lock(state_text_mutex_);
    return state_text_ == text;
}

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

    creation_step("InitComponent", [&] { component->set_host(host); });
    std::string state_text;
    creation_step("SetStateVectorInComponent", [&] { SetStateVectorInComponent(effect, component, &state_text); });
    creation_step("SetAllParamsToComponent", [&] {
        SetAllParamsToComponent(effect, component, std::numeric_limits<double>::quiet_NaN());
    });

    auto data = std::make_shared<ofx_instance_data>();
    data->remember_state_text(std::move(state_text));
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
    const property_set args(in_args);
    const std::string name = args.get_string(ofx::prop_name);
    if (name == open_gui_parameter_name) {
        log("Open GUI requested!");
        if (instance)
            instance->data->open_editor_requested = true;
    } else if (name == state_parameter_name && instance && change_reason(args) != ofx::change_plugin_edited) {
        apply_changed_state(effect, *instance);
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
