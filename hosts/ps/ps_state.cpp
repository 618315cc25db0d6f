#include "hosts/ps/ps_state.h"

#include <exception>

#include "core/framework/log.h"

namespace kl1::photoshop {

bool apply_state(icomponent_v1& component, const state_bytes& block)
{
    if (block.empty() || block.size() > max_state_bytes)
        return false;
    state_bytes before = component.get_state();
    if (component.set_state(block, true))
        return true;
    if (!before.empty() && !component.set_state(before, true))
        log("The component's own state could not be put back after a refused block.");
    return false;
}

state_guard::state_guard(icomponent_v1& component) : component_(component), before_(component.get_state()) {}

state_guard::~state_guard()
{
    if (kept_ || before_.empty())
        return;
    try {
        if (!component_.set_state(before_, true))
            log("The component's own state could not be put back.");
    } catch (const std::exception& e) {
        log("Putting the component's state back failed: {0}", e.what());
    } catch (...) {
        log("Putting the component's state back failed.");
    }
}

} // namespace kl1::photoshop
