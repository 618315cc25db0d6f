// The modal editor that a render runs after "Open GUI" was pressed: opens
// the component's view in a window over the host's main window, on the
// render thread, with the preview worker beside it, and returns when the
// view has closed. The render writes the changed parameters and the state
// block to the host afterwards.
#pragma once

#include <memory>

#include "core/framework/icomponent.h"
#include "hosts/ofx/ofx_preview.h"
#include "sdk/ofx/ofx_core.h"

namespace kl1::openfx {

void OpenEditorModal(ofx::property_set_handle source_image, const std::shared_ptr<icomponent_v1>& component);

// Everything after the source frame was read: the window, the view, the
// worker and the modal loop.
void RunEditorModal(const source_description& source, const std::shared_ptr<icomponent_v1>& component,
                    const std::shared_ptr<ihost_v1>& host);

} // namespace kl1::openfx
