// Until the editor loads LUT files, ps-host does it as a script would: a
// component of its own (from the core it links) takes the filter's last
// state, loads the LUT files into its slots and hands back the state block,
// which reaches the filter only as the scripting text 'KlSt'.
#pragma once

#include <string>
#include <vector>

namespace ps_host {

struct lut_choice {
    int slot;                 // 1 to 5
    std::string path;
};

// base: a state block (empty: the component's initial state). Throws
// host_error(exit_bad_input) naming the file when a LUT cannot be read, and
// when base is no state the component takes.
std::string author_state(const std::string& base, const std::vector<lut_choice>& luts);

} // namespace ps_host
