#include "tools/velora-host/project_file.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tools/velora-host/stand_in_host.h"

namespace velora_host {

project_values read_project(const std::filesystem::path& path) { return stand_in::read_project_text(path); }

namespace {

const char* const header = "# velora-host project: host parameter values and the plug-in's state";

} // namespace

std::string project_text(const project_values& values) { return stand_in::project_text(header, values); }

void write_project(const std::filesystem::path& path, const project_values& values)
{
    stand_in::write_project_text(path, header, values);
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

std::string limit_to_range(host_parameter_object& p)
{
    if (p.arity() != 1 || p.value.empty())
        return {};
    double low = 0.0, high = 1.0;
    if (p.type != "OfxParamTypeBoolean") {
        const property* min = p.props.find("OfxParamPropMin");
        const property* max = p.props.find("OfxParamPropMax");
        if (!min || !max || min->dimension() < 1 || max->dimension() < 1 || min->kind != max->kind)
            return {};
        low = min->kind == property::real ? min->reals[0] : min->integers[0];
        high = max->kind == property::real ? max->reals[0] : max->integers[0];
    }
    const double asked = p.value[0];
    const double held = asked < low ? low : (asked > high ? high : asked);
    if (held == asked)
        return {};
    p.value[0] = held;
    std::ostringstream s;
    s.precision(9);
    s << "\"" << p.name << "\" = " << asked << " is outside its range " << low << ".." << high << "; it holds "
      << held;
    return s.str();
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
