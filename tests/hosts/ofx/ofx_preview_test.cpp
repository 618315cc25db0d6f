// The editor's preview without a window: the reading of host frames, the drag-time set, the callback queue and the worker's passes,
// wake-ups and stop, against a component and a host object of the test's.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/framework/chost.h"
#include "hosts/ofx/ofx_preview.h"
#include "support/fake_component.h"
#include "support/log_capture.h"
#include "support/pixel_checks.h"

namespace {

using kl1::float4;
using kl1::image;
using namespace kl1::openfx;

bool eventually(const std::function<bool()>& condition, int timeout_ms = 20000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

using test_support::expect_pixel;
using test_support::pixel;

// A host frame in a buffer exactly as large as its rows need: the row bytes
// may pad each row (not the last) or run downward in memory.
struct host_frame {
    std::vector<std::uint8_t> buffer;
    source_description source;

    host_frame(std::int32_t type, int w, int h, std::int64_t row_bytes)
    {
        const std::int64_t packed = w * kl1::bytes_per_pixel(type);
        const std::int64_t step = row_bytes < 0 ? -row_bytes : row_bytes;
        buffer.assign(static_cast<std::size_t>(step * (h - 1) + packed), 0xEE);
        source.pixel_type = type;
        source.bounds = {10, 20, 10 + w, 20 + h};
        source.row_bytes = row_bytes;
        source.data = buffer.data() + (row_bytes < 0 ? step * (h - 1) : 0);
    }
    // Row r from the bottom (the host's order).
    std::uint8_t* row(int r) { return static_cast<std::uint8_t*>(const_cast<void*>(source.data)) + r * source.row_bytes; }
};

TEST(PrepareSourcePreview, ReadsTheHostsRowsByTheirRowBytesAndNoFurther)
{
    struct case_t {
        const char* what;
        std::int32_t type;
        std::int64_t row_bytes;
    };
    const case_t cases[] = {
        {"8-bit, packed", kl1::pixel_rgba8, 12},   {"8-bit, padded", kl1::pixel_rgba8, 20},
        {"8-bit, downward", kl1::pixel_rgba8, -16}, {"16-bit, padded", kl1::pixel_rgba16, 30},
        {"16-bit, downward", kl1::pixel_rgba16, -24}, {"float, padded", kl1::pixel_rgba32f, 64},
        {"float, downward", kl1::pixel_rgba32f, -48},
    };
    for (const auto& c : cases) {
        host_frame f(c.type, 3, 2, c.row_bytes);
        // Bottom row (the host's first): red 1, the top row: green 1; alpha 1.
        for (int r = 0; r < 2; ++r)
            for (int x = 0; x < 3; ++x) {
                std::uint8_t* p = f.row(r) + x * kl1::bytes_per_pixel(c.type);
                const float v[4] = {r == 0 ? 1.0f : 0.0f, r == 1 ? 1.0f : 0.0f, 0.0f, 1.0f};
                for (int ch = 0; ch < 4; ++ch) {
                    if (c.type == kl1::pixel_rgba8)
                        p[ch] = static_cast<std::uint8_t>(v[ch] * 255);
                    else if (c.type == kl1::pixel_rgba16) {
                        const auto s = static_cast<std::uint16_t>(v[ch] * 65535);
                        std::memcpy(p + 2 * ch, &s, 2);
                    } else
                        std::memcpy(p + 4 * ch, &v[ch], 4);
                }
            }
        preview_set set;
        PrepareSourcePreview(f.source, set, 3840);
        ASSERT_TRUE(set.complete()) << c.what;
        const image& a = *set.source;
        ASSERT_EQ(a.width, 3) << c.what;
        ASSERT_EQ(a.height, 2) << c.what;
        EXPECT_TRUE(a.bottom_up) << c.what;
        for (int x = 0; x < 3; ++x) {
            expect_pixel(pixel(a, x, 0), {1.0f, 0.0f, 1.0f, 0.0f}, std::string(c.what) + ", top row");
            expect_pixel(pixel(a, x, 1), {1.0f, 1.0f, 0.0f, 0.0f}, std::string(c.what) + ", bottom row");
        }
        // Render and display are copies with buffers of their own.
        for (const auto* other : {set.render.get(), set.display.get()}) {
            EXPECT_NE(other->pixels, a.pixels) << c.what;
            EXPECT_TRUE(other->owns_pixels) << c.what;
            EXPECT_EQ(std::memcmp(other->pixels, a.pixels, 3 * 2 * 16), 0) << c.what;
        }
    }
}

TEST(ReducedSet, TheFirstPassSettlesTheDragTimeSide)
{
    struct case_t {
        std::int64_t elapsed_ms, side;
    };
    for (const auto& c : {case_t{200, 1920}, case_t{61, 3840}, case_t{1000, 240}, case_t{60, 0}, case_t{0, 0},
                          case_t{120, 1920}, case_t{10000000, 1}})
        EXPECT_EQ(reduced_preview_side(3840, c.elapsed_ms), c.side) << c.elapsed_ms << " ms";
    EXPECT_EQ(reduced_preview_side(800, 200), 400);
}

TEST(UiCallbacks, RunInOrderOutsideTheLockAndLaterOnesWait)
{
    std::mutex m;
    std::deque<ui_callback> queue;
    std::vector<int> ran;
    queue.push_back([&] { ran.push_back(1); });
    queue.push_back([&] {
        // Queued while the loop runs callbacks: for the next turn.
        std::lock_guard lock(m);
        queue.push_back([&] { ran.push_back(3); });
        ran.push_back(2);
    });
    RunQueuedUiCallback(queue, m);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    ASSERT_EQ(queue.size(), 1u);
    RunQueuedUiCallback(queue, m);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(queue.empty());
}

// out = {a, r * 0.5, g, b}; every event is written down. A gate can hold a
// pass at its first pixel; a set-up can be made to throw.
class pass_component : public velora_test::fake_component {
public:
    struct seen {
        std::int32_t type;
        kl1::image_ptr source, result;
    };
    std::vector<seen> seen_events()
    {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    std::size_t count(std::int32_t type)
    {
        std::size_t n = 0;
        for (const auto& e : seen_events())
            n += e.type == type ? 1 : 0;
        return n;
    }
    void on_event(kl1::component_event e) override
    {
        if (e.type == kl1::event_render_setup && throw_at_setup)
            throw std::runtime_error("set-up failed");
        std::lock_guard lock(mutex_);
        seen_.push_back({e.type, e.source.lock(), e.result.lock()});
    }
    void process_pixel(int x, int y, const float4* in, float4* out) override
    {
        if (x == 0 && y == 0) {
            std::unique_lock lock(gate_mutex_);
            held_ = hold_;
            gate_.notify_all();
            gate_.wait(lock, [&] { return !hold_; });
            held_ = false;
        }
        *out = {in->a, in->r * 0.5f, in->g, in->b};
        ++pixels;
    }
    void hold() { std::lock_guard lock(gate_mutex_); hold_ = true; }
    void release()
    {
        std::lock_guard lock(gate_mutex_);
        hold_ = false;
        gate_.notify_all();
    }
    bool wait_until_held()
    {
        std::unique_lock lock(gate_mutex_);
        return gate_.wait_for(lock, std::chrono::seconds(20), [&] { return held_; });
    }

    std::atomic<bool> throw_at_setup{false};
    std::atomic<std::int64_t> pixels{0};

private:
    std::mutex mutex_;
    std::vector<seen> seen_;
    std::mutex gate_mutex_;
    std::condition_variable gate_;
    bool hold_ = false;
    bool held_ = false;
};

// An 800 x 600 float frame of a grey ramp, a component, its host object and
// the editor state over them, with a clock that moves by `step` a reading.
struct worker_fixture : ::testing::Test {
    static constexpr int w = 800, h = 600;
    std::vector<float> frame = std::vector<float>(w * h * 4, 0.0f);
    std::shared_ptr<pass_component> component = std::make_shared<pass_component>();
    std::shared_ptr<kl1::chost_v1> host = std::make_shared<kl1::chost_v1>(component);
    std::atomic<std::int64_t> step_ns{0};
    std::atomic<std::int64_t> now_ns{0};
    std::unique_ptr<editor_state> state;

    void SetUp() override
    {
        for (int i = 0; i < w * h; ++i) {
            frame[static_cast<std::size_t>(i) * 4] = 0.8f;
            frame[static_cast<std::size_t>(i) * 4 + 1] = static_cast<float>(i % w) / w;
            frame[static_cast<std::size_t>(i) * 4 + 3] = 1.0f;
        }
        component->set_host(host);
        source_description d;
        d.data = frame.data();
        d.bounds = {0, 0, w, h};
        d.row_bytes = w * 16;
        state = std::make_unique<editor_state>(d, host, component, [this] { return now_ns += step_ns; });
    }
    // One loop turn's wake-up, then waits until the worker is idle again.
    bool turn(bool first, bool editing)
    {
        WakePreviewWorker(*state, first, editing);
        return eventually([&] { return !state->wake_requested; });
    }
    std::vector<std::int64_t> delivered_widths()
    {
        std::vector<std::int64_t> widths;
        for (const auto& e : component->seen_events())
            if (e.type == kl1::event_render)
                widths.push_back(e.result ? e.result->width : -1);
        return widths;
    }
};

TEST_F(worker_fixture, TheFirstTurnRendersTheFullSetAndItsCallbackDeliversThePicture)
{
    preview_worker worker(*state);
    host->request_redraw();
    ASSERT_TRUE(turn(true, false));
    EXPECT_FALSE(host->is_render_needed()) << "the set-up went through the host object";
    ASSERT_EQ(component->count(kl1::event_render_setup), 1u);
    EXPECT_EQ(component->count(kl1::event_render), 0u) << "pictures reach the view on the loop's turn only";

    RunQueuedUiCallback(state->ui_callbacks, state->display_mutex);
    std::vector<pass_component::seen> seen;
    for (const auto& e : component->seen_events())
        if (e.type != kl1::event_refresh)
            seen.push_back(e);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].type, kl1::event_render_setup);
    EXPECT_EQ(seen[1].type, kl1::event_render);
    EXPECT_EQ(seen[2].type, kl1::event_render_setdown);
    EXPECT_EQ(seen[0].source, seen[1].source) << "the pass's own source copy";
    ASSERT_TRUE(seen[1].result);
    const image& picture = *seen[1].result;
    EXPECT_EQ(picture.width, w);
    EXPECT_EQ(picture.height, h);
    EXPECT_NE(picture.pixels, state->full_set.render->pixels) << "the display copy, not the worker's output";
    expect_pixel(pixel(picture, 400, 10), {1.0f, 0.4f, 0.5f, 0.0f}, "through the component");
    EXPECT_FALSE(seen[2].source || seen[2].result);
}

TEST_F(worker_fixture, ASlowFirstPassGivesSmallerDragPassesAndOneFullPassAfterTheDrag)
{
    step_ns = 200'000'000;   // every pass "takes" 200 ms
    preview_worker worker(*state);
    ASSERT_TRUE(turn(true, false));
    ASSERT_TRUE(state->reduced_set.complete());
    EXPECT_EQ(state->reduced_set.source->width, 400);
    EXPECT_EQ(state->reduced_set.source->height, 300);

    // Nothing changed: the loop wakes nobody.
    ASSERT_TRUE(turn(false, false));
    EXPECT_EQ(component->count(kl1::event_render_setup), 1u);

    // A drag: a change, then passes one after the other while it lasts.
    host->request_redraw();
    ASSERT_TRUE(turn(false, true));
    ASSERT_TRUE(turn(false, true));
    ASSERT_TRUE(turn(false, true));
    // The drag ended: one full-size pass, then quiet.
    ASSERT_TRUE(turn(false, false));
    ASSERT_TRUE(turn(false, false));
    ASSERT_TRUE(turn(false, false));
    RunQueuedUiCallback(state->ui_callbacks, state->display_mutex);
    EXPECT_EQ(delivered_widths(), (std::vector<std::int64_t>{800, 400, 400, 400, 800}));
    EXPECT_EQ(state->reduced_set.source->width, 400) << "settled once";
}

TEST_F(worker_fixture, AFastFirstPassSharesTheFullSetWithTheDrag)
{
    preview_worker worker(*state);
    ASSERT_TRUE(turn(true, false));
    EXPECT_EQ(state->reduced_set.source, state->full_set.source);
    EXPECT_EQ(state->reduced_set.render, state->full_set.render);
    EXPECT_EQ(state->reduced_set.display, state->full_set.display);
    host->request_redraw();
    ASSERT_TRUE(turn(false, true));
    RunQueuedUiCallback(state->ui_callbacks, state->display_mutex);
    EXPECT_EQ(delivered_widths(), (std::vector<std::int64_t>{800, 800}));
}

TEST_F(worker_fixture, StoppingDuringAPassWaitsForItAndDropsItsPicture)
{
    preview_worker worker(*state);
    component->hold();
    WakePreviewWorker(*state, true, false);
    ASSERT_TRUE(component->wait_until_held());

    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
        worker.stop();
        stopped = true;
    });
    ASSERT_TRUE(eventually([&] { return state->stop_requested.load(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(stopped) << "stop() waits for the pass";
    component->release();
    stopper.join();
    EXPECT_EQ(component->pixels, std::int64_t{w} * h) << "the pass ran to its end";
    EXPECT_TRUE(state->ui_callbacks.empty()) << "its picture was dropped";
    RunQueuedUiCallback(state->ui_callbacks, state->display_mutex);
    EXPECT_EQ(component->count(kl1::event_render), 0u);
}

TEST_F(worker_fixture, AWorkerThatFailsEndsWithoutTakingTheLoopWithIt)
{
    velora_test::log_capture log;
    component->throw_at_setup = true;
    preview_worker worker(*state);
    WakePreviewWorker(*state, true, false);
    ASSERT_TRUE(eventually([&] { return log.contains("Preview stopped: set-up failed"); }));
    // The thread ended: waking it again and stopping it are harmless.
    host->request_redraw();
    WakePreviewWorker(*state, false, false);
    worker.stop();
    EXPECT_EQ(component->count(kl1::event_render), 0u);
}

} // namespace
