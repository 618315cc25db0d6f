// The host object attached to every component of Velora.ofx: answers as an
// OpenFX host and queues the parameters changed from the plug-in's side, so
// that the render action writes exactly those back to the host.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/framework/chost.h"
#include "hosts/common/changed_parameters.h"

struct HWND__;

namespace kl1 {

class ofx_host_interface : public chost_v1 {
public:
    explicit ofx_host_interface(std::weak_ptr<icomponent_v1> component);
    ~ofx_host_interface() override;

    std::int32_t get_host_kind() override;
    std::string get_vendor() override;
    std::string get_name() override;
    version_info get_version() override;
    std::int32_t get_language() override;
    bool get_parent_window(void** out) override;
    void on_event(component_event event) override;

    // The smallest queued parameter index, removed; -1 when none is queued.
    virtual std::int32_t pop_changed_parameter();

private:
    std::int32_t reported_kind;
    version_info reported_version;
    std::string reported_name;
    changed_parameter_queue changed_parameters;
};

// The first visible, unowned top-level window of the host's process; shows
// an error box and returns null when there is none.
HWND__* FindHostMainWindow();

} // namespace kl1
