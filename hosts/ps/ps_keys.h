// The scripting keys of the component's parameters: a four-character code
// derived from the parameter's id, and the enumeration values 'PRV0' to
// 'PRVE' that small integral ranges are scripted with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kl1::photoshop {

// The four characters of a parameter's key: v = (id & 0xFFFFF) ^ (id >> 12),
// five bits each from bit 15 down, in "0123456789ABCDEFGHIJKLMNOPQRSTUV".
std::string ParameterKeyText(std::uint32_t id);
// The same characters packed big-endian ('BLDF' for "LUT 1 Intensity").
std::uint32_t ParameterKey(std::uint32_t id);

// The state block's key; never a parameter key, whose characters are
// digits and capitals only.
inline constexpr std::uint32_t state_key = 0x4B6C5374;   // 'KlSt'

// Integral parameters whose range spans at most this many steps are
// scripted as enumerations.
inline constexpr std::int32_t enumeration_span = 14;

// 'PRV0' ... 'PRV9', 'PRVA' ... 'PRVE' for index 0 to 14.
std::uint32_t enumeration_value(std::int32_t index);
// The index of such a value; empty for any other code.
std::optional<std::int32_t> enumeration_index(std::uint32_t value);

// A code as its four characters, for messages.
std::string four_cc_text(std::uint32_t code);

} // namespace kl1::photoshop
