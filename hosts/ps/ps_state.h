// State blocks from outside (the descriptor registry, a script's text) are
// applied all or nothing: the component's set_state may refuse a block
// after it applied a part of it, and then the component gets back the state
// it had.
#pragma once

#include <cstddef>

#include "core/framework/icomponent.h"

namespace kl1::photoshop {

// A stored block larger than this is no state of this plug-in (the LUT
// mixer's is 395,500 bytes); it is refused before anything is allocated.
inline constexpr std::size_t max_state_bytes = std::size_t{64} << 20;

// True when the component took the block; false, with the component as it
// was, when it refused it.
bool apply_state(icomponent_v1& component, const state_bytes& block);

// The component's state when the guard was made, put back when the guard
// ends without keep(): a run that fails leaves the component as it was.
class state_guard {
public:
    explicit state_guard(icomponent_v1& component);
    ~state_guard();
    state_guard(const state_guard&) = delete;
    state_guard& operator=(const state_guard&) = delete;
    void keep() { kept_ = true; }

private:
    icomponent_v1& component_;
    state_bytes before_;
    bool kept_ = false;
};

} // namespace kl1::photoshop
