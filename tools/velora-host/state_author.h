// Until the editor loads LUT files into an instance, the stand-in host does
// it itself: it makes a component of its own in its own process (from the
// core it links), restores a given state into it, loads LUT files into its
// slots and hands back the resulting state block as "binaryStateParam"
// text. Only that text reaches the plug-in.
#pragma once

#include <string>
#include <vector>

namespace velora_host {

struct lut_choice {
    int slot;                 // 1 to 5
    std::string path;
};

// Throws host_error(exit_bad_input) naming the file when a LUT cannot be
// read, and when `state` is not a state the component takes.
std::string author_state(const std::string& state, const std::vector<lut_choice>& luts);

} // namespace velora_host
