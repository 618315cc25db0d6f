// Until the editor is part of the plug-in file, pressing "Open GUI" opens
// nothing: the render goes on and still stores the state in the host.
#include "hosts/ofx/ofx_editor_session.h"

#include "core/log.h"

namespace kl1::openfx {

void OpenEditorModal(ofx::property_set_handle, const std::shared_ptr<icomponent_v1>& component)
{
    if (!component || !component->get_host())
        return;
    log("No editor in this build.");
}

} // namespace kl1::openfx
