// The render action: the host's parameters into the component, the
// optional modal editor, then every pixel of the render window through the
// component.
#pragma once

#include <memory>

#include "core/icomponent.h"
#include "sdk/ofx/ofx_core.h"

namespace kl1::openfx {

// An image the host does not deliver, or an empty render window.
struct NoImageEx {};

ofx::status Render(const void* effect, ofx::property_set_handle in_args);

void RenderPixels(ofx::property_set_handle source, ofx::property_set_handle output,
                  const std::shared_ptr<icomponent_v1>& component, const ofx::rect_i& window);

} // namespace kl1::openfx
