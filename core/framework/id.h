// Names hashed to 32-bit ids (FNV-1a). Parameters, editor controls, state
// blocks and preset files all refer to things by these ids.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kl1 {

constexpr std::uint32_t fnv1a_32(std::string_view name) noexcept
{
    std::uint32_t value = 0x811c9dc5u;
    for (char c : name) {
        value ^= static_cast<unsigned char>(c);
        value *= 16777619u;
    }
    return value;
}

class id {
public:
    constexpr id() noexcept = default;
    explicit id(std::string name) noexcept : value_(fnv1a_32(name)) {}
    constexpr explicit id(const char* name) noexcept : value_(fnv1a_32(name)) {}
    constexpr static id from_value(std::uint32_t v) noexcept { id r; r.value_ = v; return r; }

    constexpr std::uint32_t value() const noexcept { return value_; }
    constexpr operator std::uint32_t() const noexcept { return value_; }

    friend constexpr bool operator==(id a, id b) noexcept { return a.value_ == b.value_; }
    friend constexpr bool operator<(id a, id b) noexcept { return a.value_ < b.value_; }

private:
    std::uint32_t value_ = 0x811c9dc5u;
};

// The id carried by events that concern no parameter.
inline constexpr id invalid_id{"invalid_id"};
static_assert(invalid_id.value() == 0x6f12b008u);

// Class names answered by query_interface.
inline constexpr id ccomponent_v1_id{"ccomponent_v1"};
inline constexpr id chost_v1_id{"chost_v1"};
inline constexpr id cparameter_v1_id{"cparameter_v1"};
inline constexpr id cview_v1_id{"cview_v1"};
inline constexpr id lut_exporter_id{"lut_exporter"};

} // namespace kl1
