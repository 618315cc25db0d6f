// The component interface: the image effect as every adapter and the editor
// drive it. The slot order is part of the interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/framework/component_event.h"
#include "core/framework/float4.h"
#include "core/framework/ihost.h"
#include "core/framework/iobject.h"
#include "core/framework/iparameter.h"
#include "core/framework/iview.h"

namespace kl1 {

using state_bytes = std::vector<std::uint8_t>;

class icomponent_v1 : public iobject, public std::enable_shared_from_this<icomponent_v1> {
public:
    virtual std::shared_ptr<iview_v1> create_view() = 0;
    virtual std::string get_name() = 0;
    virtual std::string get_vendor() = 0;
    virtual std::string get_identifier() = 0;
    virtual version_info get_version() = 0;
    virtual std::shared_ptr<ihost_v1> get_host() = 0;
    virtual void set_host(std::shared_ptr<ihost_v1> host) = 0;
    virtual void detach_host() = 0;
    virtual void create_parameters() = 0;
    // True when the component will not take a preset's state block; reason
    // then says why. from_host as set_state has it: a preset is the
    // editor's, never the host's.
    virtual bool reject_preset_state(const state_bytes& state, bool from_host, std::string& reason) = 0;
    virtual bool set_state(const state_bytes& blob, bool from_host) = 0;
    virtual state_bytes get_state() = 0;
    virtual std::size_t get_state_size() = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;
    virtual void store_saved_state() = 0;
    virtual std::int32_t record_undo_step(bool advance) = 0;
    virtual void goto_undo_step(std::int32_t position) = 0;
    virtual void clear_undo() = 0;
    virtual std::int32_t get_parameter_count() = 0;
    virtual std::shared_ptr<iparameter_v1> get_parameter_by_name(std::string name) = 0;
    virtual std::shared_ptr<iparameter_v1> get_parameter_by_id(std::uint32_t id) = 0;
    virtual std::shared_ptr<iparameter_v1> get_parameter(std::int32_t index) = 0;
    virtual std::shared_ptr<iview_v1> get_view() = 0;
    virtual void on_event(component_event event) = 0;
    virtual void process_pixel(int x, int y, const float4* in, float4* out) = 0;
    virtual void open_manual() = 0;
    virtual bool has_bypass() = 0;
    virtual void set_bypass(bool on) = 0;
    virtual bool get_bypass() = 0;
    virtual bool restore_initial_state() = 0;
    virtual bool restore_saved_state() = 0;
};

using component_ptr = std::shared_ptr<icomponent_v1>;

} // namespace kl1

// Exported by every plug-in file: a new component, owned by the caller, which
// wraps it in a shared pointer at once.
extern "C" kl1::icomponent_v1* create_ccomponent();
