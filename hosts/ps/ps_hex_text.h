// The state block as scripting text: two hexadecimal digits a byte, high
// nibble first, lower case when written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kl1::photoshop {

// Two lower-case digits per byte, without a terminator.
std::string state_to_hex(const std::vector<std::uint8_t>& bytes);

// The bytes a text stands for. The text may end in one NUL (the terminator
// StateToHexText writes, which a host may or may not hand back); any other
// character than 0-9, a-f and A-F, an odd number of digits or no digits at
// all refuse the text.
std::optional<std::vector<std::uint8_t>> hex_to_state(const char* text, std::size_t size);

} // namespace kl1::photoshop
