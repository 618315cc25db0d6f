// Until the editor loads LUT files into an instance, a stand-in host does it
// itself: it makes a component of its own in its own process (from the core
// it links), restores a given state block into it, loads LUT files into its
// slots and hands back the resulting state block. Each host then stores the
// block as its plug-in expects; only that block reaches the plug-in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/host-common/command_line.h"

namespace stand_in {

// `state` empty: start from the component's defaults. Throws
// host_error(exit_bad_input) naming the file when a LUT cannot be read, and
// naming `holder` ("the stored binaryStateParam") when `state` is not a state
// the component takes.
std::vector<std::uint8_t> author_state_block(const std::vector<std::uint8_t>& state,
                                             const std::vector<lut_choice>& luts, const std::string& holder);

} // namespace stand_in
