// The component's parameters as the host's: declared at parameter set-up,
// copied from the host before each frame and after each user change, written
// back after editor changes, and shown or hidden by their enabled state.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "core/framework/id.h"
#include "core/framework/log.h"
#include "core/framework/parameters.h"
#include "hosts/ae/ae_commands.h"
#include "hosts/ae/ae_globals.h"
#include "hosts/ae/ae_param_mapping.h"
#include "hosts/ae/aex_host_interface.h"

namespace kl1::aex {

namespace {

constexpr A_long application_premiere = ae_four_cc("PrMr");

bool in_premiere(const PF_InData* in_data) { return in_data->appl_id == application_premiere; }

// An AEGP reference that the command disposes of when it is done.
template <typename Handle>
class aegp_reference {
public:
    using disposer = std::function<A_Err(Handle)>;
    aegp_reference(A_Err error, Handle handle, disposer dispose)
        : error_(error), handle_(error == 0 ? handle : nullptr), dispose_(std::move(dispose))
    {
    }
    ~aegp_reference() { dispose(); }
    aegp_reference(const aegp_reference&) = delete;
    aegp_reference& operator=(const aegp_reference&) = delete;

    Handle get() const { return handle_; }
    A_Err error() const { return error_; }
    A_Err dispose()
    {
        if (handle_ == nullptr)
            return 0;
        const A_Err e = dispose_(handle_);
        handle_ = nullptr;
        return e;
    }

private:
    A_Err error_;
    Handle handle_;
    disposer dispose_;
};

// The effect as an AEGP effect, for the stream calls of one command; empty
// where the host offers no such reference (Premiere Pro).
std::unique_ptr<aegp_reference<AEGP_EffectRefH>> new_effect_reference(suite_cache& suites, const PF_InData* in_data,
                                                                      bool effect_suite_2)
{
    const AEGP_PFInterfaceSuite1& pf = suites.pf_interface_suite();
    AEGP_EffectRefH effect = nullptr;
    const A_Err e = pf.AEGP_GetNewEffectForEffect != nullptr
                        ? pf.AEGP_GetNewEffectForEffect(0, in_data->effect_ref, &effect)
                        : A_Err{0};
    // The effect suite only when there is an effect to dispose of: Premiere
    // Pro offers none.
    return std::make_unique<aegp_reference<AEGP_EffectRefH>>(e, effect, [&suites, effect_suite_2](AEGP_EffectRefH h) {
        return (effect_suite_2 ? suites.effect_suite2() : suites.effect_suite1()).AEGP_DisposeEffect(h);
    });
}

// A parameter's stream through either version of the stream suite (both
// have these two functions at the same places).
template <typename StreamSuite>
std::unique_ptr<aegp_reference<AEGP_StreamRefH>> new_stream_reference(const StreamSuite& streams,
                                                                      AEGP_EffectRefH effect, PF_ParamIndex index)
{
    AEGP_StreamRefH stream = nullptr;
    const A_Err e = streams.AEGP_GetNewEffectStreamByIndex(0, effect, index, &stream);
    return std::make_unique<aegp_reference<AEGP_StreamRefH>>(e, stream, streams.AEGP_DisposeStream);
}

// A checkbox that is on is a stream value from 1 to 256.
double checkbox_stream_value(bool on)
{
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    return on ? static_cast<double>(std::rand() & 0xFF) + 1.0 : 0.0;
}

void mark_changed(PF_ParamDef& def, ihost_v1& host)
{
    def.uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;
    host.request_redraw();
}

} // namespace

PF_Err ParamsSetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef*[], PF_LayerDef*)
{
    std::shared_ptr<icomponent_v1> component(create_ccomponent());
    if (!component)
        return PF_Err_OUT_OF_MEMORY;
    auto host = std::make_shared<aex_host_interface>(component);
    component->set_host(host);
    struct detach_at_end {
        icomponent_v1& c;
        ~detach_at_end() { c.detach_host(); }
    } detach{*component};

    const std::int32_t count = component->get_parameter_count();
    const bool premiere = in_premiere(in_data);
    if (!premiere) {
        reported_suite ui(in_data, out_data, kPFEffectUISuite, kPFEffectUISuiteVersion1,
                          "Couldn't load Effect UI suite.", "Couldn't unload Effect UI suite.");
        if (const auto* suite = static_cast<const PF_EffectUISuite1*>(ui.get()))
            suite->PF_SetOptionsButtonName(in_data->effect_ref, "Open GUI");
    }

    for (std::int32_t i = 0; i < count; ++i) {
        const auto parameter = component->get_parameter(i);
        if (!parameter)
            continue;
        PF_ParamDef def;
        std::string names;
        if (!describe_host_parameter(*parameter, i, def, names))
            continue;
        const std::string name = parameter->get_name().substr(0, PF_MAX_EFFECT_PARAM_NAME_LEN);
        in_data->utils->ansi.strcpy(def.name, name.c_str());
        if (const PF_Err e = in_data->inter.add_param(in_data->effect_ref, -1, &def))
            return e;
    }

    if (!premiere) {
        PF_CustomUIInfo info{};
        info.events = PF_CustomEFlag_COMP | PF_CustomEFlag_LAYER | PF_CustomEFlag_EFFECT;
        if (in_data->inter.register_ui != nullptr)
            in_data->inter.register_ui(in_data->effect_ref, &info);
    } else {
        PF_ParamDef def{};
        def.param_type = PF_Param_SLIDER;
        def.uu.id = count;
        def.ui_flags = PF_PUI_NO_ECW_UI;
        def.flags = PF_ParamFlag_SUPERVISE;
        def.u.sd.valid_min = def.u.sd.slider_min = 0;
        def.u.sd.valid_max = def.u.sd.slider_max = 32767;
        in_data->utils->ansi.strcpy(def.name, "ComponentStateHash");
        if (const PF_Err e = in_data->inter.add_param(in_data->effect_ref, -1, &def))
            return e;
    }
    out_data->num_params = count + (premiere ? 2 : 1);
    return PF_Err_NONE;
}

PF_Err AeSetParamFromHost(PF_InData* in_data, const PF_ParamDef* def)
{
    instance_scope scope(in_data);
    if (!scope.found() || def == nullptr)
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    set_param_from_host(*scope.component, *def);
    return PF_Err_NONE;
}

void set_param_from_host(icomponent_v1& component, const PF_ParamDef& def)
{
    const std::string name(def.name, strnlen(def.name, sizeof def.name));
    const auto parameter = component.get_parameter_by_id(kl1::id(name));
    if (!parameter)
        return;
    auto* integral = dynamic_cast<cparameter_integral_v1*>(parameter.get());
    switch (def.param_type) {
    case PF_Param_SLIDER:
    case PF_Param_FIX_SLIDER:
        if (integral)
            integral->set(def.u.sd.value, true);
        break;
    case PF_Param_CHECKBOX:
        if (auto* boolean = dynamic_cast<cparameter_boolean_v1*>(parameter.get()))
            boolean->set(def.u.bd.value != 0, true);
        break;
    case PF_Param_COLOR:
        if (auto* colour = dynamic_cast<cparameter_color_v1*>(parameter.get())) {
            const PF_Pixel& p = def.u.cd.value;
            const float lanes[4] = {p.alpha / 255.0f, p.red / 255.0f, p.green / 255.0f, p.blue / 255.0f};
            colour->set(lanes, true);
        }
        break;
    case PF_Param_POPUP:
        if (integral) {
            const std::int64_t value = std::int64_t{def.u.pd.value} + parameter->get_value().min_value.i - 1;
            if (value >= INT32_MIN && value <= INT32_MAX)
                integral->set(static_cast<std::int32_t>(value), true);
        }
        break;
    case PF_Param_FLOAT_SLIDER:
        if (auto* continuous = dynamic_cast<cparameter_continuous_v1*>(parameter.get()))
            continuous->set(static_cast<float>(def.u.fs_d.value), true);
        break;
    default: break;
    }
}

PF_Err AePushChangedParamsToHost(PF_InData* in_data, PF_OutData*, PF_ParamDef* params[])
{
    instance_scope scope(in_data);
    if (!scope.found())
        return PF_Err_NONE;
    suite_cache& suites = scope.suites;
    const std::shared_ptr<icomponent_v1> component = scope.component;
    aex_host_interface* host = scope.ae_host();
    if (host == nullptr)
        return PF_Err_NONE;

    const auto effect = new_effect_reference(suites, in_data, false);
    const bool streams = effect->get() != nullptr;
    const AEGP_StreamSuite4* stream_suite = streams ? &suites.stream_suite4() : nullptr;
    const std::int32_t host_params = in_data->num_params;

    A_Err result = 0;
    for (std::int32_t idx = host->pop_changed_parameter(); idx != -1; idx = host->pop_changed_parameter()) {
        const auto parameter = component->get_parameter(idx);
        // The host's list runs to num_params; an index outside it is not the
        // host's to write.
        if (!parameter || idx + 1 >= host_params || params[idx + 1] == nullptr)
            continue;
        const parameter_value v = parameter->get_value();
        PF_ParamDef& def = *params[idx + 1];
        std::unique_ptr<aegp_reference<AEGP_StreamRefH>> stream;
        if (streams)
            stream = new_stream_reference(*stream_suite, effect->get(), idx + 1);

        const PF_Pixel old_colour = def.u.cd.value;
        PF_ParamDef updated = def;
        const host_value_update u = store_host_value(v, updated);
        if (!u.mapped || !u.changed)
            continue;
        if (stream && stream->get() != nullptr) {
            AEGP_StreamValue2 value{};
            value.streamH = stream->get();
            bool write = true;
            if (def.param_type == PF_Param_COLOR) {
                const float* c = v.value.color;
                write = !(old_colour.alpha / 255.0f == c[0] && old_colour.red / 255.0f == c[1]
                          && old_colour.green / 255.0f == c[2] && old_colour.blue / 255.0f == c[3]);
                value.val.color = {c[0], c[1], c[2], c[3]};
            } else if (def.param_type == PF_Param_CHECKBOX) {
                value.val.one_d = checkbox_stream_value(v.value.b != 0);
            } else {
                value.val.one_d = u.stream_value;
            }
            if (write)
                result = stream_suite->AEGP_SetStreamValue(0, stream->get(), &value);
        }
        def = updated;
        mark_changed(def, *host);
    }

    if (in_premiere(in_data)) {
        const std::int32_t n = component->get_parameter_count();
        if (n + 1 < host_params && params[n + 1] != nullptr) {
            PF_ParamDef& def = *params[n + 1];
            std::unique_ptr<aegp_reference<AEGP_StreamRefH>> stream;
            if (streams)
                stream = new_stream_reference(*stream_suite, effect->get(), n + 1);
            const std::int32_t hash = state_hash(component->get_state());
            if (hash != def.u.sd.value) {
                if (stream && stream->get() != nullptr) {
                    AEGP_StreamValue2 value{};
                    value.streamH = stream->get();
                    value.val.one_d = hash;
                    result = stream_suite->AEGP_SetStreamValue(0, stream->get(), &value);
                }
                def.u.sd.value = hash;
                mark_changed(def, *host);
            }
        }
    }
    return result;
}

PF_Err UserChangedParam(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                        PF_UserChangedParamExtra* extra)
{
    if (extra == nullptr)
        return PF_Err_NONE;
    if (extra->param_index >= 0 && extra->param_index < in_data->num_params)
        AeSetParamFromHost(in_data, params[extra->param_index]);
    AePushChangedParamsToHost(in_data, out_data, params);
    return PF_Err_NONE;
}

PF_Err UpdateParamsUI(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[])
{
    out_data->out_flags |= PF_OutFlag_REFRESH_UI;
    instance_scope scope(in_data);
    if (!scope.found())
        return PF_Err_NONE;
    suite_cache& suites = scope.suites;
    aex_host_interface* host = scope.ae_host();
    if (host == nullptr || host->enabled_bits.empty())
        return PF_Err_NONE;

    const std::vector<bool> bits = host->enabled_bits;
    A_Err result = 0;
    for (std::size_t i = 0; i < bits.size(); ++i) {
        const auto index = static_cast<PF_ParamIndex>(i + 1);
        if (index >= in_data->num_params || params[index] == nullptr)
            break;
        const bool enabled = bits[i];
        PF_ParamDef& def = *params[index];
        if (in_premiere(in_data)) {
            const bool visible = (def.ui_flags & PF_PUI_INVISIBLE) == 0;
            if (enabled != visible) {
                if (enabled)
                    def.ui_flags &= ~PF_PUI_INVISIBLE;
                else
                    def.ui_flags |= PF_PUI_INVISIBLE;
            }
            result = suites.param_utils_suite().PF_UpdateParamUI(in_data->effect_ref, index, &def);
        } else {
            const auto effect = new_effect_reference(suites, in_data, true);
            if (effect->get() == nullptr) {
                result = effect->error();
                continue;
            }
            const auto stream = new_stream_reference(suites.stream_suite2(), effect->get(), index);
            if (stream->get() != nullptr)
                suites.dynamic_stream_suite().AEGP_SetDynamicStreamFlag(stream->get(), AEGP_DynStreamFlag_HIDDEN,
                                                                        false, !enabled);
            stream->dispose();
            result = effect->dispose();
        }
    }
    return result;
}

} // namespace kl1::aex
