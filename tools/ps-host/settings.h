// Scripting descriptors from the command line: "--set NAME=VALUE" by the
// names and types of the filter's terminology, and the state block as the
// scripting text 'KlSt'. Portable.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/ps-host/descriptor.h"
#include "tools/ps-host/terminology.h"

namespace ps_host {

inline constexpr std::uint32_t state_text_key = code("KlSt");

// The state text first, then each setting in the order given (so that the
// settings apply over the state). format_error naming the parameter for an
// unknown name or a value of the wrong kind.
descriptor script_from_settings(const terminology& terms, const std::vector<std::pair<std::string, std::string>>& sets,
                                const std::optional<std::string>& state_block);

// The value of a recorded key in words, for --describe and messages.
std::string value_text(const value& v);

} // namespace ps_host
