#include "tools/host-common/state_author.h"

#include <memory>

#include "core/chost.h"
#include "core/velora.h"
#include "tools/host-common/host_error.h"

namespace stand_in {

std::vector<std::uint8_t> author_state_block(const std::vector<std::uint8_t>& state,
                                             const std::vector<lut_choice>& luts, const std::string& holder)
{
    std::shared_ptr<kl1::icomponent_v1> component(create_ccomponent());
    component->set_host(std::make_shared<kl1::chost_v1>(component));
    auto* mixer = dynamic_cast<kl1::velora*>(component.get());
    if (mixer == nullptr)
        throw host_error("the core offers no LUT-mixing component", exit_bad_input);

    if (!state.empty() && !component->set_state(state, true))
        throw host_error(holder + " is not a state of this plug-in", exit_bad_input);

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
    return component->get_state();
}

} // namespace stand_in
