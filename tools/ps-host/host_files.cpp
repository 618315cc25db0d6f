#include "tools/ps-host/host_files.h"

#include <fstream>
#include <system_error>

#include "tools/host-common/output_files.h"

namespace ps_host {

namespace {

constexpr const char* registry_header = "ps-host descriptor registry 1";
constexpr const char* action_header = "ps-host action 1";
constexpr std::size_t max_registry_key = 255;

std::string name_of(const std::filesystem::path& p)
{
    const std::u8string u = p.u8string();
    return std::string(u.begin(), u.end());
}

// The word after `word ` on a line, or empty when the line does not start so.
bool starts_with(const std::string& line, const std::string& word, std::string& rest)
{
    if (line.compare(0, word.size() + 1, word + " ") != 0)
        return false;
    rest = line.substr(word.size() + 1);
    return true;
}

} // namespace

std::string read_file(const std::filesystem::path& file)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec)
        throw file_error("cannot read " + name_of(file) + ": " + ec.message());
    if (size > max_file_bytes)
        throw file_error(name_of(file) + " is larger than any file ps-host writes");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw file_error("cannot open " + name_of(file));
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.gcount() != static_cast<std::streamsize>(text.size()))
        throw file_error("cannot read all of " + name_of(file));
    return text;
}

registry parse_registry(const std::string& text)
{
    const std::vector<std::string> lines = split_lines(text);
    if (lines.empty() || lines[0] != registry_header)
        throw format_error("not a ps-host descriptor registry (its first line is not \"" + std::string(registry_header)
                           + "\")");
    registry r;
    std::size_t line = 1;
    while (line < lines.size()) {
        std::string key;
        if (lines[line].empty()) {
            ++line;
            continue;
        }
        if (!starts_with(lines[line], "entry", key) || key.empty() || key.size() > max_registry_key)
            throw format_error("line " + std::to_string(line + 1) + " is not \"entry KEY\"");
        if (r.count(key) != 0)
            throw format_error("the entry " + key + " comes twice");
        if (r.size() >= max_items)
            throw format_error("a registry holds at most " + std::to_string(max_items) + " entries");
        ++line;
        descriptor d = parse_items(lines, line, -1);
        if (line >= lines.size() || lines[line] != "end")
            throw format_error("the entry " + key + " has no end line");
        ++line;
        r[key] = {std::move(d), true};
    }
    return r;
}

std::string registry_text(const registry& r)
{
    std::string out = std::string(registry_header) + "\n";
    for (const auto& [key, entry] : r) {
        if (!entry.persistent)
            continue;
        out += "entry " + key + "\n" + to_text(entry.d) + "end\n";
    }
    return out;
}

registry read_registry(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return {};
    try {
        return parse_registry(read_file(file));
    } catch (const format_error& e) {
        throw file_error("the registry file " + name_of(file) + " is damaged: " + e.what());
    }
}

void write_registry(const std::filesystem::path& file, const registry& r)
{
    stand_in::replace_file(file, "the registry", registry_text(r));
}

action parse_action(const std::string& text)
{
    const std::vector<std::string> lines = split_lines(text);
    if (lines.empty() || lines[0] != action_header)
        throw format_error("not a ps-host action (its first line is not \"" + std::string(action_header) + "\")");
    action a;
    std::string rest;
    if (lines.size() < 3 || !starts_with(lines[1], "filter", rest))
        throw format_error("line 2 is not \"filter 'CLSS' 'EVNT' NAME\"");
    // Two codes, each quoted ('klps', six characters) or 0x%08X, then the name.
    auto take_code = [&](std::uint32_t& out) {
        const std::size_t length = !rest.empty() && rest[0] == '\'' ? 6 : rest.find(' ');
        if (length == std::string::npos || length > rest.size())
            throw format_error("line 2 is not \"filter 'CLSS' 'EVNT' NAME\"");
        out = parse_code(rest.substr(0, length));
        rest.erase(0, length);
        if (rest.empty() || rest[0] != ' ')
            throw format_error("line 2 is not \"filter 'CLSS' 'EVNT' NAME\"");
        rest.erase(0, 1);
    };
    take_code(a.class_id);
    take_code(a.event_id);
    a.filter_name = rest;
    if (lines[2] == "dialog on")
        a.dialog = true;
    else if (lines[2] == "dialog off")
        a.dialog = false;
    else
        throw format_error("line 3 is not \"dialog on\" or \"dialog off\"");
    std::size_t line = 3;
    a.d = parse_items(lines, line, -1);
    if (line >= lines.size() || lines[line] != "end")
        throw format_error("the action has no end line");
    for (++line; line < lines.size(); ++line)
        if (!lines[line].empty())
            throw format_error("text after the action's end (line " + std::to_string(line + 1) + ")");
    return a;
}

std::string action_text(const action& a)
{
    return std::string(action_header) + "\nfilter " + code_text(a.class_id) + " " + code_text(a.event_id) + " "
           + a.filter_name + "\ndialog " + (a.dialog ? "on" : "off") + "\n" + to_text(a.d) + "end\n";
}

action read_action(const std::filesystem::path& file)
{
    try {
        return parse_action(read_file(file));
    } catch (const format_error& e) {
        throw file_error("the action file " + name_of(file) + " is damaged: " + e.what());
    }
}

void write_action(const std::filesystem::path& file, const action& a)
{
    stand_in::replace_file(file, "the action", action_text(a));
}

} // namespace ps_host
