// Effect instances: the registry that owns each instance's component, keyed
// by a token, and the create, instance-changed and destroy actions.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/framework/icomponent.h"
#include "hosts/ofx/ofx_wrappers.h"
#include "sdk/ofx/ofx_core.h"

namespace kl1::openfx {

// Its address is what the host keeps in the instance's "OfxPropInstanceData".
struct ofx_instance_data {
    std::uint64_t token = 0;
    // Set by the "Open GUI" button on the host's interface thread, read and
    // cleared by the next render on a render thread.
    std::atomic<bool> open_editor_requested{false};

    // The "binaryStateParam" text the component's state last came from or
    // went to. The host tells the instance of every change to the parameter,
    // its own writes among them; only a text other than this one is a change
    // the component has not seen. Written by create, render and
    // instance-changed, which come on different host threads.
    void remember_state_text(std::string text);
    bool is_state_text_known(const std::string& text);

private:
    std::mutex state_text_mutex_;
    std::string state_text_;
};

struct instance_entry {
    std::shared_ptr<ofx_instance_data> data;
    std::shared_ptr<icomponent_v1> component;
};

// Renders, creations and destructions come on different host threads: every
// access holds the registry's mutex, and lookups go by the instance data's
// address, so a pointer that a host hands back after the instance ended is
// compared, never followed.
class instance_registry {
public:
    // Draws a token that no live instance holds, stores it in the entry's
    // instance data and registers the entry under it.
    std::uint64_t add(instance_entry entry);
    // The registered instance whose instance data lives at `data`.
    std::optional<instance_entry> find(const void* data);
    // Drops that instance; false when it was not registered.
    bool remove(const void* data);
    std::size_t size();

private:
    std::mutex mutex_;
    std::map<std::uint64_t, instance_entry> entries_;
};

extern instance_registry instance_map;

// The effect's "OfxPropInstanceData"; null when the host cannot tell.
void* instance_data_of(const image_effect& effect);

ofx::status CreateInstance(const void* effect);
ofx::status InstanceChanged(const void* effect, ofx::property_set_handle in_args);
ofx::status DestroyInstance(const void* effect);

} // namespace kl1::openfx
