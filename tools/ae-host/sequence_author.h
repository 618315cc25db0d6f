// --lut for After Effects: the host restores the instance's stored state
// into a component of its own (tools/host-common/state_author.h), loads the
// LUT files into it and hands the result back as the instance's sequence
// data, which the effect takes through sequence re-setup.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/host-common/command_line.h"

namespace ae_host {

using stand_in::lut_choice;

// The sequence data `stored` (the instance's own, flattened) with the LUT
// files loaded into its state, under the same instance id.
// host_error(exit_bad_input) when `stored` is not the effect's sequence data
// or a LUT file cannot be read.
std::vector<std::uint8_t> author_sequence_data(const std::vector<std::uint8_t>& stored,
                                               const std::vector<lut_choice>& luts);

} // namespace ae_host
