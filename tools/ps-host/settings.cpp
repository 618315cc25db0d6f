#include "tools/ps-host/settings.h"

#include <charconv>
#include <cmath>

namespace ps_host {

namespace {

std::string known_names(const terminology& terms)
{
    std::string names;
    for (const auto& p : terms.parameters)
        names += "\n  " + p.name;
    return names;
}

} // namespace

descriptor script_from_settings(const terminology& terms, const std::vector<std::pair<std::string, std::string>>& sets,
                                const std::optional<std::string>& state_block)
{
    descriptor d;
    if (state_block)
        d.put(state_text_key, value::of_text(hex_of(*state_block)));
    for (const auto& [name, text] : sets) {
        const aete_parameter* p = terms.find(name);
        if (p == nullptr)
            throw format_error("the filter has no scripting parameter \"" + name + "\"; it has:" + known_names(terms));
        const std::string bad = "\"" + name + "\" needs ";
        if (p->type == type_float) {
            double v = 0.0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
                throw format_error(bad + "a number, got \"" + text + "\"");
            d.put(p->key, value::of_float(v));
        } else if (p->type == type_boolean) {
            if (text == "1" || text == "true" || text == "on")
                d.put(p->key, value::of_boolean(true));
            else if (text == "0" || text == "false" || text == "off")
                d.put(p->key, value::of_boolean(false));
            else
                throw format_error(bad + "on or off (1 or 0, true or false), got \"" + text + "\"");
        } else if (p->type == type_integer) {
            std::int32_t v = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (ec != std::errc() || end != text.data() + text.size())
                throw format_error(bad + "a whole number, got \"" + text + "\"");
            d.put(p->key, value::of_integer(v));
        } else {
            throw format_error("\"" + name + "\" is of a type ps-host cannot set (" + code_text(p->type) + ")");
        }
    }
    return d;
}

std::string value_text(const value& v)
{
    switch (v.type) {
    case type_integer: return std::to_string(v.integer);
    case type_float: {
        char buffer[64];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v.real);
        return ec == std::errc() ? std::string(buffer, end) : "?";
    }
    case type_boolean: return v.boolean ? "on" : "off";
    case type_enumerated: return code_text(v.enum_value);
    case type_text: return std::to_string(v.bytes.size()) + " characters of text";
    case type_data: return std::to_string(v.bytes.size()) + " bytes";
    case type_object: return "an object " + code_text(v.enum_type);
    default: return code_text(v.type);
    }
}

} // namespace ps_host
