// How a component parameter looks to After Effects and Premiere Pro: the
// host parameter it becomes, the host value of a component value and back,
// and the state hash. Portable: no host call is made here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/framework/icomponent.h"
#include "core/framework/iparameter.h"
#include "sdk/ae/ae_effect.h"

namespace kl1::aex {

// An integral parameter of at most 15 values is a popup.
bool is_popup(const parameter_value& v);

// "min|...|max": each value's text as the parameter writes it.
std::string popup_names(iparameter_v1& parameter, const parameter_value& v);

// A host parameter for the component parameter, cleared and filled: type,
// range, value and default, flags, ui flags, id (the component index).
// The name is left for the caller, who copies it with the host's strcpy;
// choice names and checkbox text point into `names`, which must outlive
// the add. False for a parameter type that has no host parameter.
bool describe_host_parameter(iparameter_v1& parameter, std::int32_t index, PF_ParamDef& def, std::string& names);

// Premiere Pro's hidden "ComponentStateHash": the sum of the state's bytes,
// AND 0x7FFF.
std::int32_t state_hash(const state_bytes& state);

// The value a host parameter of def's type carries for component value v,
// written into def's value field; false when def's type is not one the
// component value maps to. changed tells whether def held another value.
struct host_value_update {
    bool mapped = false;
    bool changed = false;
    double stream_value = 0.0;   // the one-dimensional stream value
};
host_value_update store_host_value(const parameter_value& v, PF_ParamDef& def);

// Colour lanes (alpha, red, green, blue) as the host's 8-bit pixel:
// each lane x 255, truncated.
PF_Pixel color_pixel(const float color[4]);

} // namespace kl1::aex
