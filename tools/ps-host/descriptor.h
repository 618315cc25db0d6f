// Descriptors as ps-host keeps them: an ordered list of keys with typed
// values (the scripting descriptors of a run, the registry's entries, the
// objects inside them), and their text form, which the registry file, the
// action files and the descriptor handles handed to the plug-in all use.
// Portable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ps_host {

// Four-character codes as the SDK writes them: 'BLDF' is 0x424C4446.
constexpr std::uint32_t code(const char (&c)[5])
{
    return (std::uint32_t(std::uint8_t(c[0])) << 24) | (std::uint32_t(std::uint8_t(c[1])) << 16)
         | (std::uint32_t(std::uint8_t(c[2])) << 8) | std::uint32_t(std::uint8_t(c[3]));
}

inline constexpr std::uint32_t type_integer = code("long");
inline constexpr std::uint32_t type_float = code("doub");
inline constexpr std::uint32_t type_boolean = code("bool");
inline constexpr std::uint32_t type_enumerated = code("enum");
inline constexpr std::uint32_t type_text = code("TEXT");
inline constexpr std::uint32_t type_data = code("tdta");
inline constexpr std::uint32_t type_object = code("Objc");

struct descriptor;

struct value {
    std::uint32_t type = type_integer;
    std::int32_t integer = 0;
    double real = 0.0;
    bool boolean = false;
    std::uint32_t enum_type = 0;    // also an object's class
    std::uint32_t enum_value = 0;
    std::string bytes;              // text or raw data
    std::shared_ptr<descriptor> object;

    static value of_integer(std::int32_t v);
    static value of_float(double v);
    static value of_boolean(bool v);
    static value of_enumerated(std::uint32_t type, std::uint32_t v);
    static value of_text(std::string v);
    static value of_data(std::string v);
    static value of_object(std::uint32_t class_id, descriptor d);
};

struct item {
    std::uint32_t key = 0;
    value v;
};

struct descriptor {
    std::vector<item> items;

    // The value under key; null when there is none.
    const value* find(std::uint32_t key) const;
    value* find(std::uint32_t key);
    // Replaces the value under key, or adds it at the end.
    void put(std::uint32_t key, value v);
    bool erase(std::uint32_t key);
};

// A text that is no descriptor, or holds more than the limits allow.
class format_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Limits every reader keeps: a descriptor holds at most max_items keys,
// objects nest at most max_depth deep, and a text or data value holds at
// most max_value_bytes bytes.
inline constexpr std::size_t max_items = 4096;
inline constexpr int max_depth = 8;
inline constexpr std::size_t max_value_bytes = std::size_t{128} << 20;

// A code as 'XXXX' when its four bytes are plain characters, else 0x%08X.
std::string code_text(std::uint32_t c);
// Reads either form; format_error for anything else.
std::uint32_t parse_code(const std::string& text);

// One item a line ("'BLDF' doub 70"), an object's items on the lines after
// it, indented. Text and data values as hexadecimal bytes ("-" for none).
std::string to_text(const descriptor& d, int indent = 0);

// Reads lines [*line, end) of `lines` as `count` items of a descriptor
// (count -1: up to the end); *line moves past what was read.
descriptor parse_items(const std::vector<std::string>& lines, std::size_t& line, long count, int depth = 0);
// A whole text as one descriptor.
descriptor from_text(const std::string& text);

// The lines of a text, without their line ends.
std::vector<std::string> split_lines(const std::string& text);

// Lower-case hexadecimal of bytes, and back (format_error when the text is
// not an even number of hexadecimal digits).
std::string hex_of(const std::string& bytes);
std::string bytes_of_hex(const std::string& hex);

} // namespace ps_host
