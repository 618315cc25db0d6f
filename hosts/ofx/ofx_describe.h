// The describe and describe-in-context actions: the effect, its two clips
// and its parameters as the describing component lists them.
#pragma once

#include <memory>

#include "core/framework/icomponent.h"
#include "sdk/ofx/ofx_core.h"

namespace kl1::openfx {

// Made by the first OfxGetPlugin call; serves the two describe actions.
extern std::shared_ptr<icomponent_v1> describe_component;

ofx::status Describe(const void* effect);
ofx::status DescribeInContext(const void* effect);

} // namespace kl1::openfx
