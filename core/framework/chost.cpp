#include "core/framework/chost.h"

#include "core/framework/icomponent.h"
#include "core/framework/version.h"

namespace kl1 {

chost_v1::chost_v1(std::weak_ptr<icomponent_v1> c) : component(std::move(c)) {}

chost_v1::~chost_v1() = default;

bool chost_v1::query_interface(const std::string& name, void** out)
{
    return answer_query(name, out, chost_v1_id, this);
}

std::int32_t chost_v1::get_host_kind() { return host_default; }
std::string chost_v1::get_vendor() { return maker_name; }
std::string chost_v1::get_name() { return "KL Default Host V1"; }
version_info chost_v1::get_version() { return product_version; }
std::int32_t chost_v1::get_language() { return language_english; }
bool chost_v1::get_parent_window(void**) { return false; }
display_info chost_v1::get_display_info() { return {}; }
bool chost_v1::has_display_transform() { return false; }
bool chost_v1::from_display_color(float*) { return false; }
bool chost_v1::to_display_colors(image&) { return false; }

bool chost_v1::request_redraw()
{
    on_event(component_event(event_refresh, invalid_id));
    return true;
}

void chost_v1::on_event(component_event event)
{
    switch (event.type) {
    case event_attach: unconverted_parameters = false; break;
    case event_parameter_changed_by_host:
    case event_parameter_changed:
    case event_refresh: render_needed.exchange(true); break;
    case event_render_setup: render_needed.exchange(false); break;
    case event_parameter_not_converted: unconverted_parameters = true; break;
    default: break;
    }
    if (auto c = component.lock())
        c->on_event(event);
}

bool chost_v1::is_render_needed() { return render_needed.load(); }
bool chost_v1::has_unconverted_parameters() { return unconverted_parameters; }

// Written at instance creation and after an editor session, read by the
// editor: host threads and the editor's thread meet here.
void chost_v1::set_unread_state(std::string reason)
{
    std::lock_guard lock(unread_state_mutex);
    unread_state_reason = std::move(reason);
}

std::string chost_v1::unread_state() const
{
    std::lock_guard lock(unread_state_mutex);
    return unread_state_reason;
}

} // namespace kl1
