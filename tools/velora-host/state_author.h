// Until the editor loads LUT files into an instance, the stand-in host does
// it itself (tools/host-common/state_author.h) and hands the resulting state
// block to the plug-in as "binaryStateParam" text.
#pragma once

#include <string>
#include <vector>

#include "tools/host-common/command_line.h"

namespace velora_host {

using stand_in::lut_choice;

// Throws host_error(exit_bad_input) naming the file when a LUT cannot be
// read, and when `state` is not a state the component takes.
std::string author_state(const std::string& state, const std::vector<lut_choice>& luts);

} // namespace velora_host
