// A component's editor view, as the adapters drive it.
#pragma once

#include <cstdint>
#include <memory>

#include "core/framework/iobject.h"
#include "core/framework/iparameter.h"

namespace kl1 {

struct window;

struct view_size {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

class iview_v1 : public iobject, public std::enable_shared_from_this<iview_v1> {
public:
    virtual view_size get_size() = 0;
    virtual bool open(std::shared_ptr<window> win) = 0;
    virtual void close() = 0;
    virtual bool is_open() = 0;
    virtual bool is_editing() = 0;
    virtual bool idle() = 0;
    virtual void build_ui() = 0;
    virtual void on_parameter_changed(std::shared_ptr<iparameter_v1> parameter, bool from_host) = 0;
};

} // namespace kl1
