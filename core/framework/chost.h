// The default host object and the base of the adapters' host objects: keeps
// the render-needed and not-converted flags and relays events to the
// component.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "core/framework/ihost.h"

namespace kl1 {

class icomponent_v1;

class chost_v1 : public ihost_v1 {
public:
    explicit chost_v1(std::weak_ptr<icomponent_v1> component);
    ~chost_v1() override;

    bool query_interface(const std::string& name, void** out) override;
    std::int32_t get_host_kind() override;
    std::string get_vendor() override;
    std::string get_name() override;
    version_info get_version() override;
    std::int32_t get_language() override;
    bool get_parent_window(void** out) override;
    display_info get_display_info() override;
    bool has_display_transform() override;
    bool from_display_color(float colour[4]) override;
    bool to_display_colors(image& picture) override;
    bool request_redraw() override;
    void on_event(component_event event) override;
    bool is_render_needed() override;
    bool has_unconverted_parameters() override;

    // A state the host kept for this instance that could not be read: a
    // localisable text ("{en:…}{de:…}") naming why, empty when there is
    // none. The adapter records it, the editor tells the user when it opens,
    // and the adapter leaves the host's copy alone until the user changed
    // something (then it clears the note).
    void set_unread_state(std::string reason);
    std::string unread_state() const;

protected:
    std::weak_ptr<icomponent_v1> component;
    std::atomic<bool> render_needed{false};
    bool unconverted_parameters = false;

private:
    mutable std::mutex unread_state_mutex;
    std::string unread_state_reason;
};

} // namespace kl1
