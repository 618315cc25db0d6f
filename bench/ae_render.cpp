// Velora.aex rendering a 3840 x 2160 frame of the test chart through the
// stand-in host, at 8 and 16 bits, with the host's iterate on one thread and
// on all of them, beside the OpenFX render action of Velora.ofx on the same
// frame (one thread), in turns in one run. Prints ms per frame and the
// ratios the adapter aims at: one-thread cost per pixel within 1.25 times
// the OpenFX render's, and the threaded render at least 0.7 x cores faster
// than one thread. Exits 1 when an aim is missed.
//
//   ae_render_bench.exe [--rounds N] [--threads N] [--without-generic]
//
// --threads: the host's threads for the threaded render (default: one per
// processor).
// --without-generic: the host offers no iterate_generic, so the effect
// renders through the host's per-pixel iterate (as in Premiere Pro).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "bench/bench_timing.h"
#include "tools/ae-host/ae_host.h"
#include "tools/ae-host/sequence_author.h"
#include "tools/velora-host/host_suites.h"
#include "tools/velora-host/picture.h"
#include "tools/velora-host/stand_in_host.h"
#include "tools/velora-host/state_author.h"

namespace {

constexpr int width = 3840;
constexpr int height = 2160;

} // namespace

int main(int argc, char** argv)
{
    int rounds = 5;
    bool generic = true;
    unsigned threads = 0;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (std::string(argv[i]) == "--threads" && i + 1 < argc)
            threads = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        else if (std::string(argv[i]) == "--without-generic")
            generic = false;
    // The OpenFX render on one thread, as the comparison is meant.
    velora_host::thread_suite().cpus = 1;
    try {
        const std::string luts = VELORA_EXAMPLE_LUTS;
        const auto chart = stand_in::make_test_chart(width, height);

        // The OpenFX render action, float frames, one thread.
        velora_host::stand_in_host ofx(VELORA_OFX_BUNDLE);
        velora_host::expect_ok(ofx.load(), "load action");
        velora_host::expect_ok(ofx.describe(), "describe actions");
        auto instance = ofx.new_instance();
        instance->parameters.find("binaryStateParam")->text =
            velora_host::author_state("", {{1, luts + "/warm-film.cube"}, {2, luts + "/teal-orange.3dl"}});
        instance->parameters.find("LUT 1 Intensity")->value = {70.0};
        instance->parameters.find("LUT 2 Intensity")->value = {60.0};
        velora_host::expect_ok(ofx.create(*instance), "create-instance action");
        velora_host::frame in = velora_host::frame_from_picture(chart, "OfxBitDepthFloat");
        velora_host::frame out = velora_host::frame::make("OfxBitDepthFloat", in.bounds);
        auto ofx_render = [&] { velora_host::expect_ok(ofx.render(*instance, &in, &out, in.bounds), "render action"); };

        // Velora.aex with the same look.
        ae_host::host_config config;
        config.offer_iterate_generic = generic;
        ae_host::effect_host ae(VELORA_AEX_PATH, config);
        if (ae.global_setup() != 0 || ae.params_setup() != 0)
            throw stand_in::host_error("Velora.aex did not set up", stand_in::exit_plugin_failed);
        auto& effect = ae.new_instance();
        if (ae.sequence_setup(effect) != 0)
            throw stand_in::host_error("Velora.aex did not set up an instance", stand_in::exit_plugin_failed);
        effect.set_sequence_bytes(ae_host::author_sequence_data(
            effect.sequence_bytes(), {{1, luts + "/warm-film.cube"}, {2, luts + "/teal-orange.3dl"}}));
        if (ae.sequence_resetup(effect) != 0 || ae.change_parameter(effect, "LUT 1 Intensity", "70") != 0
            || ae.change_parameter(effect, "LUT 2 Intensity", "60") != 0)
            throw stand_in::host_error("Velora.aex did not take the look", stand_in::exit_plugin_failed);

        const unsigned cores = threads != 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
        bool met = true;
        std::printf("3840 x 2160, median of %d rounds each, in turns: Velora.aex on one thread, the OpenFX render "
                    "(float, one thread), Velora.aex on %u threads (%s):\n",
                    rounds, cores, ae.config().offer_iterate_generic ? "bands over iterate_generic" : "the host's iterate");
        for (const int depth : {8, 16}) {
            effect.set_input(ae_host::world_from_picture(chart, depth));
            ae_host::world output(width, height, depth);
            auto ae_render = [&](unsigned host_threads) {
                return [&, host_threads] {
                    ae.config().iterate_threads = host_threads;
                    ae.clear_records();
                    if (ae.render_frame(effect, output) != 0)
                        throw stand_in::host_error("Velora.aex did not render", stand_in::exit_plugin_failed);
                };
            };
            const auto m = velora_bench::in_turns({ae_render(1), ofx_render, ae_render(cores)}, rounds);
            const double one = m[0], ofx_ms = m[1], all = m[2];
            const double per_pixel = one / ofx_ms;
            const double speedup = one / all;
            std::printf("  Velora.aex %2d bits: %7.1f ms on 1 thread, %7.1f ms on %u; OpenFX %7.1f ms\n", depth, one,
                        all, cores, ofx_ms);
            std::printf("    one thread against OpenFX: %.2f (aim <= 1.25); threads %.1f x faster (aim >= %.1f)\n",
                        per_pixel, speedup, 0.7 * cores);
            met = met && per_pixel <= 1.25 && speedup >= 0.7 * cores;

            // What of a frame is serial: frame set-up (the 23 host values
            // copied in, the render table rebuilt) and set-down, beside the
            // render command on all threads.
            ae.config().iterate_threads = cores;
            const auto parts = velora_bench::in_turns(
                {[&] { ae.frame_setup(effect, output); }, [&] { ae.render(effect, output); },
                 [&] { ae.frame_setdown(effect, output); }},
                rounds);
            std::printf("    on those threads: frame set-up %.2f ms, render %.2f ms, frame set-down %.2f ms\n", parts[0],
                        parts[1], parts[2]);
            // The render command's own cost on all threads, apart from the
            // pixels: a frame of 64 x 64.
            const auto full_input = effect.input();
            effect.set_input(ae_host::world_from_picture(stand_in::make_test_chart(64, 64), depth));
            ae_host::world small(64, 64, depth);
            const auto fixed = velora_bench::in_turns(
                {[&] { ae.frame_setup(effect, small); }, [&] { ae.render(effect, small); },
                 [&] { ae.frame_setdown(effect, small); }},
                rounds);
            effect.set_input(full_input);
            std::printf("    a 64 x 64 frame on those threads: render %.2f ms (what a frame costs besides its pixels)\n",
                        fixed[1]);
        }
        ofx.destroy(*instance);
        return met ? 0 : 1;
    } catch (const stand_in::host_error& e) {
        std::fprintf(stderr, "ae_render_bench: %s\n", e.what());
        return e.exit_code;
    }
}
