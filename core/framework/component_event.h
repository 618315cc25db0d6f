// The record that components, parameters and host objects tell each other
// what happened with. Images are referenced weakly: the sender owns them for
// the duration of the call.
#pragma once

#include <cstdint>
#include <memory>

#include "core/framework/id.h"
#include "core/framework/image.h"

namespace kl1 {

enum component_event_type : std::int32_t {
    event_attach = 0,
    event_detach = 1,
    event_parameter_changed_by_host = 2,
    event_parameter_changed = 3,
    event_parameter_enabled_changed = 4,
    event_render_setup = 5,
    event_render = 6,
    event_render_setdown = 7,
    event_refresh = 8,
    event_editor_cancel = 9,
    event_parameter_not_converted = 10,
};

struct component_event {
    std::int32_t type = event_refresh;
    std::uint32_t id = invalid_id;
    std::weak_ptr<image> source;
    std::weak_ptr<image> result;

    component_event(std::int32_t type, std::uint32_t id, std::shared_ptr<image> source = {},
                    std::shared_ptr<image> result = {})
        : type(type), id(id), source(source), result(result)
    {
    }
};

} // namespace kl1
