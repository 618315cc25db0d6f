// The host object of every component of Velora.aex: reports the running
// Adobe host, keeps one enabled bit per parameter and the queue of
// parameters the editor changed, and, while the editor dialog runs,
// converts preview colours into the active view's colour space.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/framework/chost.h"
#include "hosts/common/changed_parameters.h"

namespace kl1 {

namespace aex {
class frame_grabber;
}

class aex_host_interface : public chost_v1 {
public:
    explicit aex_host_interface(std::weak_ptr<icomponent_v1> component);
    ~aex_host_interface() override;

    std::int32_t get_host_kind() override;
    std::string get_vendor() override;
    std::string get_name() override;
    version_info get_version() override;
    std::int32_t get_language() override;
    bool get_parent_window(void** out) override;
    bool has_display_transform() override;
    bool from_display_color(float colour[4]) override;
    bool to_display_colors(image& picture) override;
    void on_event(component_event event) override;

    // The smallest queued parameter index, removed; -1 when none is queued.
    virtual std::int32_t pop_changed_parameter();
    // The editor dialog's grabber while it runs (not owned); null clears it.
    virtual void set_frame_grabber(aex::frame_grabber* grabber);

    // Bit i: whether component parameter i is enabled; read by the
    // parameter-interface update.
    std::vector<bool> enabled_bits;

private:
    bool view_colors_of(image& picture);

    changed_parameter_queue changed_parameters;
    aex::frame_grabber* grabber = nullptr;
};

} // namespace kl1
