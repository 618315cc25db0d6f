#include "tools/velora-host/state_author.h"

#include "hosts/common/state_text.h"
#include "tools/host-common/state_author.h"
#include "tools/velora-host/stand_in_host.h"

namespace velora_host {

std::string author_state(const std::string& state, const std::vector<lut_choice>& luts)
{
    const char* holder = "the stored binaryStateParam";
    std::vector<std::uint8_t> block;
    if (!state.empty()) {
        const auto decoded = kl1::state_from_text(state);
        if (!decoded)
            throw host_error(std::string(holder) + " is not a state of this plug-in", exit_bad_input);
        block = *decoded;
    }
    return kl1::state_to_text(stand_in::author_state_block(block, luts, holder));
}

} // namespace velora_host
