#include "hosts/ofx/ofx_render.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <mutex>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/framework/chost.h"
#include "core/framework/log.h"
#include "hosts/common/sample_runs.h"
#include "hosts/ofx/ofx_editor_session.h"
#include "hosts/ofx/ofx_instances.h"
#include "hosts/ofx/ofx_parameter_sync.h"
#include "hosts/ofx/ofx_suites.h"
#include "hosts/ofx/ofx_wrappers.h"

namespace kl1::openfx {

namespace {

sample_kind kind_of_depth(const std::string& depth)
{
    if (depth == ofx::bit_depth_float)
        return sample_kind::real;
    if (depth == ofx::bit_depth_short)
        return sample_kind::word;
    if (depth == ofx::bit_depth_byte)
        return sample_kind::byte;
    return sample_kind::none;
}

std::int64_t bytes_of(sample_kind kind)
{
    switch (kind) {
    case sample_kind::byte: return 4;
    case sample_kind::word: return 8;
    case sample_kind::real: return 16;
    default: return 0;
    }
}

std::optional<std::string> optional_string(const property_set& p, const char* name)
{
    return host_answer([&] { return p.get_string(name); });
}

} // namespace

host_image describe_image(ofx::property_set_handle handle)
{
    const property_set p(handle);
    host_image image;
    const std::string depth = optional_string(p, ofx::effect_prop_pixel_depth).value_or(ofx::bit_depth_none);
    image.kind = kind_of_depth(depth);
    image.bounds = p.get_rect_i(ofx::image_prop_bounds);
    image.data = static_cast<std::uint8_t*>(p.get_pointer(ofx::image_prop_data));
    if (image.kind == sample_kind::none)
        log("Image of the depth {0} cannot be processed; image left alone.", depth);

    // Only four-channel pixels are declared; anything else is never touched.
    const auto components = optional_string(p, ofx::effect_prop_components);
    if (image.kind != sample_kind::none && components && *components != ofx::image_component_rgba) {
        log("Image of the components {0} cannot be processed; image left alone.", *components);
        image.kind = sample_kind::none;
    }
    image.pixel_bytes = bytes_of(image.kind);

    const std::int64_t width = std::int64_t{image.bounds.x2} - image.bounds.x1;
    const std::int64_t packed = std::max<std::int64_t>(width, 0) * image.pixel_bytes;
    image.row_bytes = host_answer([&] { return std::int64_t{p.get_int(ofx::image_prop_row_bytes)}; }).value_or(packed);
    if (image.kind != sample_kind::none && image.data == nullptr) {
        log("Image without pixel data; image left alone.");
        image.kind = sample_kind::none;
    }
    if (image.kind != sample_kind::none && std::abs(image.row_bytes) < packed) {
        log("Image rows of {0} bytes cannot hold {1} pixels; image left alone.", image.row_bytes, width);
        image.kind = sample_kind::none;
    }
    return image;
}

namespace {

struct area {
    std::int64_t x1, y1, x2, y2;
};

// A run of host samples into float4 pixels in [0, 1], and back.
struct sample_io {
    void (*read)(const std::uint8_t* in, float4* out, std::size_t n);
    void (*write)(const float4* in, std::uint8_t* out, std::size_t n);
};

// Float samples are clamped as they are read: a NaN has no place in the
// table and counts as 0. Integer samples divided by their largest value are
// in [0, 1] already.
void read_real(const std::uint8_t* in, float4* out, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i, in += 16) {
        real_samples::read(in, out[i]);
        store(out[i], saturate(load(out[i])));
    }
}

void write_real(const float4* in, std::uint8_t* out, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i, out += 16)
        real_samples::write(out, in[i]);
}

// The conversions of a pass between host images of these kinds; null
// members for a kind that is none.
sample_io io_for(sample_kind in, sample_kind out)
{
    const sample_runs& runs = chosen_sample_runs();
    sample_io io{nullptr, nullptr};
    switch (in) {
    case sample_kind::byte: io.read = runs.read_rgba8; break;
    case sample_kind::word: io.read = runs.read_rgba16; break;
    case sample_kind::real: io.read = read_real; break;
    default: break;
    }
    switch (out) {
    case sample_kind::byte: io.write = runs.write_rgba8; break;
    case sample_kind::word: io.write = runs.write_rgba16; break;
    case sample_kind::real: io.write = write_real; break;
    default: break;
    }
    return io;
}

// Rows y1..y2 of the area: each run of pixels read, looked up and written
// back, a few hundred at a time.
void process_rows(const sample_io& io, const host_image& src, const host_image& dst, const pass_lookup& lookup,
                  const area& a, std::int64_t y1, std::int64_t y2)
{
    float4 pixels[pass_chunk];
    for (std::int64_t y = y1; y < y2; ++y) {
        for (std::int64_t x0 = a.x1; x0 < a.x2; x0 += static_cast<std::int64_t>(pass_chunk)) {
            const auto n = static_cast<std::size_t>(std::min<std::int64_t>(a.x2 - x0, pass_chunk));
            io.read(src.at(x0, y), pixels, n);
            lookup(x0, y, pixels, pixels, n);
            io.write(pixels, dst.at(x0, y), n);
        }
    }
}

// Rows go to the threads in bands of this many; below threaded_pixels a
// frame is not worth the threads.
constexpr std::int64_t band_rows = 8;
constexpr std::int64_t threaded_pixels = 1 << 16;
constexpr std::int64_t max_threads = 256;

// A pass split into bands of rows over the host's threads. Every band looks
// up through the one lookup of the pass, so the pixels are those of one
// thread.
struct banded_pass {
    sample_io io;
    const host_image& src;
    const host_image& dst;
    const pass_lookup& lookup;
    const area& a;
    std::atomic<std::int64_t> next_row;
    std::mutex failure_mutex;
    std::exception_ptr failure;

    void run()
    {
        for (;;) {
            const std::int64_t y = next_row.fetch_add(band_rows);
            if (y >= a.y2)
                return;
            process_rows(io, src, dst, lookup, a, y, std::min(y + band_rows, a.y2));
        }
    }
};

// The host's thread function: nothing thrown may reach the host, so the
// first failure is kept for the render thread and the other bands stop.
void run_bands(unsigned int, unsigned int, void* arg)
{
    auto& pass = *static_cast<banded_pass*>(arg);
    try {
        pass.run();
    } catch (...) {
        pass.next_row = pass.a.y2;
        std::lock_guard lock(pass.failure_mutex);
        if (!pass.failure)
            pass.failure = std::current_exception();
    }
}

// As many of the host's threads as it has processors, when the host offers
// them and the area is worth splitting.
unsigned threads_for(const area& a)
{
    const auto* mt = suites.multi_thread;
    if (mt == nullptr || mt->multi_thread == nullptr || mt->num_cpus == nullptr)
        return 1;
    if ((a.x2 - a.x1) * (a.y2 - a.y1) < threaded_pixels)
        return 1;
    unsigned cpus = 1;
    if (mt->num_cpus(&cpus) != ofx::stat_ok || cpus == 0)
        return 1;
    const std::int64_t bands = (a.y2 - a.y1 + band_rows - 1) / band_rows;
    return static_cast<unsigned>(std::min<std::int64_t>({cpus, bands, max_threads}));
}

void process_pixels(const host_image& src, const host_image& dst, icomponent_v1& component,
                    const ofx::rect_i& window)
{
    // Only the pixels inside the window and both images.
    const area a{
        std::max<std::int64_t>({window.x1, src.bounds.x1, dst.bounds.x1}),
        std::max<std::int64_t>({window.y1, src.bounds.y1, dst.bounds.y1}),
        std::min<std::int64_t>({window.x2, src.bounds.x2, dst.bounds.x2}),
        std::min<std::int64_t>({window.y2, src.bounds.y2, dst.bounds.y2}),
    };
    const sample_io io = io_for(src.kind, dst.kind);
    if (a.x1 >= a.x2 || a.y1 >= a.y2 || io.read == nullptr || io.write == nullptr)
        return;
    const pass_lookup lookup(component);
    banded_pass pass{io, src, dst, lookup, a, {a.y1}, {}, {}};
    const unsigned threads = lookup.has_table() ? threads_for(a) : 1;
    if (threads > 1) {
        // The host's threads take bands as they come free; what they leave
        // (a host that ran fewer, or none) this thread does afterwards.
        suites.multi_thread->multi_thread(run_bands, threads, &pass);
        if (pass.failure)
            std::rethrow_exception(pass.failure);
    }
    pass.run();
}

void log_exception(const std::exception& e)
{
    const char* what = e.what();
    log("Exception: {0}", what != nullptr && *what != '\0' ? what : "Unknown exception");
}

// An image the host cannot deliver ends the render as a missing image.
std::optional<clip_image> fetch_image(ofx::image_clip_handle clip, double time)
{
    try {
        return std::optional<clip_image>(std::in_place, clip, time);
    } catch (const host_call_failed&) {
        throw NoImageEx{};
    }
}

} // namespace

void RenderPixels(ofx::property_set_handle source, ofx::property_set_handle output,
                  const std::shared_ptr<icomponent_v1>& component, const ofx::rect_i& window)
{
    const std::int64_t w = std::int64_t{window.x2} - window.x1;
    const std::int64_t h = std::int64_t{window.y2} - window.y1;
    if (w <= 0 || h <= 0)
        throw NoImageEx{};

    const host_image src = describe_image(source);
    const host_image dst = describe_image(output);
    // A frame the effect cannot read or write is a frame not rendered, and
    // the host must hear so rather than show whatever its buffer held.
    if (src.kind == sample_kind::none || dst.kind == sample_kind::none)
        throw std::runtime_error("the source or output image cannot be processed; the frame was not rendered");

    log("Notify event_render_setup");
    component->on_event(component_event(event_render_setup, invalid_id));

    // The third figure is the window's size folded into one odd 32-bit
    // number (height above bit 16, the width below it doubled, plus one): a
    // single field to find the renders of one size by in a host's log.
    // Nothing reads it back.
    const auto code = static_cast<std::uint32_t>(static_cast<std::uint64_t>(h) * 65536u
                                                 + static_cast<std::uint64_t>(w % 32768) * 2u + 1u);
    log("OFX Render {0} {1} {2} ", static_cast<int>(w), static_cast<int>(h), code);

    process_pixels(src, dst, *component, window);

    log("Notify event_render");
    component->on_event(component_event(event_render, invalid_id));
    log("Notify event_render_setdown");
    component->on_event(component_event(event_render_setdown, invalid_id));
}

ofx::status Render(const void* handle, ofx::property_set_handle in_args)
{
    const image_effect effect(handle);
    void* data = instance_data_of(effect);
    if (data == nullptr)
        return ofx::stat_failed;
    const auto instance = instance_map.find(data);
    if (!instance) {
        // The address is not one of ours: its token cannot be read safely.
        log("Component not found! Token was unknown (instance data {0} is not registered)", data);
        return ofx::stat_failed;
    }
    const auto& component = instance->component;

    const property_set args(in_args);
    const double time = args.get_double(ofx::prop_time);
    const ofx::rect_i window = args.get_rect_i(ofx::effect_prop_render_window);

    SetAllParamsToComponent(effect, component, time);

    const ofx::image_clip_handle output_clip = effect.clip(ofx::clip_output);
    const ofx::image_clip_handle source_clip = effect.clip(ofx::clip_source);

    ofx::status status = ofx::stat_ok;
    try {
        const auto output = fetch_image(output_clip, time);
        const auto source = fetch_image(source_clip, time);
        if (instance->data->open_editor_requested.exchange(false)) {
            // A stored state that could not be read stays in the host until
            // the user changes something: closing the editor alone must not
            // put the defaults over it.
            const auto notes = std::dynamic_pointer_cast<chost_v1>(component->get_host());
            const bool unread = notes && !notes->unread_state().empty();
            const state_bytes before = unread ? component->get_state() : state_bytes();
            // An editor that fails (no thread for its preview, a broken
            // view) costs neither the frame nor the edits made before.
            try {
                OpenEditorModal(source->properties().handle(), component);
            } catch (const std::exception& e) {
                log_exception(e);
            }
            PushChangedParamsToHost(effect, component, time);
            if (!unread || component->get_state() != before) {
                std::string stored;
                if (StoreStateVectorInHost(effect, component, &stored) == ofx::stat_ok) {
                    instance->data->remember_state_text(std::move(stored));
                    if (unread)
                        notes->set_unread_state({});
                }
            } else {
                log("Nothing changed in the editor: the stored state that could not be read stays as it is.");
            }
        }
        RenderPixels(source->properties().handle(), output->properties().handle(), component, window);
    } catch (const NoImageEx&) {
        status = effect.aborted() ? ofx::stat_ok : ofx::stat_failed;
    } catch (const std::exception& e) {
        // Whatever ends the pass leaves a frame partly written or not at all.
        log_exception(e);
        status = ofx::stat_failed;
    }
    return status;
}

} // namespace kl1::openfx
