// The component's state block as the OpenFX adapter keeps it in the host's
// "binaryStateParam" and the stand-in host in its project files: standard
// Base64 (A-Z, a-z, 0-9, "+", "/") with "=" padding and no line breaks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/framework/icomponent.h"

namespace kl1 {

std::string state_to_text(const state_bytes& block);

// The bytes a stored text stands for, exactly as many as it encodes. The
// "=" padding may be there, in part or not at all (a host or a hand that
// dropped it loses nothing); any other damage (a character outside the
// alphabet, a blank, a line break, a last group that cannot end a text,
// padding where none belongs) gives nothing.
std::optional<state_bytes> state_from_text(std::string_view text);

} // namespace kl1
