// The modal editor that a render runs after "Open GUI" was pressed: opens
// the component's view on the render thread and returns when it closes.
// The render writes the changed parameters and the state block to the host
// afterwards.
#pragma once

#include <memory>

#include "core/icomponent.h"
#include "sdk/ofx/ofx_core.h"

namespace kl1::openfx {

void OpenEditorModal(ofx::property_set_handle source_image, const std::shared_ptr<icomponent_v1>& component);

} // namespace kl1::openfx
