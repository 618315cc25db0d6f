// The editor's preview: while the modal editor runs, a worker thread renders
// a downscaled copy of the source frame through the component whenever the
// editor needs a new picture, and hands each picture to the editor's thread
// through a queue of callbacks that the modal loop runs. While a control is
// dragged and full-size passes are slow, it renders a smaller copy.
//
// Portable: the modal loop itself, with the window and the view, is in
// ofx_editor_session.cpp.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "core/framework/icomponent.h"
#include "core/framework/image.h"
#include "hosts/common/downscale.h"
#include "hosts/ofx/ofx_pixels.h"
#include "sdk/ofx/ofx_core.h"

namespace kl1::openfx {

// The host's source frame, not owned: it stays valid while the render
// action that runs the editor holds the image.
struct source_description {
    const void* data = nullptr;        // the pixel at (x1, y1); rows run upward
    ofx::rect_i bounds{0, 0, 0, 0};
    std::int64_t row_bytes = 0;        // from one row to the one above it
    std::int32_t pixel_type = pixel_rgba32f;
};

// OpenFX frames are red first: float, 16 and 8 bits give the image types
// 6, 5 and 4. Empty for an image the adapter must not touch.
std::optional<source_description> preview_source_of(const host_image& image);

// The source copy, the worker's output and the copy handed to the editor.
struct preview_set {
    std::shared_ptr<image> source;
    std::shared_ptr<image> render;
    std::shared_ptr<image> display;
    bool complete() const { return source && render && display; }
};

using ui_callback = std::function<void()>;
// Monotonic nanoseconds.
using monotonic_clock = std::function<std::int64_t()>;
std::int64_t steady_nanoseconds();

inline constexpr std::int64_t full_preview_side = 3840;
// A first full-size pass slower than this makes the drag-time copy smaller.
inline constexpr std::int64_t drag_pass_budget_ms = 60;

// Shared by the modal loop and the worker for one editor run.
struct editor_state {
    editor_state(source_description source, std::shared_ptr<ihost_v1> host, std::shared_ptr<icomponent_v1> component,
                 monotonic_clock clock = steady_nanoseconds);

    const source_description source;
    const std::shared_ptr<ihost_v1> host;
    const std::shared_ptr<icomponent_v1> component;
    const monotonic_clock clock;

    // The worker's own once it runs; callbacks carry their own references.
    preview_set full_set;
    preview_set reduced_set;
    std::shared_ptr<image> current_source;
    std::shared_ptr<image> current_render;
    std::shared_ptr<image> display_image;

    // The loop writes full_pass and editing_at_wake before wake_requested;
    // the worker reads them once it was woken.
    std::atomic<bool> stop_requested{false};
    std::atomic<bool> wake_requested{false};
    std::atomic<bool> editing_at_wake{false};
    std::atomic<bool> full_pass{false};
    std::mutex worker_mutex;
    std::condition_variable worker_signal;

    // Guards the display images and the queue.
    std::mutex display_mutex;
    std::deque<ui_callback> ui_callbacks;
};

// One turn of the modal loop: the first turn asks for a full-size pass;
// later turns wake the worker when the host object reports that a new
// render is needed, or when a pass made during a drag has finished (a full
// pass once the drag is over, another small one while it goes on).
void WakePreviewWorker(editor_state& state, bool first_turn, bool editing);

// Runs every queued callback, in order, outside the lock.
void RunQueuedUiCallback(std::deque<ui_callback>& queue, std::mutex& mutex);

// What the loop runs for each finished pass: hands the display image to the
// component (and so to its open view) while no pass can rewrite it.
void PostPreviewEvents(ihost_v1& host, const std::shared_ptr<image>& source, const std::shared_ptr<image>& display,
                       std::mutex& display_mutex);

// The worker's body: prepares the full-size copy, then runs one pass per
// wake-up until stop_requested.
void PreviewWorker(editor_state& state);
// The thread's entry: PreviewWorker, with anything it throws logged, so a
// failing preview never ends the host.
void PreviewThreadEntry(editor_state* state);

// Fills a set from the source frame, downscaled to fit max_side.
void PrepareSourcePreview(const source_description& source, preview_set& set, std::int64_t max_side);

// The drag-time copy's longer side after a first full-size pass of
// elapsed_ms on a copy whose longer side is longer_side: the longer side
// halved until it is no more than longer_side * 60 / elapsed_ms, doubled
// once when that overshot. 0 when the pass took 60 ms or less (the
// drag-time set is the full one).
std::int64_t reduced_preview_side(std::int64_t longer_side, std::int64_t elapsed_ms);

// The worker thread of one editor run, started at construction
// (std::system_error when no thread can be started). stop() (or the
// destructor) ends and joins it and then drops the callbacks still queued,
// so no picture reaches the view after the loop ended.
class preview_worker {
public:
    explicit preview_worker(editor_state& state);
    ~preview_worker();
    preview_worker(const preview_worker&) = delete;
    preview_worker& operator=(const preview_worker&) = delete;
    void stop();

private:
    editor_state& state_;
    std::thread thread_;
};

} // namespace kl1::openfx
