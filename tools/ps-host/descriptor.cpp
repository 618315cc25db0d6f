#include "tools/ps-host/descriptor.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "core/framework/strings.h"

namespace ps_host {

value value::of_integer(std::int32_t v)
{
    value r;
    r.type = type_integer;
    r.integer = v;
    return r;
}

value value::of_float(double v)
{
    value r;
    r.type = type_float;
    r.real = v;
    return r;
}

value value::of_boolean(bool v)
{
    value r;
    r.type = type_boolean;
    r.boolean = v;
    return r;
}

value value::of_enumerated(std::uint32_t type, std::uint32_t v)
{
    value r;
    r.type = type_enumerated;
    r.enum_type = type;
    r.enum_value = v;
    return r;
}

value value::of_text(std::string v)
{
    value r;
    r.type = type_text;
    r.bytes = std::move(v);
    return r;
}

value value::of_data(std::string v)
{
    value r;
    r.type = type_data;
    r.bytes = std::move(v);
    return r;
}

value value::of_object(std::uint32_t class_id, descriptor d)
{
    value r;
    r.type = type_object;
    r.enum_type = class_id;
    r.object = std::make_shared<descriptor>(std::move(d));
    return r;
}

const value* descriptor::find(std::uint32_t key) const
{
    for (const auto& i : items)
        if (i.key == key)
            return &i.v;
    return nullptr;
}

value* descriptor::find(std::uint32_t key)
{
    for (auto& i : items)
        if (i.key == key)
            return &i.v;
    return nullptr;
}

void descriptor::put(std::uint32_t key, value v)
{
    if (value* existing = find(key)) {
        *existing = std::move(v);
        return;
    }
    if (items.size() >= max_items)
        throw format_error("a descriptor holds at most " + std::to_string(max_items) + " keys");
    items.push_back({key, std::move(v)});
}

bool descriptor::erase(std::uint32_t key)
{
    for (auto it = items.begin(); it != items.end(); ++it)
        if (it->key == key) {
            items.erase(it);
            return true;
        }
    return false;
}

namespace {

bool plain(unsigned char c) { return c >= 0x20 && c < 0x7f && c != '\'' && c != '\\'; }

// The fields of a line: words separated by spaces, a quoted code ('Rd  ')
// kept as one field.
std::vector<std::string> fields_of(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        std::size_t end = i;
        if (line[i] == '\'' || line[i] == '"') {
            const char quote = line[i];
            end = i + 1;
            while (end < line.size() && line[end] != quote)
                ++end;
            if (end == line.size())
                throw format_error(std::string(quote == '"' ? "a text" : "a code") + " is not closed: "
                                   + line.substr(i, 16));
            ++end;
        } else {
            while (end < line.size() && line[end] != ' ')
                ++end;
        }
        fields.push_back(line.substr(i, end - i));
        i = end;
    }
    return fields;
}

std::int64_t parse_integer(const std::string& text, std::int64_t lo, std::int64_t hi)
{
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi)
        throw format_error("not a whole number in range: " + text.substr(0, 32));
    return v;
}

double parse_real(const std::string& text)
{
    double v = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size())
        throw format_error("not a number: " + text.substr(0, 32));
    return v;
}

std::string real_text(double v)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

} // namespace

std::string code_text(std::uint32_t c)
{
    const unsigned char b[4] = {static_cast<unsigned char>(c >> 24), static_cast<unsigned char>(c >> 16),
                                static_cast<unsigned char>(c >> 8), static_cast<unsigned char>(c)};
    if (plain(b[0]) && plain(b[1]) && plain(b[2]) && plain(b[3]))
        return std::string("'") + char(b[0]) + char(b[1]) + char(b[2]) + char(b[3]) + "'";
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(c));
    return text;
}

std::uint32_t parse_code(const std::string& text)
{
    if (text.size() == 6 && text.front() == '\'' && text.back() == '\'')
        return (std::uint32_t(std::uint8_t(text[1])) << 24) | (std::uint32_t(std::uint8_t(text[2])) << 16)
             | (std::uint32_t(std::uint8_t(text[3])) << 8) | std::uint32_t(std::uint8_t(text[4]));
    if (text.size() == 10 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const auto b = kl1::from_hex(text.data() + 2, 8);
        if (!b)
            throw format_error("not a four-character code: " + text);
        return (std::uint32_t((*b)[0]) << 24) | (std::uint32_t((*b)[1]) << 16) | (std::uint32_t((*b)[2]) << 8)
             | std::uint32_t((*b)[3]);
    }
    throw format_error("not a four-character code: " + text.substr(0, 16));
}

std::string hex_of(const std::string& bytes)
{
    return kl1::to_hex(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string bytes_of_hex(const std::string& hex)
{
    if (hex == "-")
        return {};
    if (hex.size() % 2 != 0 || hex.size() / 2 > max_value_bytes)
        throw format_error("hexadecimal bytes of odd length or too long");
    const auto bytes = kl1::from_hex(hex);
    if (!bytes)
        throw format_error("not a hexadecimal digit in a value");
    return std::string(bytes->begin(), bytes->end());
}

std::string to_text(const descriptor& d, int indent)
{
    std::string out;
    const std::string pad(static_cast<std::size_t>(indent) * 2, ' ');
    for (const auto& i : d.items) {
        const value& v = i.v;
        out += pad + code_text(i.key) + " " + code_text(v.type);
        switch (v.type) {
        case type_integer: out += " " + std::to_string(v.integer); break;
        case type_float: out += " " + real_text(v.real); break;
        case type_boolean: out += v.boolean ? " true" : " false"; break;
        case type_enumerated: out += " " + code_text(v.enum_type) + " " + code_text(v.enum_value); break;
        case type_text:
            // Plain text in quotes, anything else as hexadecimal bytes.
            if (std::all_of(v.bytes.begin(), v.bytes.end(),
                            [](char c) { return plain(static_cast<unsigned char>(c)) && c != '"'; })) {
                out += " \"" + v.bytes + "\"";
                break;
            }
            [[fallthrough]];
        case type_data: out += " " + (v.bytes.empty() ? std::string("-") : hex_of(v.bytes)); break;
        case type_object: {
            const descriptor empty;
            const descriptor& inner = v.object ? *v.object : empty;
            out += " " + code_text(v.enum_type) + " " + std::to_string(inner.items.size()) + "\n";
            out += to_text(inner, indent + 1);
            continue;
        }
        default: break;
        }
        out += "\n";
    }
    return out;
}

std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

descriptor parse_items(const std::vector<std::string>& lines, std::size_t& line, long count, int depth)
{
    if (depth > max_depth)
        throw format_error("objects nest deeper than " + std::to_string(max_depth));
    descriptor d;
    for (long n = 0; count < 0 || n < count; ++n) {
        if (line >= lines.size()) {
            if (count < 0)
                break;
            throw format_error("an object ends before its " + std::to_string(count) + " keys");
        }
        const std::string where = " (line " + std::to_string(line + 1) + ")";
        const std::vector<std::string> f = fields_of(lines[line]);
        if (f.empty()) {
            if (count < 0) {
                ++line;
                --n;
                continue;
            }
            throw format_error("an empty line inside an object" + where);
        }
        if (count < 0 && f.size() == 1 && f[0] == "end")
            break;
        ++line;
        try {
            if (f.size() < 3)
                throw format_error("a key needs a type and a value");
            const std::uint32_t key = parse_code(f[0]);
            const std::uint32_t type = parse_code(f[1]);
            value v;
            v.type = type;
            auto expect = [&](std::size_t n_fields) {
                if (f.size() != n_fields)
                    throw format_error("wrong number of fields");
            };
            switch (type) {
            case type_integer:
                expect(3);
                v.integer = static_cast<std::int32_t>(parse_integer(f[2], INT32_MIN, INT32_MAX));
                break;
            case type_float: expect(3); v.real = parse_real(f[2]); break;
            case type_boolean:
                expect(3);
                if (f[2] != "true" && f[2] != "false")
                    throw format_error("a boolean is true or false");
                v.boolean = f[2] == "true";
                break;
            case type_enumerated:
                expect(4);
                v.enum_type = parse_code(f[2]);
                v.enum_value = parse_code(f[3]);
                break;
            case type_text:
                expect(3);
                if (f[2].size() >= 2 && f[2].front() == '"')
                    v.bytes = f[2].substr(1, f[2].size() - 2);
                else
                    v.bytes = bytes_of_hex(f[2]);
                break;
            case type_data: expect(3); v.bytes = bytes_of_hex(f[2]); break;
            case type_object: {
                expect(4);
                v.enum_type = parse_code(f[2]);
                const auto inner = parse_integer(f[3], 0, static_cast<std::int64_t>(max_items));
                v.object = std::make_shared<descriptor>(parse_items(lines, line, static_cast<long>(inner), depth + 1));
                break;
            }
            default: throw format_error("a type ps-host does not keep: " + code_text(type));
            }
            if (d.find(key) != nullptr)
                throw format_error("the key " + code_text(key) + " comes twice");
            d.put(key, std::move(v));
        } catch (const format_error& e) {
            throw format_error(std::string(e.what()) + where);
        }
    }
    return d;
}

descriptor from_text(const std::string& text)
{
    const std::vector<std::string> lines = split_lines(text);
    std::size_t line = 0;
    descriptor d = parse_items(lines, line, -1);
    if (line < lines.size())
        throw format_error("text after the descriptor's end (line " + std::to_string(line + 1) + ")");
    return d;
}

} // namespace ps_host
