#include "hosts/ofx/ofx_render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/framework/chost.h"
#include "core/framework/log.h"
#include "hosts/ofx/ofx_editor_session.h"
#include "hosts/ofx/ofx_instances.h"
#include "hosts/ofx/ofx_parameter_sync.h"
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

template <typename In, typename Out, typename Lookup>
void process_area(const host_image& src, const host_image& dst, const Lookup& lookup, const area& a)
{
    float4 in;
    float4 out;
    for (std::int64_t y = a.y1; y < a.y2; ++y) {
        const std::uint8_t* s = src.at(a.x1, y);
        std::uint8_t* d = dst.at(a.x1, y);
        for (std::int64_t x = a.x1; x < a.x2; ++x) {
            In::read(s, in);
            // Lanes into [0, 1]; a NaN has no place in the table and counts as 0.
            in.a = saturate(in.a);
            in.r = saturate(in.r);
            in.g = saturate(in.g);
            in.b = saturate(in.b);
            lookup(x, y, in, out);
            Out::write(d, out);
            s += src.pixel_bytes;
            d += dst.pixel_bytes;
        }
    }
}

template <typename In, typename Lookup>
void process_area_from(const host_image& src, const host_image& dst, const Lookup& lookup, const area& a)
{
    switch (dst.kind) {
    case sample_kind::byte: process_area<In, byte_samples>(src, dst, lookup, a); break;
    case sample_kind::word: process_area<In, word_samples>(src, dst, lookup, a); break;
    case sample_kind::real: process_area<In, real_samples>(src, dst, lookup, a); break;
    default: break;
    }
}

template <typename Lookup>
void process_area_with(const host_image& src, const host_image& dst, const Lookup& lookup, const area& a)
{
    switch (src.kind) {
    case sample_kind::byte: process_area_from<byte_samples>(src, dst, lookup, a); break;
    case sample_kind::word: process_area_from<word_samples>(src, dst, lookup, a); break;
    case sample_kind::real: process_area_from<real_samples>(src, dst, lookup, a); break;
    default: break;
    }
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
    if (a.x1 >= a.x2 || a.y1 >= a.y2)
        return;
    with_pass_lookup(component, [&](const auto& lookup) { process_area_with(src, dst, lookup, a); });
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
