#include "tools/velora-host/state_author.h"

#include <sodium.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "core/chost.h"
#include "core/lut_data.h"
#include "core/velora.h"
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
        kl1::state_bytes block(state.size() / 4 * 3, 0);
        std::size_t n = 0;
        if (sodium_base642bin(block.data(), block.size(), state.data(), state.size(), nullptr, &n, nullptr,
                              sodium_base64_VARIANT_ORIGINAL)
                != 0
            || n == 0 || !component->set_state(block, true))
            throw host_error("the stored binaryStateParam is not a state of this plug-in", exit_bad_input);
    }

    for (const auto& lut : luts) {
        const std::string cause = "cannot read the LUT file " + lut.path + ": ";
        if (kl1::lut_file_format(lut.path).empty())
            throw host_error(cause + "its name does not end in .cube or .3dl", exit_bad_input);
        bool loaded = false;
        try {
            loaded = mixer->load_lut(lut.path, static_cast<std::size_t>(lut.slot - 1));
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

    const kl1::state_bytes block = component->get_state();
    std::string text(sodium_base64_ENCODED_LEN(block.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), block.data(), block.size(), sodium_base64_VARIANT_ORIGINAL);
    text.resize(std::strlen(text.c_str()));
    return text;
}

} // namespace velora_host
