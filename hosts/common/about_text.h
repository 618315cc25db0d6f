// The text of the About box the After Effects and Photoshop files show:
// the component's name and version, the maker, and the host's name and
// version.
#pragma once

#include <string>

#include "core/framework/icomponent.h"
#include "core/framework/ihost.h"

namespace kl1 {

// "Velora v3.2.0.0\nCopyright (c) Korvane Labs\n\nHost name: <name>\n
// Host version: v<a.b.c.d>", with no line break after the last line.
std::string about_text(icomponent_v1& component, ihost_v1& host);

} // namespace kl1
