// The parameter list: what add_param takes and copies, the values instances
// start with, and values as text.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "tools/ae-host/host_state.h"

namespace ae_host {

namespace {

std::string bounded_text(const char* p, std::size_t limit, bool& terminated)
{
    const void* nul = std::memchr(p, 0, limit);
    terminated = nul != nullptr;
    return terminated ? std::string(p, static_cast<const char*>(nul)) : std::string(p, limit);
}

// A C string the effect points at, read up to a sane length.
bool read_c_string(const char* p, std::string& out)
{
    if (p == nullptr)
        return false;
    constexpr std::size_t limit = 1 << 16;
    const std::size_t n = strnlen(p, limit);
    if (n == limit)
        return false;
    out.assign(p, n);
    return true;
}

std::vector<std::string> split_choices(const std::string& names)
{
    std::vector<std::string> out;
    std::string current;
    for (char c : names) {
        if (c == '|') {
            out.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    out.push_back(current);
    return out;
}

bool parse_number(const std::string& word, double& out)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return end != nullptr && *end == '\0' && std::isfinite(out);
}

std::string number_text(double v)
{
    std::ostringstream s;
    s.precision(9);
    s << v;
    return s.str();
}

template <typename T>
std::string range_problem(T valid_min, T slider_min, T slider_max, T valid_max, T dephault)
{
    if (!(valid_min <= slider_min && slider_min <= slider_max && slider_max <= valid_max))
        return "its slider range does not lie within its valid range";
    if (!(valid_min <= dephault && dephault <= valid_max))
        return "its default lies outside its valid range";
    return {};
}

} // namespace

std::string declare(const PF_ParamDef& def, const std::vector<declared_parameter>& so_far, declared_parameter& out)
{
    out = declared_parameter{};
    out.def = def;
    bool terminated = false;
    out.name = bounded_text(def.name, sizeof def.name, terminated);
    if (!terminated)
        return "its name is not terminated within 32 bytes";
    // Entry 0 is the host's own input layer; the effect's ids are its own.
    for (std::size_t i = 1; i < so_far.size(); ++i)
        if (const auto& p = so_far[i]; p.def.uu.id == def.uu.id)
            return "its id " + std::to_string(def.uu.id) + " is already the id of \"" + p.name + "\"";

    switch (def.param_type) {
    case PF_Param_LAYER:
    case PF_Param_ANGLE:
    case PF_Param_POINT:
    case PF_Param_NO_DATA:
    case PF_Param_GROUP_START:
    case PF_Param_GROUP_END:
    case PF_Param_POINT_3D:
        break;
    case PF_Param_SLIDER: {
        const auto& s = def.u.sd;
        if (std::string why = range_problem(s.valid_min, s.slider_min, s.slider_max, s.valid_max, s.dephault);
            !why.empty())
            return why;
        break;
    }
    case PF_Param_FIX_SLIDER: {
        const auto& s = def.u.fd;
        if (std::string why = range_problem(s.valid_min, s.slider_min, s.slider_max, s.valid_max, s.dephault);
            !why.empty())
            return why;
        break;
    }
    case PF_Param_FLOAT_SLIDER: {
        const auto& s = def.u.fs_d;
        if (!std::isfinite(s.valid_min) || !std::isfinite(s.valid_max) || !std::isfinite(s.dephault))
            return "its range or default is not a number";
        if (std::string why = range_problem(s.valid_min, s.slider_min, s.slider_max, s.valid_max, s.dephault);
            !why.empty())
            return why;
        if (s.precision < 0 || s.precision > 6)
            return "its precision " + std::to_string(s.precision) + " is not 0 to 6";
        break;
    }
    case PF_Param_CHECKBOX:
        if (def.u.bd.u.nameptr != nullptr && !read_c_string(def.u.bd.u.nameptr, out.checkbox_text))
            return "its text is not a terminated string";
        out.def.u.bd.u.nameptr = nullptr;
        break;
    case PF_Param_COLOR:
        break;
    case PF_Param_POPUP: {
        const auto& p = def.u.pd;
        if (!read_c_string(p.u.namesptr, out.popup_names))
            return "it has no choices";
        out.choices = split_choices(out.popup_names);
        if (p.num_choices < 1 || static_cast<std::size_t>(p.num_choices) != out.choices.size())
            return "it claims " + std::to_string(p.num_choices) + " choices but names "
                 + std::to_string(out.choices.size()) + " (\"" + out.popup_names + "\")";
        if (p.dephault < 1 || p.dephault > p.num_choices)
            return "its default entry " + std::to_string(p.dephault) + " is not one of its "
                 + std::to_string(p.num_choices) + " choices";
        out.def.u.pd.u.namesptr = nullptr;
        break;
    }
    case PF_Param_BUTTON:
        if (def.u.button_d.u.namesptr != nullptr && !read_c_string(def.u.button_d.u.namesptr, out.checkbox_text))
            return "its label is not a terminated string";
        out.def.u.button_d.u.namesptr = nullptr;
        break;
    case PF_Param_CUSTOM:
    case PF_Param_ARBITRARY_DATA:
    case PF_Param_PATH:
        return "the stand-in host keeps no parameters of type " + std::to_string(def.param_type);
    default:
        return "its type " + std::to_string(def.param_type) + " is no parameter type";
    }
    return {};
}

PF_ParamDef default_value(const declared_parameter& p)
{
    PF_ParamDef v = p.def;
    v.uu.change_flags = 0;
    switch (v.param_type) {
    case PF_Param_SLIDER: v.u.sd.value = v.u.sd.dephault; break;
    case PF_Param_FIX_SLIDER: v.u.fd.value = v.u.fd.dephault; break;
    case PF_Param_ANGLE: v.u.ad.value = v.u.ad.dephault; break;
    case PF_Param_FLOAT_SLIDER: v.u.fs_d.value = v.u.fs_d.dephault; break;
    case PF_Param_CHECKBOX:
        v.u.bd.value = v.u.bd.dephault != 0 ? 1 : 0;
        v.u.bd.u.nameptr = p.checkbox_text.c_str();
        break;
    case PF_Param_COLOR: v.u.cd.value = v.u.cd.dephault; break;
    case PF_Param_POINT:
        v.u.td.x_value = v.u.td.x_dephault;
        v.u.td.y_value = v.u.td.y_dephault;
        break;
    case PF_Param_POPUP:
        v.u.pd.value = v.u.pd.dephault;
        v.u.pd.u.namesptr = p.popup_names.c_str();
        break;
    case PF_Param_BUTTON: v.u.button_d.u.namesptr = p.checkbox_text.c_str(); break;
    case PF_Param_POINT_3D:
        v.u.point3d_d.x_value = v.u.point3d_d.x_dephault;
        v.u.point3d_d.y_value = v.u.point3d_d.y_dephault;
        v.u.point3d_d.z_value = v.u.point3d_d.z_dephault;
        break;
    default: break;
    }
    return v;
}

void copy_value(PF_ParamDef& to, const PF_ParamDef& from)
{
    switch (to.param_type) {
    case PF_Param_SLIDER: to.u.sd.value = from.u.sd.value; break;
    case PF_Param_FIX_SLIDER: to.u.fd.value = from.u.fd.value; break;
    case PF_Param_ANGLE: to.u.ad.value = from.u.ad.value; break;
    case PF_Param_FLOAT_SLIDER: to.u.fs_d.value = from.u.fs_d.value; break;
    case PF_Param_CHECKBOX: to.u.bd.value = from.u.bd.value != 0 ? 1 : 0; break;
    case PF_Param_COLOR: to.u.cd.value = from.u.cd.value; break;
    case PF_Param_POINT:
        to.u.td.x_value = from.u.td.x_value;
        to.u.td.y_value = from.u.td.y_value;
        break;
    case PF_Param_POPUP: to.u.pd.value = from.u.pd.value; break;
    case PF_Param_POINT_3D:
        to.u.point3d_d.x_value = from.u.point3d_d.x_value;
        to.u.point3d_d.y_value = from.u.point3d_d.y_value;
        to.u.point3d_d.z_value = from.u.point3d_d.z_value;
        break;
    default: break;
    }
}

std::string value_text(const declared_parameter& p, const PF_ParamDef& v)
{
    switch (p.def.param_type) {
    case PF_Param_SLIDER: return std::to_string(v.u.sd.value);
    case PF_Param_FLOAT_SLIDER: return number_text(v.u.fs_d.value);
    case PF_Param_CHECKBOX: return v.u.bd.value != 0 ? "on" : "off";
    case PF_Param_POPUP:
        if (v.u.pd.value >= 1 && static_cast<std::size_t>(v.u.pd.value) <= p.choices.size())
            return p.choices[static_cast<std::size_t>(v.u.pd.value) - 1];
        return {};
    case PF_Param_COLOR: {
        const PF_Pixel& c = v.u.cd.value;
        return std::to_string(c.red) + " " + std::to_string(c.green) + " " + std::to_string(c.blue) + " "
             + std::to_string(c.alpha);
    }
    default: return {};
    }
}

PF_ParamDef value_of_text(const declared_parameter& p, const std::string& text)
{
    PF_ParamDef v = default_value(p);
    auto refuse = [&](const std::string& what) -> PF_ParamDef {
        throw host_error("\"" + text + "\" is no value of the parameter \"" + p.name + "\" (" + what + ")",
                         exit_usage);
    };
    std::istringstream words(text);
    std::vector<std::string> w;
    for (std::string one; words >> one;)
        w.push_back(one);
    double d = 0;
    switch (p.def.param_type) {
    case PF_Param_SLIDER: {
        const auto& s = p.def.u.sd;
        const std::string range = std::to_string(s.valid_min) + " to " + std::to_string(s.valid_max);
        if (w.size() != 1 || !parse_number(w[0], d) || d != std::trunc(d))
            return refuse("a whole number from " + range);
        if (d < s.valid_min || d > s.valid_max)
            return refuse("from " + range);
        v.u.sd.value = static_cast<PF_ParamValue>(d);
        return v;
    }
    case PF_Param_FLOAT_SLIDER: {
        const auto& s = p.def.u.fs_d;
        const std::string range = number_text(s.valid_min) + " to " + number_text(s.valid_max);
        if (w.size() != 1 || !parse_number(w[0], d))
            return refuse("a number from " + range);
        if (d < s.valid_min || d > s.valid_max)
            return refuse("from " + range);
        v.u.fs_d.value = d;
        return v;
    }
    case PF_Param_CHECKBOX:
        if (w.size() == 1 && (w[0] == "on" || w[0] == "true" || w[0] == "1"))
            v.u.bd.value = 1;
        else if (w.size() == 1 && (w[0] == "off" || w[0] == "false" || w[0] == "0"))
            v.u.bd.value = 0;
        else
            return refuse("on or off");
        return v;
    case PF_Param_POPUP:
        for (std::size_t k = 0; k < p.choices.size(); ++k)
            if (p.choices[k] == text) {
                v.u.pd.value = static_cast<PF_ParamValue>(k + 1);
                return v;
            }
        return refuse("one of " + p.popup_names);
    case PF_Param_COLOR: {
        A_u_char c[4] = {0, 0, 0, 255};
        if (w.size() != 3 && w.size() != 4)
            return refuse("red green blue and alpha from 0 to 255");
        for (std::size_t k = 0; k < w.size(); ++k) {
            if (!parse_number(w[k], d) || d != std::trunc(d) || d < 0 || d > 255)
                return refuse("red green blue and alpha from 0 to 255");
            c[k] = static_cast<A_u_char>(d);
        }
        v.u.cd.value = PF_Pixel{c[3], c[0], c[1], c[2]};
        return v;
    }
    default:
        return refuse("the host sets no value of this type");
    }
}

} // namespace ae_host
