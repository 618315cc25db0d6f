#include "hosts/ofx/ofx_preview.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>

#include "core/framework/log.h"

namespace kl1::openfx {

namespace {

void wake(editor_state& s)
{
    // Set under the worker's mutex: a worker between its test and its wait
    // cannot miss it.
    {
        std::lock_guard lock(s.worker_mutex);
        s.wake_requested = true;
    }
    s.worker_signal.notify_one();
}

// One pass: every pixel of the source copy through the component into the
// render copy.
void render_pass(icomponent_v1& component, const image& src, image& dst)
{
    if (src.width != dst.width || src.height != dst.height || src.pixel_type != pixel_argb32f
        || dst.pixel_type != pixel_argb32f)
        return;
    const pass_lookup lookup(component);
    const auto width = static_cast<std::size_t>(src.width);
    for (std::int64_t y = 0; y < src.height; ++y)
        lookup(0, y, reinterpret_cast<const float4*>(picture_row(src, y)), reinterpret_cast<float4*>(picture_row(dst, y)),
               width);
}

// After the first full-size pass: the drag-time set, once.
void settle_reduced_set(editor_state& s, std::int64_t elapsed_ns)
{
    const std::int64_t longer = std::max(s.full_set.source->width, s.full_set.source->height);
    const std::int64_t side = reduced_preview_side(longer, elapsed_ns / 1000000);
    if (side > 0)
        PrepareSourcePreview(s.source, s.reduced_set, side);
    else
        s.reduced_set = s.full_set;
}

} // namespace

std::optional<source_description> preview_source_of(const host_image& image)
{
    source_description d;
    switch (image.kind) {
    case sample_kind::real: d.pixel_type = pixel_rgba32f; break;
    case sample_kind::word: d.pixel_type = pixel_rgba16; break;
    case sample_kind::byte: d.pixel_type = pixel_rgba8; break;
    default: return std::nullopt;
    }
    d.data = image.data;
    d.bounds = image.bounds;
    d.row_bytes = image.row_bytes;
    return d;
}

std::int64_t steady_nanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

editor_state::editor_state(source_description source_frame, std::shared_ptr<ihost_v1> host_object,
                           std::shared_ptr<icomponent_v1> effect, monotonic_clock time)
    : source(source_frame), host(std::move(host_object)), component(std::move(effect)), clock(std::move(time))
{
}

void WakePreviewWorker(editor_state& s, bool first_turn, bool editing)
{
    if (first_turn) {
        s.full_pass = true;
        wake(s);
        return;
    }
    if (s.host->is_render_needed() || (s.editing_at_wake && !s.wake_requested)) {
        s.full_pass = !editing;
        s.editing_at_wake = editing;
        wake(s);
    }
}

void RunQueuedUiCallback(std::deque<ui_callback>& queue, std::mutex& mutex)
{
    std::deque<ui_callback> due;
    {
        std::lock_guard lock(mutex);
        due.swap(queue);
    }
    for (auto& callback : due)
        callback();
}

void PostPreviewEvents(ihost_v1& host, const std::shared_ptr<image>& source, const std::shared_ptr<image>& display,
                       std::mutex& display_mutex)
{
    log("even render.");
    {
        std::lock_guard lock(display_mutex);
        host.on_event(component_event(event_render, invalid_id, source, display));
    }
    host.on_event(component_event(event_render_setdown, invalid_id));
}

void PreviewWorker(editor_state& s)
{
    PrepareSourcePreview(s.source, s.full_set, full_preview_side);
    while (!s.stop_requested) {
        {
            std::unique_lock lock(s.worker_mutex);
            s.worker_signal.wait(lock, [&] { return s.wake_requested || s.stop_requested; });
        }
        if (s.stop_requested)
            return;

        // The flags of this wake-up; the loop may write newer ones while
        // the pass runs, which the next wake-up brings.
        const bool editing = s.editing_at_wake;
        const bool full = s.full_pass;
        preview_set* set = nullptr;
        if (editing && s.reduced_set.complete())
            set = &s.reduced_set;
        else if (full && s.full_set.complete())
            set = &s.full_set;

        if (set != nullptr) {
            s.current_source = set->source;
            s.current_render = set->render;
            const std::int64_t t0 = s.clock();
            s.host->on_event(component_event(event_render_setup, invalid_id, s.current_source));
            render_pass(*s.component, *s.current_source, *s.current_render);
            const std::int64_t t1 = s.clock();
            {
                // The display image of the set this pass ran on, so its
                // size always matches what was rendered.
                std::lock_guard lock(s.display_mutex);
                s.display_image = set->display;
                image::copy_from(*s.display_image, *s.current_render);
                s.ui_callbacks.push_back(
                    [host = s.host, source = s.current_source, display = s.display_image, &m = s.display_mutex] {
                        PostPreviewEvents(*host, source, display, m);
                    });
            }
            if (set == &s.full_set && !s.reduced_set.complete())
                settle_reduced_set(s, t1 - t0);
        }
        s.wake_requested = false;
    }
}

void PreviewThreadEntry(editor_state* state)
{
    try {
        PreviewWorker(*state);
    } catch (const std::exception& e) {
        log("Preview stopped: {0}", e.what());
    } catch (...) {
        log("Preview stopped.");
    }
}

void PrepareSourcePreview(const source_description& source, preview_set& set, std::int64_t max_side)
{
    image frame;
    frame.pixels = const_cast<void*>(source.data);
    frame.width = std::int64_t{source.bounds.x2} - source.bounds.x1;
    frame.height = std::int64_t{source.bounds.y2} - source.bounds.y1;
    frame.stride = source.row_bytes;
    frame.pixel_type = source.pixel_type;
    frame.bottom_up = true;
    frame.owns_pixels = false;

    auto a = DownscaleToFit(frame, max_side);
    auto b = std::make_shared<image>();
    image::copy_from(*b, *a);
    auto c = std::make_shared<image>();
    image::copy_from(*c, *a);
    set = {std::move(a), std::move(b), std::move(c)};
}

std::int64_t reduced_preview_side(std::int64_t longer_side, std::int64_t elapsed_ms)
{
    const double r = std::max(static_cast<double>(elapsed_ms) / static_cast<double>(drag_pass_budget_ms), 1.0);
    if (r <= 1.0)
        return 0;
    const auto target = std::max<std::int64_t>(static_cast<std::int64_t>(static_cast<double>(longer_side) / r), 1);
    std::int64_t side = longer_side;
    while (side > target)
        side /= 2;
    return side < target ? 2 * side : side;
}

preview_worker::preview_worker(editor_state& state) : state_(state), thread_(PreviewThreadEntry, &state) {}

preview_worker::~preview_worker() { stop(); }

void preview_worker::stop()
{
    if (!thread_.joinable())
        return;
    {
        std::lock_guard lock(state_.worker_mutex);
        state_.stop_requested = true;
    }
    state_.worker_signal.notify_all();
    thread_.join();
    std::deque<ui_callback> dropped;
    {
        std::lock_guard lock(state_.display_mutex);
        dropped.swap(state_.ui_callbacks);
    }
}

} // namespace kl1::openfx
