#include "hosts/ofx/ofx_describe.h"

#include <string>
#include <utility>

#include "core/framework/log.h"
#include "hosts/ofx/ofx_host_interface.h"
#include "hosts/ofx/ofx_parameter_sync.h"
#include "hosts/ofx/ofx_wrappers.h"
#include "sdk/ofx/ofx_param.h"

namespace kl1::openfx {

namespace {

// A property the effect does without when the host refuses it: hosts keep
// to the standard's property reference, which not every host reads alike,
// and a label, a range or a secret flag only shapes how the host shows the
// effect. What the effect cannot work without (its contexts and pixel
// depths, its clips' components, its parameters' defaults) is set directly:
// a refusal of one of those ends the describe action with the host's status.
template <typename Set>
void optional_property(const std::string& object, const char* name, Set&& set)
{
    try {
        set();
    } catch (const host_call_failed& e) {
        log("The host refused the optional property {0} of \"{1}\" (status {2}); describing goes on without it.",
            name, object, e.status);
    }
}

void set_number(const property_set& p, const char* name, double v) { p.set_double(name, v); }
void set_number(const property_set& p, const char* name, int v) { p.set_int(name, v); }

// The bounds of a number parameter and of its slider, both the range.
template <typename T>
void describe_range(const property_set& p, const std::string& parameter, T min, T max)
{
    const std::pair<const char*, T> bounds[] = {
        {ofx::param_prop_min, min},
        {ofx::param_prop_max, max},
        {ofx::param_prop_display_min, min},
        {ofx::param_prop_display_max, max},
    };
    for (const auto& [name, value] : bounds)
        optional_property(parameter, name, [&] { set_number(p, name, value); });
}

void define_component_parameter(const parameter_set& set, iparameter_v1& parameter)
{
    const parameter_value v = parameter.get_value();
    const std::string name = parameter.get_name();
    const bool hidden = (parameter.get_flags() & parameter_flag_hidden) != 0;

    const char* type = nullptr;
    switch (parameter.get_type()) {
    case parameter_continuous: type = ofx::param_type_double; break;
    case parameter_integral: type = ofx::param_type_integer; break;
    case parameter_boolean: type = ofx::param_type_boolean; break;
    case parameter_color: type = ofx::param_type_rgba; break;
    default: return;
    }
    const property_set p = set.define(type, name.c_str());
    auto optional = [&](const char* property, auto&& value) { optional_property(name, property, value); };
    switch (parameter.get_type()) {
    case parameter_continuous:
        p.set_double(ofx::param_prop_default, v.default_value.f);
        describe_range<double>(p, name, v.min_value.f, v.max_value.f);
        break;
    case parameter_integral:
        p.set_int(ofx::param_prop_default, v.default_value.i);
        describe_range<int>(p, name, v.min_value.i, v.max_value.i);
        break;
    case parameter_boolean:
        p.set_int(ofx::param_prop_default, v.default_value.b != 0 ? 1 : 0);
        break;
    case parameter_color:
        // Stored alpha first; the host's order is red, green, blue, alpha.
        p.set_double(ofx::param_prop_default, v.default_value.color[1], 0);
        p.set_double(ofx::param_prop_default, v.default_value.color[2], 1);
        p.set_double(ofx::param_prop_default, v.default_value.color[3], 2);
        p.set_double(ofx::param_prop_default, v.default_value.color[0], 3);
        break;
    default: break;
    }
    optional(ofx::param_prop_script_name, [&] { p.set_string(ofx::param_prop_script_name, name.c_str()); });
    optional(ofx::prop_label, [&] { p.set_string(ofx::prop_label, name.c_str()); });
    if (hidden && parameter.get_type() != parameter_color)
        optional(ofx::param_prop_secret, [&] { p.set_int(ofx::param_prop_secret, 1); });
}

} // namespace

ofx::status Describe(const void* handle)
{
    if (!describe_component)
        return ofx::stat_failed;
    // A host may describe more than once; each describe attaches a fresh
    // host object, and the component's parameter list is built anew with it
    // instead of growing a second copy.
    if (describe_component->get_host())
        describe_component->detach_host();
    describe_component->set_host(std::make_shared<ofx_host_interface>(describe_component));

    const property_set p = image_effect(handle).properties();
    const std::string effect = describe_component->get_name();
    optional_property(effect, ofx::effect_prop_multiple_clip_depths,
                      [&] { p.set_int(ofx::effect_prop_multiple_clip_depths, 0); });
    p.set_string(ofx::effect_prop_supported_pixel_depths, ofx::bit_depth_float);
    optional_property(effect, ofx::prop_label, [&] { p.set_string(ofx::prop_label, effect.c_str()); });
    optional_property(effect, ofx::effect_plugin_prop_grouping, [&] {
        p.set_string(ofx::effect_plugin_prop_grouping, describe_component->get_vendor().c_str());
    });
    p.set_string(ofx::effect_prop_supported_contexts, ofx::context_filter);
    return ofx::stat_ok;
}

ofx::status DescribeInContext(const void* handle)
{
    const image_effect effect(handle);
    effect.define_clip(ofx::clip_output).set_string(ofx::effect_prop_supported_components, ofx::image_component_rgba);
    effect.define_clip(ofx::clip_source).set_string(ofx::effect_prop_supported_components, ofx::image_component_rgba);
    if (!describe_component)
        return ofx::stat_failed;

    const parameter_set set = effect.parameters();
    const property_set gui = set.define(ofx::param_type_push_button, open_gui_parameter_name);
    optional_property(open_gui_parameter_name, ofx::param_prop_evaluate_on_change,
                      [&] { gui.set_int(ofx::param_prop_evaluate_on_change, 0); });
    const property_set state = set.define(ofx::param_type_custom, state_parameter_name);
    optional_property(state_parameter_name, ofx::param_prop_secret, [&] { state.set_int(ofx::param_prop_secret, 1); });
    optional_property(state_parameter_name, ofx::param_prop_persistent,
                      [&] { state.set_int(ofx::param_prop_persistent, 1); });

    const std::int32_t count = describe_component->get_parameter_count();
    for (std::int32_t i = 0; i < count; ++i)
        if (auto parameter = describe_component->get_parameter(i))
            define_component_parameter(set, *parameter);
    return ofx::stat_ok;
}

} // namespace kl1::openfx
