// The render action: the host's parameters into the component, the
// optional modal editor, then every pixel of the render window through the
// component.
#pragma once

#include <memory>

#include "core/framework/icomponent.h"
#include "hosts/ofx/ofx_pixels.h"
#include "sdk/ofx/ofx_core.h"

namespace kl1::openfx {

// An image the host does not deliver, or an empty render window.
struct NoImageEx {};

// A host image's layout from its property set: depth, bounds, data and row
// bytes; kind none for an image the adapter must not touch (no data, other
// components or depth, rows too short for its width). A missing bounds or
// data property throws host_call_failed.
host_image describe_image(ofx::property_set_handle image);

ofx::status Render(const void* effect, ofx::property_set_handle in_args);

void RenderPixels(ofx::property_set_handle source, ofx::property_set_handle output,
                  const std::shared_ptr<icomponent_v1>& component, const ofx::rect_i& window);

} // namespace kl1::openfx
