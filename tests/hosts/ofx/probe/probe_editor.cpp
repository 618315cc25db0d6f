// The probe file's stand-in for the modal editor: it edits as a user would,
// from the plug-in's side ("Gain" to 0.5, "Invert" on), so the render that
// ran it writes those changes back to the host.
#include "hosts/ofx/ofx_editor_session.h"

#include "core/log.h"

namespace kl1::openfx {

void OpenEditorModal(ofx::property_set_handle, const std::shared_ptr<icomponent_v1>& component)
{
    log("probe editor opened");
    auto gain = component->get_parameter_by_name("Gain");
    auto invert = component->get_parameter_by_name("Invert");
    parameter_value g = gain->get_value();
    g.value.f = 0.5f;
    gain->set_value(g, false);
    parameter_value i = invert->get_value();
    i.value.b = 1;
    invert->set_value(i, false);
}

} // namespace kl1::openfx
