// Named, typed parameters and their 44-byte value record, which is also the
// unit of the parameter section of the state block.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/framework/iobject.h"

namespace kl1 {

enum parameter_type : std::int32_t {
    parameter_unfilled = -1,
    parameter_continuous = 0,
    parameter_integral = 1,
    parameter_boolean = 2,
    parameter_color = 3,
};

enum parameter_flags : std::int32_t {
    parameter_flag_hidden = 1,
    parameter_flag_bypass = 2,
};

// Layout by type: continuous one float, integral one int32, boolean one byte,
// colour four floats alpha, red, green, blue. Unused bytes are zero.
union parameter_payload {
    float f;
    std::int32_t i;
    std::uint8_t b;
    float color[4];
    std::uint8_t raw[16];
};

union parameter_bound {
    float f;
    std::int32_t i;
    std::uint8_t raw[4];
};

struct parameter_value {
    std::int32_t type;
    parameter_payload value;
    parameter_payload default_value;
    parameter_bound min_value;
    parameter_bound max_value;
};
static_assert(sizeof(parameter_value) == 44, "the value record is 44 bytes, byte for byte");

class iparameter_v1 : public iobject, public std::enable_shared_from_this<iparameter_v1> {
public:
    virtual std::string get_name() = 0;
    virtual std::uint32_t get_id() = 0;
    virtual std::int32_t get_type() = 0;
    virtual void set_enabled(bool on) = 0;
    virtual bool is_enabled() = 0;
    virtual parameter_value get_value() = 0;
    virtual void set_value(parameter_value& v, bool from_host) = 0;
    virtual parameter_value get_previous_value() = 0;
    virtual bool has_changed() = 0;
    virtual void reset() = 0;
    virtual bool is_untouched() = 0;
    virtual bool is_default() = 0;
    virtual bool to_string(parameter_value& v, std::string& out, std::int32_t precision) = 0;
    virtual bool from_string(std::string text, parameter_value& v) = 0;
    virtual std::int32_t get_flags() = 0;
};

using parameter_ptr = std::shared_ptr<iparameter_v1>;

// Told by the open view of every real parameter change (the toolbar).
class iparameter_change_listener_v1 {
public:
    virtual void on_parameter_changed(std::shared_ptr<iparameter_v1> parameter, bool from_host) = 0;
};

} // namespace kl1
