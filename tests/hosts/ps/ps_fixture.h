// The Photoshop adapter linked into the test program, driven through its
// PluginMain by a ps-host session, as Photoshop would drive Velora.8bf.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/component/velora.h"
#include "hosts/ps/ps_entry.h"
#include "hosts/ps/ps_host_interface.h"
#include "tools/ps-host/session.h"

namespace ps_test {

struct linked_filter {
    explicit linked_filter(ps_host::session_options options = {});

    ps_host::session host;

    // The file's one component and its host object (attached on first use).
    kl1::velora& component();
    kl1::ps_host_interface& host_object();

    // The run's recorded scripting descriptor handed back, as a replay does.
    ps_host::run_result run(ps_host::document& doc, std::optional<ps_host::descriptor> script = std::nullopt,
                            std::int16_t play_info = ps::plugInDialogDontDisplay);
};

// A document whose samples run through the whole range in a fixed pattern.
ps_host::document pattern_document(int width, int height, int depth, int tile = 64);
// Every sample of the colour planes, row by row.
std::vector<std::uint16_t> samples_of(const ps_host::document& d);

// A state block of the LUT mixer with slot 1 loaded from the example look
// and LUT 1 at `intensity`.
kl1::state_bytes example_state(float intensity = 70.0f);

// The hexadecimal text of a block, lower case, without a NUL.
std::string hex_text(const kl1::state_bytes& block);

} // namespace ps_test
