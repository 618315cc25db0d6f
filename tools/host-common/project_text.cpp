#include "tools/host-common/project_text.h"

#include <fstream>

#include "tools/host-common/host_error.h"
#include "tools/host-common/output_files.h"

namespace stand_in {

namespace {

std::string trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

} // namespace

project_values read_project_text(const std::filesystem::path& path)
{
    project_values values;
    if (!std::filesystem::exists(path))
        return values;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw host_error("cannot read the project " + utf8_of(path), exit_bad_input);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string t = trim(line);
        if (t.empty() || t[0] == '#')
            continue;
        const auto eq = t.find('=');
        if (eq == std::string::npos || trim(t.substr(0, eq)).empty())
            throw host_error("the project " + utf8_of(path) + " is damaged at line " + std::to_string(number),
                             exit_bad_input);
        values[trim(t.substr(0, eq))] = trim(t.substr(eq + 1));
    }
    if (in.bad())
        throw host_error("cannot read the project " + utf8_of(path), exit_bad_input);
    return values;
}

std::string project_text(const std::string& header, const project_values& values)
{
    std::string text = header + "\n";
    for (const auto& [name, value] : values)
        text += name + " = " + value + "\n";
    return text;
}

void write_project_text(const std::filesystem::path& path, const std::string& header, const project_values& values)
{
    replace_file(path, "the project", project_text(header, values));
}

} // namespace stand_in
