#include "tools/velora-host/project_file.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tools/velora-host/stand_in_host.h"

namespace velora_host {

namespace {

std::string trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

const char* header = "# velora-host project: host parameter values and the plug-in's state";

} // namespace

project_values read_project(const std::filesystem::path& path)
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
    return values;
}

void write_project(const std::filesystem::path& path, const project_values& values)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << header << "\n";
    for (const auto& [name, value] : values)
        out << name << " = " << value << "\n";
    if (!out.flush())
        throw host_error("cannot write the project " + utf8_of(path), exit_bad_input);
}

std::string value_text(const host_parameter_object& p)
{
    if (p.is_text())
        return p.text;
    std::ostringstream s;
    s.precision(9);
    for (std::size_t i = 0; i < p.value.size(); ++i)
        s << (i ? " " : "") << p.value[i];
    return s.str();
}

void set_from_text(host_parameter_object& p, const std::string& text)
{
    if (p.is_text()) {
        p.text = text;
        return;
    }
    const std::size_t n = p.arity();
    if (n == 0)
        throw host_error("the parameter \"" + p.name + "\" holds no value", exit_usage);
    std::istringstream in(text);
    std::vector<double> v;
    for (std::size_t i = 0; i < n; ++i) {
        std::string word;
        in >> word;
        if (p.type == "OfxParamTypeBoolean" && (word == "true" || word == "on")) {
            v.push_back(1);
            continue;
        }
        if (p.type == "OfxParamTypeBoolean" && (word == "false" || word == "off")) {
            v.push_back(0);
            continue;
        }
        char* end = nullptr;
        const double d = std::strtod(word.c_str(), &end);
        // "nan" and "inf" read as numbers, but no parameter holds them.
        if (word.empty() || end == nullptr || *end != '\0' || !std::isfinite(d))
            throw host_error("\"" + text + "\" is no value of the parameter \"" + p.name + "\" ("
                                 + (n == 4 ? "four numbers: red green blue alpha" : "a number") + ")",
                             exit_usage);
        v.push_back(p.type == "OfxParamTypeDouble" || p.type == "OfxParamTypeRGBA" ? d : std::trunc(d));
    }
    std::string rest;
    if (in >> rest)
        throw host_error("\"" + text + "\" is no value of the parameter \"" + p.name + "\"", exit_usage);
    p.value = v;
    p.keys.clear();
}

project_values values_of(host_parameter_set& parameters)
{
    project_values values;
    for (auto& p : parameters.parameters)
        if (p->arity() > 0 || p->is_text())
            values[p->name] = value_text(*p);
    return values;
}

} // namespace velora_host
