// One frame: frame set-up copies the host's values into the component and
// lets it prepare its render table, render runs every pixel of the input
// layer through it into the output, frame set-down closes the frame.
#include <algorithm>
#include <exception>

#include "core/framework/log.h"
#include "core/lut/lut17.h"
#include "hosts/ae/ae_commands.h"
#include "hosts/ae/ae_globals.h"
#include "hosts/ae/ae_render.h"
#include "hosts/ae/aex_host_interface.h"

namespace kl1::aex {

namespace {

constexpr float scale8_in = 1.0f / 255.0f;
constexpr float scale16_in = 1.0f / 32767.0f;

} // namespace

namespace {

struct depth8 {
    using pixel = PF_Pixel8;
    static float in(A_u_char v) { return static_cast<float>(v) * scale8_in; }
    static A_u_char out(float v) { return static_cast<A_u_char>(v * 255.0f); }
};

struct depth16 {
    using pixel = PF_Pixel16;
    // Host worlds hold 0..32768; a larger sample is not a value the host
    // can hand over and is taken as the largest one.
    static float in(A_u_short v) { return static_cast<float>(std::min<A_u_short>(v, PF_MAX_CHAN16)) * scale16_in; }
    static A_u_short out(float v) { return static_cast<A_u_short>(v * 32767.0f); }
};

template <typename Depth>
PF_Err process_pixel(void* refcon, A_long x, A_long y, const typename Depth::pixel* in, typename Depth::pixel* out)
{
    try {
        const float4 in_f{Depth::in(in->alpha), Depth::in(in->red), Depth::in(in->green), Depth::in(in->blue)};
        float4 out_f;
        (*static_cast<const pass_lookup*>(refcon))(x, y, in_f, out_f);
        out->alpha = Depth::out(out_f.a);
        out->red = Depth::out(out_f.r);
        out->green = Depth::out(out_f.g);
        out->blue = Depth::out(out_f.b);
        return PF_Err_NONE;
    } catch (...) {
        // The host's iterate is between us and the entry point: nothing
        // thrown may pass through it.
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    }
}

} // namespace

PF_Err ProcessPixel8(void* refcon, A_long x, A_long y, PF_Pixel8* in, PF_Pixel8* out)
{
    return process_pixel<depth8>(refcon, x, y, in, out);
}

PF_Err ProcessPixel16(void* refcon, A_long x, A_long y, PF_Pixel16* in, PF_Pixel16* out)
{
    return process_pixel<depth16>(refcon, x, y, in, out);
}

PF_Err AeRenderPixels(PF_InData* in_data, icomponent_v1* component, PF_EffectWorld* input, PF_EffectWorld* output)
{
    if (in_data->utils == nullptr || output == nullptr)
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    const bool deep = (output->world_flags & PF_WorldFlag_DEEP) != 0;
    pass_lookup pass(*component);
    const A_long final_progress = output->extent_hint.bottom - output->extent_hint.top;
    if (deep)
        return in_data->utils->iterate16(in_data, 0, final_progress, input, nullptr, &pass, ProcessPixel16, output);
    return in_data->utils->iterate(in_data, 0, final_progress, input, nullptr, &pass, ProcessPixel8, output);
}

PF_Err FrameSetup(PF_InData* in_data, PF_ParamDef* params[])
{
    instance_scope scope(in_data);
    if (!scope.found())
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    icomponent_v1* component = scope.component.get();
    aex_host_interface* host = scope.ae_host();
    if (host == nullptr)
        return PF_Err_INTERNAL_STRUCT_DAMAGED;

    std::lock_guard lock(render_mutex);
    for (std::int32_t i = 0; i < component->get_parameter_count(); ++i) {
        if (i + 1 >= in_data->num_params)
            break;
        if (params[i + 1] != nullptr)
            set_param_from_host(*component, *params[i + 1]);
    }
    host->on_event(component_event(event_render_setup, invalid_id));
    return PF_Err_NONE;
}

PF_Err AeRender(PF_InData* in_data, PF_ParamDef* params[], PF_LayerDef* output)
{
    std::lock_guard lock(render_mutex);
    instance_scope scope(in_data);
    if (!scope.found())
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    if (!scope.host)
        return PF_Err_INTERNAL_STRUCT_DAMAGED;

    const PF_Err result = AeRenderPixels(in_data, scope.component.get(), &params[0]->u.ld, output);
    if (result == PF_Err_NONE)
        scope.host->on_event(component_event(event_render, invalid_id));
    return result;
}

PF_Err FrameSetdown(PF_InData* in_data)
{
    instance_scope scope(in_data);
    if (!scope.found() || !scope.host)
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    scope.host->on_event(component_event(event_render_setdown, invalid_id));
    return PF_Err_NONE;
}

} // namespace kl1::aex
