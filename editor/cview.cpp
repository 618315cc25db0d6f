#include "editor/cview.h"

#include <algorithm>
#include <vector>

#include "core/framework/iutils.h"
#include "core/framework/log.h"
#include "editor/window.h"
#include "widgets/ccontrol.h"

namespace kl1 {

view_size editor_size_for_monitor(std::int32_t monitor_width, std::int32_t monitor_height)
{
    const double wide = 0.9 * static_cast<double>(monitor_width);
    const std::int32_t width = wide >= 1024.0 ? static_cast<std::int32_t>(wide) : 1024;
    if (width < 1280)
        return {width, 528};
    // 528 / 988: the layout's height for its width.
    const double height = std::min(0.9 * static_cast<double>(monitor_height), width * 0.5344129554655871);
    return {width, static_cast<std::int32_t>(height)};
}

cview_v1::cview_v1(std::weak_ptr<icomponent_v1> owner) : component(std::move(owner)) {}

cview_v1::~cview_v1()
{
    listeners.clear();
    if (window)
        window->destroy();
}

bool cview_v1::query_interface(const std::string& name, void** out)
{
    return answer_query(name, out, cview_v1_id, this);
}

view_size cview_v1::get_size()
{
    HWND parent = nullptr;
    if (const auto c = component.lock())
        if (const auto host = c->get_host()) {
            void* found = nullptr;
            if (host->get_parent_window(&found))
                parent = static_cast<HWND>(found);
        }
    std::int32_t width = 0, height = 0;
    if (auto* utils = get_utils())
        utils->get_monitor_size(parent, &width, &height);
    return editor_size_for_monitor(width, height);
}

bool cview_v1::open(std::shared_ptr<kl1::window> win)
{
    if (is_open() || !win || !win->frame_parent) {
        log("Cannot open GUI window.");
        return false;
    }
    window = std::move(win);
    build_ui();
    refresh_parameters(false);
    // The state at opening is what "reset and close" returns to, and the
    // undo history starts with this session.
    if (const auto c = component.lock()) {
        c->store_saved_state();
        c->clear_undo();
    }
    return true;
}

void cview_v1::close()
{
    listeners.clear();
    if (window)
        window->destroy();
}

bool cview_v1::is_open() { return window && window->frame_parent && window->is_open(); }

bool cview_v1::is_editing() { return editing; }

bool cview_v1::idle() { return window && window->pump_messages(); }

void cview_v1::build_ui() {}

void cview_v1::on_parameter_changed(std::shared_ptr<iparameter_v1> parameter, bool from_host)
{
    if (!is_open())
        return;
    // A listener may add or remove listeners while it is told; each one
    // still registered when its turn comes hears of the change.
    const std::vector<iparameter_change_listener_v1*> told(listeners.begin(), listeners.end());
    for (auto* listener : told)
        if (listeners.count(listener) != 0)
            listener->on_parameter_changed(parameter, from_host);
}

void cview_v1::refresh_parameters(bool from_host)
{
    const auto c = component.lock();
    if (!c)
        return;
    for (std::int32_t i = 0; i < c->get_parameter_count(); ++i)
        if (auto parameter = c->get_parameter(i))
            on_parameter_changed(std::move(parameter), from_host);
}

void cview_v1::add_parameter_listener(iparameter_change_listener_v1* listener) { listeners.insert(listener); }

void cview_v1::remove_parameter_listener(iparameter_change_listener_v1* listener) { listeners.erase(listener); }

void cview_v1::valueChanged(VSTGUI::CControl*) {}

void cview_v1::controlBeginEdit(VSTGUI::CControl* control)
{
    editing = true;
    record_edit(control, true);
}

void cview_v1::controlEndEdit(VSTGUI::CControl* control)
{
    editing = false;
    record_edit(control, false);
}

void cview_v1::record_edit(VSTGUI::CControl* control, bool advance)
{
    // The state before the edit goes in at the begin, advancing the
    // position; the state after it at the end, in that new position.
    const auto c = component.lock();
    if (c && control && c->get_parameter_by_id(static_cast<std::uint32_t>(control->getTag())))
        c->record_undo_step(advance);
}

} // namespace kl1
