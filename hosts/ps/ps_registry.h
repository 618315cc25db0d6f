// The filter's state between runs: the component's state block in the
// host's descriptor registry, under the filter's identifier, as raw data
// under 'psc1', registered as persistent.
#pragma once

#include "core/framework/icomponent.h"
#include "hosts/ps/ps_globals.h"

namespace kl1::photoshop {

// 0 when the stored block was applied or there is none; the host's error,
// or -30901 for an entry whose block the component refuses (the component
// then keeps the state it had). -30900 without a basic suite.
ps::int32 load_state_from_registry(icomponent_v1* component, const ps::SPBasicSuite* basic);
// 0 or the first error of the host's suites.
ps::int32 save_state_to_registry(icomponent_v1* component, const ps::SPBasicSuite* basic);

// The filter's named operations, with the current call's basic suite and
// component.
ps::int32 LoadStateFromRegistry(Globals* g);
ps::int32 SaveStateToRegistry(Globals* g);

} // namespace kl1::photoshop
