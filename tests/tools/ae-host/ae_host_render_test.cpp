// Frames: iterate and iterate16 split the rows over several threads and
// visit every pixel once, honour the area, report progress, stop at an error
// or an interrupt; 16-bit worlds run on 0..32768; padded rows are guarded.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "probe_session.h"
#include "tools/host-common/worker_pool.h"

namespace {

using namespace ae_host;
using ae_probe::during;
using ae_probe::probe_session;

struct visit_counter {
    A_long width = 0;
    std::vector<std::atomic<std::uint32_t>> visits;
    std::atomic<A_long> fail_at{-1};   // a pixel index whose visit fails
    visit_counter(A_long w, A_long h) : width(w), visits(static_cast<std::size_t>(w) * h) {}
};

template <typename Pixel>
PF_Err count_visit(void* refcon, A_long x, A_long y, Pixel*, Pixel* out)
{
    auto* c = static_cast<visit_counter*>(refcon);
    const A_long at = y * c->width + x;
    c->visits[static_cast<std::size_t>(at)].fetch_add(1);
    out->alpha = 1;
    return at == c->fail_at.load() ? PF_Err_OUT_OF_MEMORY : PF_Err_NONE;
}

// Runs the host's iterate of the render's depth over the render's worlds
// from a hook, with `area`.
PF_Err iterate_in_render(probe_session& s, world& output, visit_counter& counter, const PF_Rect* area)
{
    PF_Err result = -1;
    ae_probe::hook h(s.host, [&](PF_Cmd cmd, PF_InData* in, PF_OutData*, PF_ParamDef* params[], PF_LayerDef* out,
                                 void*) -> std::optional<PF_Err> {
        if (cmd != PF_Cmd_RENDER)
            return std::nullopt;
        if ((out->world_flags & PF_WorldFlag_DEEP) != 0)
            result = in->utils->iterate16(in, 10, 110, &params[0]->u.ld, area, &counter, count_visit<PF_Pixel16>, out);
        else
            result = in->utils->iterate(in, 10, 110, &params[0]->u.ld, area, &counter, count_visit<PF_Pixel8>, out);
        return result;
    });
    s.host.render_frame(*s.instance, output);
    return result;
}

TEST(AeHostIterate, EveryPixelOfTheAreaOnceOverSeveralThreadsWithProgressToTheEnd)
{
    const PF_Rect part{5, 7, 40, 50};
    for (const int depth : {8, 16})
        for (const PF_Rect* area : {static_cast<const PF_Rect*>(nullptr), &part}) {
            probe_session s(host_app::after_effects, depth, 97, 61);
            s.host.clear_records();
            world output(97, 61, depth, 24);
            visit_counter counter(97, 61);
            ASSERT_EQ(iterate_in_render(s, output, counter, area), PF_Err_NONE);
            const PF_Rect want = area != nullptr ? *area : PF_Rect{0, 0, 97, 61};
            for (A_long y = 0; y < 61; ++y)
                for (A_long x = 0; x < 97; ++x) {
                    const bool inside = x >= want.left && x < want.right && y >= want.top && y < want.bottom;
                    ASSERT_EQ(counter.visits[static_cast<std::size_t>(y * 97 + x)].load(), inside ? 1u : 0u)
                        << depth << "-bit, pixel " << x << ", " << y;
                }
            const auto record = s.host.iterations().back();
            EXPECT_EQ(record.depth, depth);
            EXPECT_EQ(record.rows_by_thread.size(), 4u) << "the rows split over the host's four threads";
            A_long rows = 0;
            for (const auto& [thread, n] : record.rows_by_thread)
                rows += n;
            EXPECT_EQ(rows, want.bottom - want.top);
            const auto progress = s.host.progress();
            ASSERT_FALSE(progress.empty());
            for (std::size_t i = 1; i < progress.size(); ++i)
                EXPECT_LE(progress[i - 1].current, progress[i].current);
            EXPECT_GE(progress.front().current, 10);
            EXPECT_EQ(progress.back().current, 110);
            EXPECT_EQ(progress.back().total, 110);
            EXPECT_TRUE(output.padding_intact());
            EXPECT_TRUE(s.host.refusals().empty());
        }
}

TEST(AeHostIterate, AnErrorOrAnInterruptStopsTheIterationAndIsItsResult)
{
    const struct {
        const char* what;
        PF_Err error;
        A_long after_rows;
        bool interrupt;
        A_long failing_pixel;
    } cases[] = {
        {"a host error after 5 rows", PF_Err_OUT_OF_MEMORY, 5, false, -1},
        {"the user's interrupt", PF_Err_NONE, 0, true, -1},
        {"the pixel function's error", PF_Err_NONE, 0, false, 30 * 97 + 3},
    };
    for (const auto& c : cases) {
        probe_session s(host_app::after_effects, 8, 97, 61);
        s.host.faults().iterate_error = c.error;
        s.host.faults().iterate_error_after_rows = c.after_rows;
        s.host.faults().interrupt = c.interrupt;
        world output(97, 61, 8);
        visit_counter counter(97, 61);
        counter.fail_at = c.failing_pixel;
        const PF_Err want = c.interrupt ? PF_Interrupt_CANCEL : c.error != PF_Err_NONE ? c.error : PF_Err_OUT_OF_MEMORY;
        EXPECT_EQ(iterate_in_render(s, output, counter, nullptr), want) << c.what;
        std::size_t visited = 0;
        for (const auto& v : counter.visits)
            visited += v.load();
        EXPECT_LT(visited, counter.visits.size()) << c.what << ": the iteration went on to the end";
        EXPECT_EQ(s.host.iterations().back().result, want) << c.what;
    }
}

TEST(AeHostIterate, RefusesAWorldOfAnotherDepthAndAnAreaThatIsNoRectangle)
{
    probe_session s(host_app::after_effects, 8, 20, 10);
    s.host.clear_records();
    std::vector<PF_Err> results;
    auto h = during(s.host, PF_Cmd_RENDER, [&](PF_InData* in, PF_ParamDef* params[]) {
        visit_counter counter(20, 10);
        world deep(20, 10, 16);
        PF_EffectWorld deep_def = deep.def();
        const PF_Rect inside_out{10, 0, 5, 10};
        results.push_back(in->utils->iterate16(in, 0, 10, &params[0]->u.ld, nullptr, &counter,
                                               count_visit<PF_Pixel16>, &deep_def));
        results.push_back(
            in->utils->iterate(in, 0, 10, nullptr, nullptr, &counter, count_visit<PF_Pixel8>, &deep_def));
        results.push_back(in->utils->iterate(in, 0, 10, &params[0]->u.ld, &inside_out, &counter,
                                             count_visit<PF_Pixel8>, &params[0]->u.ld));
    });
    world output(20, 10, 8);
    s.host.render_frame(*s.instance, output);
    EXPECT_EQ(results, (std::vector<PF_Err>(3, PF_Err_BAD_CALLBACK_PARAM)));
    ASSERT_EQ(s.host.refusal_count(), 3u);
    EXPECT_EQ(s.host.refusals()[0].reason, "the source is no 16-bit world");
    EXPECT_EQ(s.host.refusals()[1].reason, "the destination is no 8-bit world");
    EXPECT_EQ(s.host.refusals()[2].reason, "the area is not a rectangle");
}

// What iterate_generic's function saw: each iteration's count of calls and
// the thread index it ran on; abort and progress asked from every thread.
struct generic_counter {
    PF_InData* in = nullptr;
    std::vector<std::atomic<int>> calls;
    std::vector<std::atomic<A_long>> thread_of;
    std::atomic<A_long> failing{-1};   // an iteration whose call fails
    std::atomic<int> wrong_count{0};
    A_long expected_count = 0;
    explicit generic_counter(std::size_t n) : calls(n), thread_of(n) {}
};

PF_Err count_generic(void* refcon, A_long thread_index, A_long i, A_long iterations)
{
    auto* c = static_cast<generic_counter*>(refcon);
    if (iterations != c->expected_count)
        ++c->wrong_count;
    c->calls[static_cast<std::size_t>(i)].fetch_add(1);
    c->thread_of[static_cast<std::size_t>(i)] = thread_index;
    if (thread_index != 0) {
        c->in->inter.abort(c->in->effect_ref);   // refused: thread index 0 only
        c->in->inter.progress(c->in->effect_ref, 1, 2);
    }
    return i == c->failing.load() ? PF_Err_OUT_OF_MEMORY : PF_Err_NONE;
}

TEST(AeHostIterateGeneric, EveryIterationOnceOverTheThreadsOrOncePerProcessor)
{
    probe_session s(host_app::after_effects, 8, 20, 10);
    s.host.clear_records();
    generic_counter spread(37), each(4);
    PF_Err results[2] = {-1, -1};
    auto h = during(s.host, PF_Cmd_RENDER, [&](PF_InData* in, PF_ParamDef*[]) {
        ASSERT_NE(in->utils->iterate_generic, nullptr);
        spread.in = each.in = in;
        spread.expected_count = 37;
        each.expected_count = 4;   // the host's four threads
        results[0] = in->utils->iterate_generic(37, &spread, count_generic);
        results[1] = in->utils->iterate_generic(PF_Iterations_ONCE_PER_PROCESSOR, &each, count_generic);
    });
    world output(20, 10, 8);
    s.host.render_frame(*s.instance, output);
    EXPECT_EQ(results[0], PF_Err_NONE);
    EXPECT_EQ(results[1], PF_Err_NONE);
    for (const auto& c : spread.calls)
        EXPECT_EQ(c.load(), 1);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(each.calls[k].load(), 1);
        EXPECT_EQ(each.thread_of[k].load(), static_cast<A_long>(k)) << "once per processor, i is the thread's index";
    }
    EXPECT_EQ(spread.wrong_count.load() + each.wrong_count.load(), 0);
    const auto records = s.host.generic_iterations();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].iterations, 37);
    EXPECT_EQ(records[1].iterations, PF_Iterations_ONCE_PER_PROCESSOR);
    EXPECT_EQ(records[1].calls_by_thread_index.size(), 4u);
    // Every call from thread indices 1 to 3 asked for abort and progress.
    EXPECT_GT(s.host.refusal_count(), 0u);
    for (const auto& r : s.host.refusals())
        EXPECT_NE(r.reason.find("only thread index 0 may"), std::string::npos) << r.reason;
}

TEST(AeHostIterateGeneric, AnErrorStopsWhatHasNotStartedAndIsTheResult)
{
    for (const PF_Err host_error : {PF_Err_NONE, PF_Err_OUT_OF_MEMORY}) {
        probe_session s(host_app::after_effects, 8, 20, 10);
        s.host.config().iterate_threads = 1;
        s.host.faults().generic_error = host_error;
        generic_counter c(100);
        c.failing = 10;
        c.expected_count = 100;
        PF_Err result = -1;
        auto h = during(s.host, PF_Cmd_RENDER, [&](PF_InData* in, PF_ParamDef*[]) {
            c.in = in;
            result = in->utils->iterate_generic(100, &c, count_generic);
        });
        world output(20, 10, 8);
        s.host.render_frame(*s.instance, output);
        EXPECT_EQ(result, PF_Err_OUT_OF_MEMORY);
        int calls = 0;
        for (const auto& k : c.calls)
            calls += k.load();
        EXPECT_EQ(calls, host_error != PF_Err_NONE ? 0 : 11) << "on one thread, the calls up to the failing one";
    }
}

TEST(AeHostIterateGeneric, OnlyAfterEffectsOffersItAndItRefusesWhatAfterEffectsWouldNot)
{
    for (const host_app app : {host_app::premiere_pro, host_app::after_effects}) {
        probe_session s(app, 8, 20, 10);
        s.host.clear_records();
        bool offered = true;
        std::vector<PF_Err> results;
        ae_probe::hook h(s.host, [&](PF_Cmd cmd, PF_InData* in, PF_OutData*, PF_ParamDef*[], PF_LayerDef*,
                                     void*) -> std::optional<PF_Err> {
            if (cmd != PF_Cmd_RENDER)
                return std::nullopt;
            offered = in->utils->iterate_generic != nullptr;
            if (!offered || !results.empty())
                return std::nullopt;
            generic_counter c(1);
            results.push_back(in->utils->iterate_generic(3, &c, nullptr));
            results.push_back(in->utils->iterate_generic(-2, &c, count_generic));
            results.push_back(in->utils->iterate_generic(0, &c, count_generic));
            // From a thread of the effect's own, outside the command's thread.
            std::thread([&] { results.push_back(in->utils->iterate_generic(1, &c, count_generic)); }).join();
            return std::nullopt;
        });
        world output(20, 10, 8);
        s.host.render_frame(*s.instance, output);
        if (app == host_app::premiere_pro) {
            EXPECT_FALSE(offered) << "Premiere Pro";
            continue;
        }
        EXPECT_EQ(results, (std::vector<PF_Err>{PF_Err_BAD_CALLBACK_PARAM, PF_Err_BAD_CALLBACK_PARAM, PF_Err_NONE,
                                                PF_Err_BAD_CALLBACK_PARAM}));
        EXPECT_EQ(s.host.refusal_count(), 3u);
        s.host.config().offer_iterate_generic = false;
        s.host.render_frame(*s.instance, output);
        EXPECT_FALSE(offered) << "withheld by the configuration";
    }
}

TEST(AeHostRender, EightAndSixteenBitFramesOnTheirOwnScales)
{
    for (const int depth : {8, 16}) {
        probe_session s(host_app::after_effects, depth, 33, 21);
        world output(33, 21, depth);
        ASSERT_EQ(s.host.render_frame(*s.instance, output), PF_Err_NONE);   // the probe inverts
        const A_long max = depth == 8 ? 255 : 32768;
        for (A_long y = 0; y < 21; ++y)
            for (A_long x = 0; x < 33; ++x) {
                A_long in[4], out[4];
                for (int c = 0; c < 4; ++c) {
                    in[c] = depth == 8 ? reinterpret_cast<const A_u_char*>(s.input->pixel8(x, y))[c]
                                       : reinterpret_cast<const A_u_short*>(s.input->pixel16(x, y))[c];
                    out[c] = depth == 8 ? reinterpret_cast<const A_u_char*>(output.pixel8(x, y))[c]
                                        : reinterpret_cast<const A_u_short*>(output.pixel16(x, y))[c];
                }
                ASSERT_EQ(out[0], in[0]) << depth << "-bit alpha at " << x << ", " << y;
                for (int c = 1; c < 4; ++c)
                    ASSERT_EQ(out[c], max - in[c]) << depth << "-bit at " << x << ", " << y;
                ASSERT_LE(in[1], max);
            }
        EXPECT_TRUE(s.host.refusals().empty());
    }
}

TEST(AeHostRender, SixteenBitPicturesMapOntoZeroTo32768AndBack)
{
    stand_in::picture p;
    p.width = 3;
    p.height = 1;
    p.rgba = {0, 1, 2, 65535, 32767, 32768, 32769, 65535, 65535, 65534, 65533, 0};
    const auto w = world_from_picture(p, 16);
    const auto* px = reinterpret_cast<const A_u_short*>(w->pixel16(0, 0));
    EXPECT_EQ(std::vector<A_u_short>(px, px + 12),
              (std::vector<A_u_short>{32768, 0, 1, 1, 32768, 16384, 16384, 16385, 0, 32768, 32767, 32767}));
    EXPECT_EQ(w->def().world_flags & PF_WorldFlag_DEEP, PF_WorldFlag_DEEP);
    const auto back = picture_from_world(*w);
    for (std::size_t i = 0; i < p.rgba.size(); ++i)
        EXPECT_NEAR(back.rgba[i], p.rgba[i], 1) << i;
    // Values above 32768 count as 32768.
    reinterpret_cast<A_u_short*>(w->pixel16(0, 0))[1] = 40000;
    EXPECT_EQ(picture_from_world(*w).rgba[0], 65535);
}

TEST(AeHostRender, FrameSetupHasNoInputLayerAndWritingPastARowIsRefused)
{
    probe_session s(host_app::after_effects, 8, 16, 8);
    s.host.clear_records();
    const PF_PixelPtr input_pixels = s.input->def().data;
    PF_PixelPtr at_setup = reinterpret_cast<PF_PixelPtr>(1), at_render = nullptr;
    ae_probe::hook h(s.host, [&](PF_Cmd cmd, PF_InData*, PF_OutData*, PF_ParamDef* params[], PF_LayerDef* out,
                                 void*) -> std::optional<PF_Err> {
        if (cmd == PF_Cmd_FRAME_SETUP)
            at_setup = params[0]->u.ld.data;
        if (cmd == PF_Cmd_RENDER) {
            at_render = params[0]->u.ld.data;
            reinterpret_cast<std::uint8_t*>(out->data)[out->width * 4] = 0;   // one byte past row 0
            return PF_Err_NONE;
        }
        return std::nullopt;
    });
    world output(16, 8, 8, 16);
    EXPECT_EQ(s.host.render_frame(*s.instance, output), PF_Err_NONE);
    EXPECT_EQ(at_setup, nullptr);
    EXPECT_EQ(at_render, input_pixels);
    ASSERT_EQ(s.host.refusal_count(), 1u);
    EXPECT_EQ(s.host.refusals()[0].reason, "the effect wrote past the end of a row of the output world");
}

TEST(AeHostRender, TheHostSendsOnlyWhatTheEffectDeclared)
{
    probe_session s(host_app::after_effects, 8, 16, 8);
    world wrong_size(15, 8, 8), floats(16, 8, 32);
    for (world* w : {&wrong_size, &floats}) {
        try {
            s.host.render(*s.instance, *w);
            ADD_FAILURE() << "rendered into a world the host would not give";
        } catch (const host_error& e) {
            EXPECT_EQ(e.exit_code, exit_usage);
        }
    }
    EXPECT_THROW(s.host.user_changed_param(*s.instance, probe_param_count), host_error);
}

// The host's threads: every job index of a run once, over runs of
// changing counts one after another, and runs from several callers at once.
TEST(AeHostThreads, ThePoolRunsEveryJobOnceWhateverTheCountsAndCallers)
{
    stand_in::worker_pool pool;
    std::vector<std::atomic<int>> done(16);
    int wrong = 0;
    for (int r = 0; r < 3000; ++r) {
        const unsigned threads = 1 + static_cast<unsigned>((r * 7) % 16);
        for (auto& d : done)
            d = 0;
        pool.run(threads, [&](unsigned k) { done[k].fetch_add(1); });
        for (unsigned k = 0; k < 16; ++k)
            wrong += done[k].load() != (k < threads ? 1 : 0);
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(pool.started(), 15u);

    std::atomic<int> jobs{0};
    std::vector<std::thread> callers;
    for (int c = 0; c < 3; ++c)
        callers.emplace_back([&] {
            for (int r = 0; r < 200; ++r)
                pool.run(5, [&](unsigned) { ++jobs; });
        });
    for (auto& t : callers)
        t.join();
    EXPECT_EQ(jobs.load(), 3 * 200 * 5);
}

// Commands come on several threads at once, as After Effects sends them:
// renders of one instance and of others while the user changes values.
TEST(AeHostThreads, RendersOfSeveralInstancesOnSeveralThreadsWhileValuesChange)
{
    probe_session s(host_app::after_effects, 8, 48, 32);
    std::vector<effect_instance*> instances{s.instance};
    for (int k = 0; k < 2; ++k) {
        effect_instance& i = s.host.new_instance();
        i.set_input(s.input);
        ASSERT_EQ(s.host.sequence_setup(i), PF_Err_NONE);
        ASSERT_EQ(s.host.change_parameter(i, "Mode", k == 0 ? "Keep" : "Swap"), PF_Err_NONE);
        instances.push_back(&i);
    }
    std::atomic<int> wrong{0}, failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&, t] {
            effect_instance& i = *instances[static_cast<std::size_t>(t % 3)];
            for (int frame = 0; frame < 20; ++frame) {
                world output(48, 32, 8);
                if (s.host.render_frame(i, output) != PF_Err_NONE)
                    ++failed;
                // Instance 0 inverts, 1 keeps, 2 swaps red and blue.
                const PF_Pixel8 in = *s.input->pixel8(5, 20), out = *output.pixel8(5, 20);
                const A_u_char want = t % 3 == 0 ? A_u_char(255 - in.red) : t % 3 == 1 ? in.red : in.blue;
                if (out.red != want)
                    ++wrong;
            }
        });
    for (int k = 0; k < 20; ++k)
        ASSERT_EQ(s.host.change_parameter(*s.instance, "Amount", std::to_string(k)), PF_Err_NONE);
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(s.host.iterations().size(), 120u);
    EXPECT_TRUE(s.host.refusals().empty());
    EXPECT_EQ(s.host.handle_lock_count(s.instance->sequence_data()), 0);
}

} // namespace
