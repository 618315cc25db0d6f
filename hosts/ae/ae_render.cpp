// One frame: frame set-up copies the host's values into the component and
// lets it prepare its render table, render runs every pixel of the input
// layer through it into the output, frame set-down closes the frame.
#include <algorithm>
#include <atomic>
#include <exception>

#include "core/framework/log.h"
#include "core/lut/lut17.h"
#include "hosts/ae/ae_commands.h"
#include "hosts/ae/ae_globals.h"
#include "hosts/ae/ae_render.h"
#include "hosts/ae/aex_host_interface.h"
#include "hosts/common/pixel_samples.h"
#include "hosts/common/sample_runs.h"

namespace kl1::aex {

namespace {

// The conversions of each depth, one pixel at a time (pixel_samples.h) or a run at
// a time (sample_runs.h), to the same bits: alpha first like float4.
struct depth8 {
    using pixel = PF_Pixel8;
    static constexpr std::int64_t bytes = 4;
    using samples = ae_byte_samples;
    static constexpr auto read_run = &sample_runs::read_argb8;
    static constexpr auto write_run = &sample_runs::write_argb8;
};

struct depth16 {
    using pixel = PF_Pixel16;
    static constexpr std::int64_t bytes = 8;
    using samples = ae_word_samples;
    static constexpr auto read_run = &sample_runs::read_argb16;
    static constexpr auto write_run = &sample_runs::write_argb16;
};

template <typename Depth>
PF_Err process_pixel(void* refcon, A_long x, A_long y, const typename Depth::pixel* in, typename Depth::pixel* out)
{
    try {
        float4 in_f, out_f;
        Depth::samples::read(reinterpret_cast<const std::uint8_t*>(in), in_f);
        (*static_cast<const pass_lookup*>(refcon))(x, y, in_f, out_f);
        Depth::samples::write(reinterpret_cast<std::uint8_t*>(out), out_f);
        return PF_Err_NONE;
    } catch (...) {
        // The host's iterate is between us and the entry point: nothing
        // thrown may pass through it.
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    }
}

// A world whose rows the pass may read or write itself: pixels of the
// depth, rows long enough for them. Anything else goes to the host's
// iterate, which judges it as before.
bool rows_usable(const PF_EffectWorld* w, bool deep)
{
    const A_long pixel = deep ? 8 : 4;
    return w != nullptr && w->data != nullptr && ((w->world_flags & PF_WorldFlag_DEEP) != 0) == deep && w->width > 0
           && w->height > 0 && w->rowbytes >= w->width * pixel;
}

// The frame in bands of rows over the host's threads: every pixel the
// host's iterate would visit (the whole output as far as the input
// reaches, each output row from the input's row), through one lookup for
// the frame. Thread index 0 reports progress, which also asks for the
// user's interrupt, as the host's iterate would.
struct band_pass {
    PF_InData* in_data;
    const pass_lookup& lookup;
    void (*read)(const std::uint8_t*, float4*, std::size_t);
    void (*write)(const float4*, std::uint8_t*, std::size_t);
    const std::uint8_t* in;
    std::int64_t in_rowbytes;
    std::uint8_t* out;
    std::int64_t out_rowbytes;
    std::int64_t pixel_bytes;
    A_long width, rows, progress_final;
    std::atomic<A_long> next_row{0};
    std::atomic<A_long> rows_done{0};
    std::atomic<PF_Err> failure{PF_Err_NONE};

    static constexpr A_long band_rows = 8;

    void run_band(A_long y0, A_long y1) const
    {
        float4 pixels[pass_chunk];
        for (A_long y = y0; y < y1; ++y) {
            const std::uint8_t* s = in + y * in_rowbytes;
            std::uint8_t* d = out + y * out_rowbytes;
            for (A_long x0 = 0; x0 < width; x0 += static_cast<A_long>(pass_chunk)) {
                const auto n = static_cast<std::size_t>(std::min<A_long>(width - x0, pass_chunk));
                read(s + x0 * pixel_bytes, pixels, n);
                lookup(x0, y, pixels, pixels, n);
                write(pixels, d + x0 * pixel_bytes, n);
            }
        }
    }

    PF_Err fail(PF_Err e)
    {
        PF_Err none = PF_Err_NONE;
        failure.compare_exchange_strong(none, e);
        next_row = rows;   // no band starts after it
        return e;
    }
};

PF_Err run_bands(void* refcon, A_long thread_index, A_long, A_long)
{
    auto& pass = *static_cast<band_pass*>(refcon);
    try {
        for (;;) {
            const A_long y0 = pass.next_row.fetch_add(band_pass::band_rows);
            if (y0 >= pass.rows || pass.failure.load() != PF_Err_NONE)
                return PF_Err_NONE;
            pass.run_band(y0, std::min(y0 + band_pass::band_rows, pass.rows));
            const A_long done = pass.rows_done += std::min(band_pass::band_rows, pass.rows - y0);
            if (thread_index == 0 && pass.in_data->inter.progress != nullptr) {
                const auto current = static_cast<A_long>(std::int64_t{pass.progress_final} * done / pass.rows);
                if (const PF_Err e = pass.in_data->inter.progress(pass.in_data->effect_ref, current, pass.progress_final))
                    return pass.fail(e);
            }
        }
    } catch (...) {
        // The host's threads are between us and the entry point.
        return pass.fail(PF_Err_INTERNAL_STRUCT_DAMAGED);
    }
}

template <typename Depth>
PF_Err render_bands(PF_InData* in_data, const pass_lookup& lookup, PF_EffectWorld* input, PF_EffectWorld* output,
                    A_long progress_final)
{
    const sample_runs& runs = chosen_sample_runs();
    band_pass pass{in_data,
                   lookup,
                   runs.*Depth::read_run,
                   runs.*Depth::write_run,
                   static_cast<const std::uint8_t*>(static_cast<const void*>(input->data)),
                   input->rowbytes,
                   static_cast<std::uint8_t*>(static_cast<void*>(output->data)),
                   output->rowbytes,
                   Depth::bytes,
                   std::min(input->width, output->width),
                   std::min(input->height, output->height),
                   progress_final};
    const PF_Err result = in_data->utils->iterate_generic(PF_Iterations_ONCE_PER_PROCESSOR, &pass, run_bands);
    if (result != PF_Err_NONE)
        return result;
    if (pass.failure.load() != PF_Err_NONE)
        return pass.failure.load();
    // Bands the host left (it ran fewer calls than it has threads) are done here.
    if (pass.next_row.load() < pass.rows)
        if (const PF_Err e = run_bands(&pass, 0, 0, 1); e != PF_Err_NONE)
            return e;
    // The end of the frame, as the host's iterate reports it.
    if (in_data->inter.progress != nullptr)
        return in_data->inter.progress(in_data->effect_ref, progress_final, progress_final);
    return PF_Err_NONE;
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
    // With one render table for the frame, bands of rows through the
    // kernel on the host's own threads; pixel by pixel through the host's
    // iterate otherwise.
    if (in_data->utils->iterate_generic != nullptr && pass.has_table() && rows_usable(input, deep)
        && rows_usable(output, deep))
        return deep ? render_bands<depth16>(in_data, pass, input, output, final_progress)
                    : render_bands<depth8>(in_data, pass, input, output, final_progress);
    if (deep)
        return in_data->utils->iterate16(in_data, 0, final_progress, input, nullptr, &pass,
                                         ProcessPixel16, output);
    return in_data->utils->iterate(in_data, 0, final_progress, input, nullptr, &pass,
                                   ProcessPixel8, output);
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
