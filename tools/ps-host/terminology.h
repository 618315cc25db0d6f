// What a host reads from a filter's resources besides its entry point: the
// scripting terminology (AETE) with each parameter's name, key and type,
// and whether the filter runs on a document (the PiPL's enable expression,
// or its mode flags when it has none). Portable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/ps-host/descriptor.h"

namespace ps_host {

struct aete_parameter {
    std::string name;
    std::uint32_t key = 0;
    std::uint32_t type = 0;
    std::uint16_t flags = 0;
};

struct terminology {
    std::string suite_name;
    std::string suite_description;
    std::uint32_t suite_id = 0;
    std::string event_name;
    std::string event_description;
    std::uint32_t class_id = 0;
    std::uint32_t event_id = 0;
    std::uint32_t direct_type = 0;
    std::vector<aete_parameter> parameters;

    const aete_parameter* find(const std::string& name) const;
};

// Parses an AETE resource of one suite and one event (the shape filters
// have); format_error for anything cut short or larger than it claims.
terminology parse_aete(const std::vector<std::uint8_t>& bytes);

// Photoshop's image modes by the names enable expressions use.
std::optional<int> mode_named(const std::string& name);
std::string mode_name(int mode);

// Evaluates an enable expression ("in (PSHOP_ImageMode, RGBMode) ||
// PSHOP_ImageDepth == 16") for a document; format_error for an expression
// ps-host cannot read.
bool enable_expression_admits(const std::string& expression, int image_mode, int depth);
// The PiPL's mode flags (a bit set, first mode in the highest bit).
bool mode_flags_admit(const std::vector<std::uint8_t>& flags, int image_mode);

} // namespace ps_host
