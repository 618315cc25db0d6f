#include "tools/velora-host/state_author.h"

#include <memory>

#include "core/chost.h"
#include "core/velora.h"
#include "hosts/common/state_text.h"
#include "tools/velora-host/stand_in_host.h"

namespace velora_host {

std::string author_state(const std::string& state, const std::vector<lut_choice>& luts)
{
    std::shared_ptr<kl1::icomponent_v1> component(create_ccomponent());
    component->set_host(std::make_shared<kl1::chost_v1>(component));
    auto* mixer = dynamic_cast<kl1::velora*>(component.get());
    if (mixer == nullptr)
        throw host_error("the core offers no LUT-mixing component", exit_bad_input);

    if (!state.empty()) {
        const auto block = kl1::state_from_text(state);
        if (!block || !component->set_state(*block, true))
            throw host_error("the stored binaryStateParam is not a state of this plug-in", exit_bad_input);
    }

    for (const auto& lut : luts) {
        const std::string cause = "cannot read the LUT file " + lut.path + ": ";
        try {
            if (!mixer->load_lut(lut.path, static_cast<std::size_t>(lut.slot - 1)))
                throw host_error(cause + "it cannot be opened, or its name does not end in .cube or .3dl",
                                 exit_bad_input);
        } catch (const host_error&) {
            throw;
        } catch (const std::exception& e) {
            throw host_error(cause + e.what(), exit_bad_input);
        }
    }

    return kl1::state_to_text(component->get_state());
}

} // namespace velora_host
