// The PiPL resource as the Adobe hosts read it from a plug-in file: the
// properties, and the entry point a host calls. Both stand-in hosts find
// the plug-in's entry this way, never by a name of their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace stand_in {

// Four-character codes as the SDKs write them: 'kind' is 0x6B696E64.
constexpr std::uint32_t four_cc(const char (&c)[5])
{
    return (std::uint32_t(std::uint8_t(c[0])) << 24) | (std::uint32_t(std::uint8_t(c[1])) << 16)
         | (std::uint32_t(std::uint8_t(c[2])) << 8) | std::uint32_t(std::uint8_t(c[3]));
}

struct pipl_property {
    std::uint32_t vendor = 0;
    std::uint32_t key = 0;
    std::int32_t id = 0;
    std::vector<std::uint8_t> data;   // as stored, padding included
};

struct pipl {
    std::int16_t version = 0;
    std::int32_t reserved = 0;
    std::vector<pipl_property> properties;

    const pipl_property* find(std::uint32_t key) const;
    // A property's data as a NUL-terminated string ('8664', 'enbl'); empty
    // when the key is missing or holds no NUL.
    std::optional<std::string> c_string(std::uint32_t key) const;
    // A length-prefixed string ('name', 'catg').
    std::optional<std::string> pascal_string(std::uint32_t key) const;
    std::optional<std::int32_t> int32(std::uint32_t key) const;
};

// The raw bytes of a resource of the module (an HMODULE) by type name, id
// and language; empty when there is none.
std::vector<std::uint8_t> resource_bytes(void* module, const wchar_t* type, int id, unsigned short language);

// Parses PiPL bytes; std::runtime_error naming the fault for a resource
// that is cut short or whose lengths run past its end.
pipl parse_pipl(const std::vector<std::uint8_t>& bytes);

// The module's PiPL (type "PIPL", id 16000, US English), parsed.
pipl read_pipl(void* module);

} // namespace stand_in
