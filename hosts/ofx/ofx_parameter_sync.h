// Parameter values between the host and the component, both ways, and the
// component's whole state in the hidden host parameter "binaryStateParam".
#pragma once

#include <memory>
#include <string>

#include "core/framework/icomponent.h"
#include "hosts/ofx/ofx_wrappers.h"

namespace kl1::openfx {

inline constexpr const char* state_parameter_name = "binaryStateParam";
inline constexpr const char* open_gui_parameter_name = "Open GUI";

// Every host value at `time` (NaN: the current values) into the component,
// then the queued changes out; the status of getting the parameter set, or 0.
ofx::status SetAllParamsToComponent(const image_effect& effect, const std::shared_ptr<icomponent_v1>& component,
                                    double time);
void SetParamFromHost(iparameter_v1& parameter, const host_parameter& host, double time);

// The parameters that the component's host object queued, written back to
// the host: as keys at `time` where the host parameter has keys and time is
// not NaN, else as plain values. 11 without a parameter set or host object.
ofx::status PushChangedParamsToHost(const image_effect& effect, const std::shared_ptr<icomponent_v1>& component,
                                    double time);
void SetParamToHost(iparameter_v1& parameter, const host_parameter& host, double time);

// The state block as Base64 text into "binaryStateParam" (never a key);
// the text, once the host took it, into `stored` when given.
ofx::status StoreStateVectorInHost(const image_effect& effect, const std::shared_ptr<icomponent_v1>& component,
                                   std::string* stored = nullptr);
// "binaryStateParam" decoded into the component. 3 for an empty text, for
// text that is not Base64 and for a block the component refuses; the
// component then keeps the state it had, and for a refused text its host
// object notes why (the editor tells the user, and the host's copy is not
// replaced until the user changes something). The text read (empty for
// none) into `read` when given.
ofx::status SetStateVectorInComponent(const image_effect& effect, const std::shared_ptr<icomponent_v1>& component,
                                      std::string* read = nullptr);

} // namespace kl1::openfx
