#include "hosts/ae/ae_param_mapping.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace kl1::aex {

bool is_popup(const parameter_value& v)
{
    return v.type == parameter_integral
        && std::llabs(std::int64_t{v.max_value.i} - v.min_value.i + 1) <= 15;
}

std::string popup_names(iparameter_v1& parameter, const parameter_value& v)
{
    std::string names;
    for (std::int64_t k = v.min_value.i; k <= v.max_value.i; ++k) {
        parameter_value choice = v;
        choice.value.i = static_cast<std::int32_t>(k);
        std::string text;
        parameter.to_string(choice, text, 2);
        names += text;
        if (!text.empty() && k != v.max_value.i)
            names += '|';
    }
    return names;
}

PF_Pixel color_pixel(const float color[4])
{
    return {static_cast<A_u_char>(color[0] * 255.0f), static_cast<A_u_char>(color[1] * 255.0f),
            static_cast<A_u_char>(color[2] * 255.0f), static_cast<A_u_char>(color[3] * 255.0f)};
}

bool describe_host_parameter(iparameter_v1& parameter, std::int32_t index, PF_ParamDef& def, std::string& names)
{
    def = PF_ParamDef{};
    const parameter_value v = parameter.get_value();
    const parameter_value& d = v;   // default_value inside the record
    def.uu.id = index;
    def.flags = PF_ParamFlag_SUPERVISE;
    def.ui_flags = (parameter.get_flags() & parameter_flag_hidden) != 0 ? PF_PUI_NO_ECW_UI : 0;
    switch (parameter.get_type()) {
    case parameter_continuous: {
        def.param_type = PF_Param_FLOAT_SLIDER;
        PF_FloatSliderDef& s = def.u.fs_d;
        s.valid_min = s.slider_min = d.min_value.f;
        s.valid_max = s.slider_max = d.max_value.f;
        s.value = d.default_value.f;
        s.dephault = d.default_value.f;
        s.precision = d.max_value.f - d.min_value.f >= 100.0f ? 1 : 2;
        s.display_flags = 0;
        s.fs_flags = 0;
        s.curve_tolerance = 0.05f;
        s.phase = 0.0;
        return true;
    }
    case parameter_integral:
        if (is_popup(v)) {
            def.param_type = PF_Param_POPUP;
            PF_PopupDef& p = def.u.pd;
            p.num_choices = static_cast<A_short>(d.max_value.i - d.min_value.i + 1);
            p.dephault = static_cast<A_short>(d.default_value.i - d.min_value.i + 1);
            p.value = p.dephault;
            names = popup_names(parameter, v);
            p.u.namesptr = names.c_str();
        } else {
            def.param_type = PF_Param_SLIDER;
            PF_SliderDef& s = def.u.sd;
            s.valid_min = s.slider_min = d.min_value.i;
            s.valid_max = s.slider_max = d.max_value.i;
            s.value = s.dephault = d.default_value.i;
        }
        return true;
    case parameter_boolean:
        def.param_type = PF_Param_CHECKBOX;
        names = "On";
        def.u.bd.u.nameptr = names.c_str();
        def.u.bd.value = d.default_value.b != 0 ? 1 : 0;
        def.u.bd.dephault = static_cast<PF_Boolean>(def.u.bd.value);
        return true;
    case parameter_color: {
        def.param_type = PF_Param_COLOR;
        const float* c = d.default_value.color;
        const PF_Pixel pixel{255, static_cast<A_u_char>(c[1] * 255.0f), static_cast<A_u_char>(c[2] * 255.0f),
                             static_cast<A_u_char>(c[3] * 255.0f)};
        def.u.cd.value = def.u.cd.dephault = pixel;
        return true;
    }
    default: return false;
    }
}

std::int32_t state_hash(const state_bytes& state)
{
    std::uint32_t sum = 0;
    for (std::uint8_t b : state)
        sum += b;
    return static_cast<std::int32_t>(sum & 0x7FFF);
}

host_value_update store_host_value(const parameter_value& v, PF_ParamDef& def)
{
    host_value_update u;
    switch (def.param_type) {
    case PF_Param_FLOAT_SLIDER: {
        const double value = static_cast<double>(v.value.f);
        u = {true, value != def.u.fs_d.value, value};
        def.u.fs_d.value = value;
        break;
    }
    case PF_Param_SLIDER:
    case PF_Param_FIX_SLIDER:
        u = {true, v.value.i != def.u.sd.value, static_cast<double>(v.value.i)};
        def.u.sd.value = v.value.i;
        break;
    case PF_Param_POPUP: {
        const std::int64_t value = std::int64_t{v.value.i} - v.min_value.i + 1;
        u = {true, value != def.u.pd.value, static_cast<double>(value)};
        def.u.pd.value = static_cast<PF_ParamValue>(value);
        break;
    }
    case PF_Param_CHECKBOX: {
        const bool on = v.value.b != 0;
        u = {true, on != (def.u.bd.value != 0), on ? 1.0 : 0.0};
        def.u.bd.value = on ? 1 : 0;
        break;
    }
    case PF_Param_COLOR: {
        const PF_Pixel pixel = color_pixel(v.value.color);
        const PF_Pixel& old = def.u.cd.value;
        u = {true, std::memcmp(&pixel, &old, sizeof pixel) != 0, 0.0};
        def.u.cd.value = pixel;
        break;
    }
    default: break;
    }
    return u;
}

} // namespace kl1::aex
