#include "hosts/ps/ps_host_interface.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "core/framework/icomponent.h"
#include "core/framework/log.h"
#include "hosts/common/display_grid.h"
#include "hosts/common/pass_lookup.h"
#include "hosts/ps/ps_host_calls.h"
#include "hosts/ps/ps_pixels.h"

namespace kl1 {

using photoshop::Globals;
using photoshop::set_result;

namespace {

constexpr int max_channels = 64;

// The float lane a channel goes to by its type; -1, logged and the result
// cell set to -30910, for a type the filter does not handle.
int lane_of(const ps::ReadChannelDesc& channel)
{
    switch (channel.channelType) {
    case 1:
    case 5: return 1;
    case 2:
    case 6: return 2;
    case 3:
    case 7: return 3;
    case 4: return 0;
    default:
        log("A target channel of type {0} is not handled.", channel.channelType);
        set_result(ps::errUnknownPort);
        return -1;
    }
}

bool same_rect(const ps::VRect& a, const ps::VRect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// The target channels as far as the filter touches them, all of one size.
struct channel_list {
    std::vector<ps::ReadChannelDesc*> channels;
    ps::VRect bounds{};
    std::int64_t width = 0;
    std::int64_t height = 0;
    int depth = 0;
    int bytes = 0;
};

// Empty without channels, or when the document cannot be read (result cell
// set: -30900 for a document of no size or beyond Photoshop's, channels of
// different sizes or a list without end, -30910 for a depth other than 8
// or 16, -30101 for an image mode other than RGB).
std::optional<channel_list> target_channels(Globals* g)
{
    if (g == nullptr || g->document_info == nullptr)
        return std::nullopt;
    const ps::ReadImageDocumentDesc& doc = *g->document_info;
    // Records of a version this filter cannot interpret are not read.
    if (doc.minVersion > photoshop::document_desc_version_read) {
        log("The document's description is of version {0}.", doc.minVersion);
        set_result(ps::errPlugInHostInsufficient);
        return std::nullopt;
    }
    if (!photoshop::works_in_mode(doc.imageMode)) {
        set_result(ps::filterBadMode);
        return std::nullopt;
    }
    channel_list list;
    for (ps::ReadChannelDesc* c = doc.targetCompositeChannels; c != nullptr; c = c->next) {
        if (static_cast<int>(list.channels.size()) == max_channels) {
            log("The document lists more than {0} target channels.", max_channels);
            set_result(ps::errPlugInHostInsufficient);
            return std::nullopt;
        }
        list.channels.push_back(c);
    }
    if (list.channels.empty())
        return std::nullopt;
    list.bounds = list.channels.front()->bounds;
    list.width = std::int64_t{list.bounds.right} - list.bounds.left;
    list.height = std::int64_t{list.bounds.bottom} - list.bounds.top;
    if (list.width <= 0 || list.height <= 0 || list.width > photoshop::max_document_side
        || list.height > photoshop::max_document_side) {
        log("The document's channels are {0} x {1} pixels.", list.width, list.height);
        set_result(ps::errPlugInHostInsufficient);
        return std::nullopt;
    }
    for (const ps::ReadChannelDesc* c : list.channels)
        if (c->minVersion > photoshop::channel_desc_version_read || !same_rect(c->bounds, list.bounds)) {
            log("The document's target channels differ in size or in a version this filter cannot read.");
            set_result(ps::errPlugInHostInsufficient);
            return std::nullopt;
        }
    list.depth = doc.depth;
    if (list.depth != 8 && list.depth != 16) {
        log("The document has {0} bits a channel.", list.depth);
        set_result(ps::errUnknownPort);
        return std::nullopt;
    }
    list.bytes = list.depth / 8;
    return list;
}

bool ports_usable(const ps::PSChannelPortsSuite1* p)
{
    return p != nullptr && p->CanRead != nullptr && p->CanWrite != nullptr && p->ReadPixelsFromLevel != nullptr
           && p->WritePixelsToBaseLevel != nullptr && p->ReadScaledPixels != nullptr;
}

ps::PixelMemoryDesc memory_of(std::uint8_t* data, std::int64_t width, int depth)
{
    return {data, static_cast<ps::int32>(width * depth), depth, 0, depth};
}

std::shared_ptr<image> make_image(std::int64_t w, std::int64_t h)
{
    return std::make_shared<image>(w, h, pixel_argb32f);
}

// Whether a read may take over the buffer of the image it replaces:
// nothing else holds that image and its layout is the one a read makes. A
// 6000 x 4000 document's three images are over a gigabyte, and fresh pages
// cost more than the passes over them.
bool reusable(const std::shared_ptr<image>& old, std::int64_t w, std::int64_t h)
{
    return old && old.use_count() == 1 && old->owns_pixels && old->pixels != nullptr && old->width == w
           && old->height == h && old->pixel_type == pixel_argb32f && old->stride == w * 16 && !old->bottom_up;
}

// The new images of a read: those whose predecessors are reusable take
// their buffers over (the result's cleared, as a new image's is), the
// others are made. Everything that can fail happens before anything of the
// old images changes.
std::array<std::shared_ptr<image>, 3> images_for(std::array<std::shared_ptr<image>*, 3> old, std::int64_t w,
                                                 std::int64_t h, std::size_t cleared)
{
    std::array<std::shared_ptr<image>, 3> fresh;
    bool reuse[3];
    for (std::size_t k = 0; k < 3; ++k) {
        reuse[k] = reusable(*old[k], w, h);
        fresh[k] = reuse[k] ? std::make_shared<image>() : make_image(w, h);
    }
    for (std::size_t k = 0; k < 3; ++k) {
        if (!reuse[k])
            continue;
        image& from = **old[k];
        image& to = *fresh[k];
        to.pixels = from.pixels;
        to.owns_pixels = true;
        to.width = w;
        to.height = h;
        to.stride = from.stride;
        to.pixel_type = pixel_argb32f;
        from.pixels = nullptr;
        from.owns_pixels = false;
        if (k == cleared)
            std::memset(to.pixels, 0, static_cast<std::size_t>(w * h * 16));
    }
    return fresh;
}

} // namespace

ps_host_interface::ps_host_interface(std::weak_ptr<icomponent_v1> component) : chost_v1(std::move(component)) {}

ps_host_interface::~ps_host_interface()
{
    source_image.reset();
    result_image.reset();
    mask_image.reset();
}

bool ps_host_interface::query_interface(const std::string& name, void** out)
{
    return answer_query(name, out, photoshop::ps_host_interface_id, this);
}

std::int32_t ps_host_interface::get_host_kind() { return host_photoshop; }
std::string ps_host_interface::get_vendor() { return "Korvane Labs"; }
std::string ps_host_interface::get_name() { return "ps"; }
version_info ps_host_interface::get_version() { return photoshop::host_version; }
std::int32_t ps_host_interface::get_language() { return photoshop::thread_language(); }

bool ps_host_interface::get_parent_window(void** out)
{
    if (out == nullptr)
        return false;
    *out = nullptr;
    Globals* g = photoshop::globals;
    if (g == nullptr || g->filter_record == nullptr || g->filter_record->platformData == nullptr)
        return false;
    *out = reinterpret_cast<void*>(static_cast<const ps::PlatformData*>(g->filter_record->platformData)->hwnd);
    return true;
}

bool ps_host_interface::has_display_transform() { return true; }

bool ps_host_interface::request_redraw()
{
    ++render_requests;
    return chost_v1::request_redraw();
}

void ps_host_interface::on_event(component_event event)
{
    if (event.type == event_parameter_changed_by_host || event.type == event_parameter_changed)
        ++render_requests;
    else if (event.type == event_editor_cancel)
        cancel_requested = true;
    chost_v1::on_event(std::move(event));
}

bool ps_host_interface::take_cancel()
{
    const bool was = cancel_requested;
    cancel_requested = false;
    return was;
}

// ---------------------------------------------------------------------------
// Reading

bool ps_host_interface::read_source(Globals* g, bool preview)
{
    const auto list = target_channels(g);
    if (!list)
        return false;
    const auto* ports = g->channel_ports;
    if (!ports_usable(ports)) {
        set_result(ps::errPlugInHostInsufficient);
        return false;
    }

    // The preview's size: at most 1400 pixels on the longer side, at least
    // one row and column.
    std::int64_t w = list->width;
    std::int64_t h = list->height;
    bool reduced = false;
    if (preview) {
        if (w > h && w > photoshop::preview_side) {
            h = std::max<std::int64_t>(1, static_cast<std::int64_t>(static_cast<double>(h) / static_cast<double>(w)
                                                                     * photoshop::preview_side));
            w = photoshop::preview_side;
            reduced = true;
        } else if (h >= w && h > photoshop::preview_side) {
            w = std::max<std::int64_t>(1, static_cast<std::int64_t>(static_cast<double>(w) / static_cast<double>(h)
                                                                     * photoshop::preview_side));
            h = photoshop::preview_side;
            reduced = true;
        }
    }

    const auto pixels = static_cast<std::size_t>(w * h);

    // The selection, at its own depth when that is 16 bits, else as bytes.
    const ps::ReadChannelDesc* selection = g->document_info->selection;
    const bool has_selection = selection != nullptr && selection->port != nullptr;
    const int mask_bytes = has_selection && selection->depth == 16 ? 2 : 1;
    photoshop::host_buffer mask_buffer(g->buffer, static_cast<std::uint64_t>(pixels) * mask_bytes);
    if (has_selection) {
        ps::VRect wanted{0, 0, static_cast<ps::int32>(h), static_cast<ps::int32>(w)};
        ps::VRect read = wanted;
        const ps::PSScaling scaling{list->bounds, wanted};
        const ps::PixelMemoryDesc memory = memory_of(mask_buffer.data(), w, 8 * mask_bytes);
        const ps::SPErr e = ports->ReadScaledPixels(selection->port, &read, &scaling, &memory);
        if (e != ps::kSPNoError || !same_rect(read, wanted)) {
            log("Reading the selection failed ({0}).", e);
            set_result(ps::errPlugInHostInsufficient);
            return false;
        }
    } else {
        std::memset(mask_buffer.data(), 0xFF, pixels);
    }

    // Every channel into a buffer of its own, then one pass over the images.
    std::vector<std::unique_ptr<photoshop::host_buffer>> buffers;
    std::vector<int> lanes;
    for (ps::ReadChannelDesc* channel : list->channels) {
        if (photoshop::result_code() != 0)
            return false;
        ps::Boolean can_read = 0;
        if (ports->CanRead(channel->port, &can_read) != ps::kSPNoError) {
            set_result(ps::errPlugInHostInsufficient);
            return false;
        }
        if (can_read == 0) {
            log("A target channel cannot be read.");
            return false;
        }
        auto buffer = std::make_unique<photoshop::host_buffer>(g->buffer, static_cast<std::uint64_t>(pixels) * list->bytes);
        ps::SPErr e = ps::kSPNoError;
        bool whole = false;
        if (reduced) {
            photoshop::host_buffer twice(g->buffer, static_cast<std::uint64_t>(pixels) * 4 * list->bytes);
            const ps::VRect wanted{0, 0, static_cast<ps::int32>(2 * h), static_cast<ps::int32>(2 * w)};
            ps::VRect read = wanted;
            const ps::PSScaling scaling{list->bounds, wanted};
            const ps::PixelMemoryDesc memory = memory_of(twice.data(), 2 * w, list->depth);
            e = ports->ReadScaledPixels(channel->port, &read, &scaling, &memory);
            whole = same_rect(read, wanted);
            if (e == ps::kSPNoError && whole)
                photoshop::average_2x2(twice.data(), buffer->data(), w, h, list->bytes);
        } else {
            ps::VRect read = list->bounds;
            const ps::PixelMemoryDesc memory = memory_of(buffer->data(), w, list->depth);
            e = ports->ReadPixelsFromLevel(channel->port, 0, &read, &memory);
            whole = same_rect(read, list->bounds);
        }
        if (e != ps::kSPNoError || !whole) {
            log("Reading a target channel failed ({0}).", e);
            set_result(ps::errPlugInHostInsufficient);
            return false;
        }
        const int lane = lane_of(*channel);
        if (lane < 0)
            return false;
        buffers.push_back(std::move(buffer));
        lanes.push_back(lane);
    }

    // The buffers by the lane they go to; a lane no channel goes to stays
    // 0, and alpha is the selection unless an alpha channel comes.
    photoshop::channel_run run;
    for (std::size_t c = 0; c < buffers.size(); ++c)
        run.lane[lanes[c]] = buffers[c]->data();
    run.bytes = list->bytes;
    run.mask = mask_buffer.data();
    run.mask_bytes = mask_bytes;
    auto [source, result, mask] = images_for({&source_image, &result_image, &mask_image}, w, h, 1);
    for (std::int64_t y = 0; y < h; ++y)
        photoshop::fill_pixels(run, static_cast<std::size_t>(y * w), static_cast<std::size_t>(w),
                               reinterpret_cast<float4*>(source->row(y)), reinterpret_cast<float4*>(mask->row(y)));
    source_image = std::move(source);
    result_image = std::move(result);
    mask_image = std::move(mask);
    return true;
}

// ---------------------------------------------------------------------------
// Rendering

void ps_host_interface::render(Globals* g, bool preview)
{
    if (render_requests <= 0)
        return;
    render_requests = 0;
    const auto c = component.lock();
    if (!c)
        return;
    const auto view = c->get_view();
    const bool attach = view && view->is_open();

    on_event(component_event(event_render_setup, invalid_id, attach ? source_image : nullptr));

    if (source_image && result_image && mask_image && result_image->width == source_image->width
        && result_image->height == source_image->height && mask_image->width == source_image->width
        && mask_image->height == source_image->height) {
        ps::FilterRecord* record = g != nullptr ? g->filter_record : nullptr;
        const ps::ProgressProc progress = !preview && record != nullptr ? record->progressProc : nullptr;
        const ps::TestAbortProc aborted = !preview && record != nullptr ? record->abortProc : nullptr;
        const auto total = static_cast<ps::int32>(source_image->height / 8);
        ps::int32 done = 0;
        auto after_row = [&](std::int64_t i) {
            if (preview || i % 8 != 0)
                return true;
            if (progress != nullptr)
                progress(done, total);
            ++done;
            if (aborted != nullptr && aborted() != 0) {
                log("The user stopped the filter.");
                set_result(ps::userCanceledErr);
                return false;
            }
            return true;
        };
        const pass_lookup lookup(*c);
        photoshop::blend_pass(*source_image, *mask_image, *result_image, lookup, after_row);
    }

    on_event(component_event(event_render, invalid_id, attach ? source_image : nullptr,
                             attach ? result_image : nullptr));
    on_event(component_event(event_render_setdown, invalid_id));
}

// ---------------------------------------------------------------------------
// Writing

bool ps_host_interface::write_result(Globals* g)
{
    const auto list = target_channels(g);
    if (!list)
        return false;
    if (photoshop::result_code() != 0)
        return false;
    const auto* ports = g->channel_ports;
    if (!ports_usable(ports) || !result_image || result_image->width != list->width
        || result_image->height != list->height) {
        log("There is no rendered picture of the document's size to write.");
        set_result(ps::errPlugInHostInsufficient);
        return false;
    }

    // Every channel is checked before the first is written: the document is
    // changed in all its channels or in none.
    std::vector<ps::PIChannelPort> write_ports;
    std::vector<int> lanes;
    for (ps::ReadChannelDesc* channel : list->channels) {
        const ps::PIChannelPort port =
            channel->maxVersion >= photoshop::channel_desc_version_read ? channel->writePort : nullptr;
        ps::Boolean can_write = 0;
        if (port == nullptr || ports->CanWrite(port, &can_write) != ps::kSPNoError || can_write == 0) {
            log("A target channel cannot be written.");
            set_result(ps::errPlugInHostInsufficient);
            return false;
        }
        const int lane = lane_of(*channel);
        if (lane < 0)
            return false;
        write_ports.push_back(port);
        lanes.push_back(lane);
    }

    const std::int64_t w = list->width;
    const std::int64_t h = list->height;
    const auto pixels = static_cast<std::size_t>(w * h);
    std::vector<std::unique_ptr<photoshop::host_buffer>> buffers;
    for (std::size_t c = 0; c < write_ports.size(); ++c)
        buffers.push_back(
            std::make_unique<photoshop::host_buffer>(g->buffer, static_cast<std::uint64_t>(pixels) * list->bytes));
    std::vector<std::uint8_t*> outs;
    for (const auto& b : buffers)
        outs.push_back(b->data());
    for (std::int64_t y = 0; y < h; ++y)
        photoshop::take_pixels(reinterpret_cast<const float4*>(result_image->row(y)), lanes.data(), outs.data(),
                               static_cast<int>(outs.size()), list->bytes, static_cast<std::size_t>(y * w),
                               static_cast<std::size_t>(w));
    for (std::size_t c = 0; c < write_ports.size(); ++c) {
        ps::VRect written = list->bounds;
        const ps::PixelMemoryDesc memory = memory_of(buffers[c]->data(), w, list->depth);
        const ps::SPErr e = ports->WritePixelsToBaseLevel(write_ports[c], &written, &memory);
        if (e != ps::kSPNoError || !same_rect(written, list->bounds)) {
            log("Writing a target channel failed ({0}).", e);
            set_result(ps::errPlugInHostInsufficient);
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Display colours

namespace {

using colour_suite = photoshop::acquired_suite<ps::PSColorSpaceSuite1>;

std::uint8_t byte_of(float v) { return photoshop::to_8bit(v); }

ps::int16 document_color_space()
{
    // The RGB modes, the only ones the filter runs in, are the RGB space.
    return ps::plugIncolorServicesRGBSpace;
}

} // namespace

bool ps_host_interface::to_display_colors(image& picture)
{
    const colour_suite suite(photoshop::sp_basic, ps::kPSColorSpaceSuite, ps::kPSColorSpaceSuiteVersion1);
    if (!suite || suite->ConvertToMonitorRGB == nullptr || picture.pixel_type != pixel_argb32f
        || picture.pixels == nullptr || picture.width <= 0)
        return false;
    const ps::int16 space = document_color_space();
    // The suite converts at most 32767 colours a call.
    constexpr std::int64_t chunk = 32767;
    std::vector<ps::uint8> in(static_cast<std::size_t>(std::min(picture.width, chunk)) * 4);
    std::vector<ps::uint8> out(in.size());
    for (std::int64_t y = 0; y < picture.height; ++y) {
        auto* row = reinterpret_cast<float4*>(picture.row(picture.bottom_up ? picture.height - 1 - y : y));
        for (std::int64_t x0 = 0; x0 < picture.width; x0 += chunk) {
            const std::int64_t n = std::min(chunk, picture.width - x0);
            for (std::int64_t x = 0; x < n; ++x) {
                const float4& p = row[x0 + x];
                in[4 * x] = byte_of(p.a);
                in[4 * x + 1] = byte_of(p.r);
                in[4 * x + 2] = byte_of(p.g);
                in[4 * x + 3] = byte_of(p.b);
            }
            if (suite->ConvertToMonitorRGB(space, reinterpret_cast<ps::Color8*>(in.data()),
                                           reinterpret_cast<ps::Color8*>(out.data()), static_cast<ps::int16>(n))
                != ps::kSPNoError)
                continue;
            for (std::int64_t x = 0; x < n; ++x)
                row[x0 + x] = {out[4 * x] / 255.0f, out[4 * x + 1] / 255.0f, out[4 * x + 2] / 255.0f,
                               out[4 * x + 3] / 255.0f};
        }
    }
    return true;
}

bool ps_host_interface::from_display_color(float colour[4])
{
    const colour_suite suite(photoshop::sp_basic, ps::kPSColorSpaceSuite, ps::kPSColorSpaceSuiteVersion1);
    if (!suite || suite->ConvertToMonitorRGB == nullptr || colour == nullptr)
        return false;
    display_color_table.fill({0.0f, 0.0f, 0.0f, 0.0f});
    std::size_t index = 0;
    for (int r = 0; r < display_grid_steps * 15; r += 15)
        for (int g = 0; g < display_grid_steps * 15; g += 15)
            for (int b = 0; b < display_grid_steps * 15; b += 15, ++index) {
                ps::Color8 in = {0, static_cast<ps::uint8>(r), static_cast<ps::uint8>(g), static_cast<ps::uint8>(b)};
                ps::Color8 out = {0, 0, 0, 0};
                if (suite->ConvertToMonitorRGB(static_cast<ps::int16>(source_color_space), &in, &out, 1)
                    == ps::kSPNoError)
                    display_color_table[index] = {0.0f, out[1] / 255.0f, out[2] / 255.0f, out[3] / 255.0f};
            }
    nearest_grid_color(display_color_table.data(), colour);
    return true;
}

namespace photoshop {

bool works_in_mode(ps::int32 mode)
{
    if (mode == ps::plugInModeRGBColor || mode == ps::plugInModeRGB48)
        return true;
    log("The document is of image mode {0}; the filter works on RGB documents of 8 or 16 bits only.", mode);
    return false;
}

} // namespace photoshop

} // namespace kl1
