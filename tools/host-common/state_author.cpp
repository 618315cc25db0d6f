#include "tools/host-common/state_author.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "core/framework/chost.h"
#include "core/lut/lut_data.h"
#include "core/component/lut_mixer.h"
#include "tools/host-common/host_error.h"

namespace stand_in {

std::vector<std::uint8_t> author_state_block(const std::vector<std::uint8_t>& state,
                                             const std::vector<lut_choice>& luts, const std::string& holder)
{
    std::shared_ptr<kl1::icomponent_v1> component(create_ccomponent());
    component->set_host(std::make_shared<kl1::chost_v1>(component));
    if (!kl1::is_lut_mixer(*component))
        throw host_error("the core offers no LUT-mixing component", exit_bad_input);

    if (!state.empty() && !component->set_state(state, true))
        throw host_error(holder + " is not a state of this plug-in", exit_bad_input);

    for (const auto& lut : luts) {
        const std::string cause = "cannot read the LUT file " + lut.path + ": ";
        if (kl1::lut_file_format(lut.path).empty())
            throw host_error(cause + "its name does not end in .cube or .3dl", exit_bad_input);
        bool loaded = false;
        try {
            loaded = kl1::load_lut(*component, lut.path, static_cast<std::size_t>(lut.slot - 1));
        } catch (const std::exception& e) {
            throw host_error(cause + e.what(), exit_bad_input);
        }
        if (!loaded) {
            std::error_code ignored;
            throw host_error(cause + (std::filesystem::exists(path_of(lut.path), ignored) ? "it cannot be opened"
                                                                                            : "there is no such file"),
                             exit_bad_input);
        }
    }
    return component->get_state();
}

} // namespace stand_in
