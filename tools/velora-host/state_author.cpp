#include "tools/velora-host/state_author.h"

#include <sodium.h>

#include <cstring>

#include "tools/host-common/state_author.h"
#include "tools/velora-host/stand_in_host.h"

namespace velora_host {

std::string author_state(const std::string& state, const std::vector<lut_choice>& luts)
{
    const char* holder = "the stored binaryStateParam";
    std::vector<std::uint8_t> block;
    if (!state.empty()) {
        block.assign(state.size() / 4 * 3, 0);
        std::size_t n = 0;
        if (sodium_base642bin(block.data(), block.size(), state.data(), state.size(), nullptr, &n, nullptr,
                              sodium_base64_VARIANT_ORIGINAL)
                != 0
            || n == 0)
            throw host_error(std::string(holder) + " is not a state of this plug-in", exit_bad_input);
        block.resize(n);
    }
    block = stand_in::author_state_block(block, luts, holder);
    std::string text(sodium_base64_ENCODED_LEN(block.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), block.data(), block.size(), sodium_base64_VARIANT_ORIGINAL);
    text.resize(std::strlen(text.c_str()));
    return text;
}

} // namespace velora_host
