// The Photoshop filter against the OpenFX render action on the same image,
// in one run: a 6000 x 4000 picture as a 16-bit OpenFX frame through
// Velora.ofx's render action, and as a 16-bit Photoshop document through
// Velora.8bf in ps-host's session (a whole filter run: Prepare, Start with
// the registry, the script, the channel reads, the render and the writes,
// Finish), without and with a feathered selection. Both single-threaded,
// with the same look (the two example LUTs at 70 % and 60 %). The three
// alternate for a few rounds; the figures are the medians and the per-pixel
// ratio of each Photoshop run to the OpenFX one, which should stay at or
// below 1.5 (the channel copies are the difference).
//
//   ps_render_bench.exe [--rounds N] [--width W --height H]
#include <windows.h>


#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "hosts/common/state_text.h"
#include "tools/host-common/state_author.h"
#include "tools/ps-host/pictures.h"
#include "tools/ps-host/plugin_file.h"
#include "tools/ps-host/session.h"
#include "tools/ps-host/settings.h"
#include "tools/velora-host/host_suites.h"
#include "tools/velora-host/picture.h"
#include "tools/velora-host/stand_in_host.h"

namespace {

double now_ms()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = 3, width = 6000, height = 4000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--rounds")
            rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--width")
            width = std::max(16, std::atoi(argv[i + 1]));
        else if (a == "--height")
            height = std::max(16, std::atoi(argv[i + 1]));
    }
    // The OpenFX render on one thread, as the comparison is meant.
    velora_host::thread_suite().cpus = 1;
    try {
        const std::string luts = VELORA_EXAMPLE_LUTS;
        // One block for both hosts: as Base64 text for the OpenFX parameter, as
        // it is for the Photoshop script.
        const std::vector<std::uint8_t> block = stand_in::author_state_block(
            {}, {{1, luts + "/warm-film.cube"}, {2, luts + "/teal-orange.3dl"}}, "the benchmark's state");
        const std::string state = kl1::state_to_text(block);
        const stand_in::picture chart = stand_in::make_test_chart(width, height);
        const double pixels = static_cast<double>(width) * height;

        // OpenFX: the render action over a 16-bit frame.
        velora_host::stand_in_host ofx(VELORA_OFX_BUNDLE);
        velora_host::expect_ok(ofx.load(), "load action");
        velora_host::expect_ok(ofx.describe(), "describe actions");
        auto instance = ofx.new_instance();
        instance->parameters.find("binaryStateParam")->text = state;
        instance->parameters.find("LUT 1 Intensity")->value = {70.0};
        instance->parameters.find("LUT 2 Intensity")->value = {60.0};
        velora_host::expect_ok(ofx.create(*instance), "create-instance action");
        velora_host::frame in = velora_host::frame_from_picture(chart, "OfxBitDepthShort");
        velora_host::frame out = velora_host::frame::make("OfxBitDepthShort", in.bounds);

        // Photoshop: whole filter runs over a 16-bit document.
        const ps_host::plugin_file filter(stand_in::path_of(VELORA_8BF));
        ps_host::session_options options;
        options.poison_buffers = false;
        ps_host::session ps(filter.entry, options);
        ps_host::run_request request;
        request.script = ps_host::script_from_settings(
            filter.terms, {{"LUT 1 Intensity", "70"}, {"LUT 2 Intensity", "60"}}, std::string(block.begin(), block.end()));
        const ps_host::document plain = ps_host::document_from_picture(chart, 16);
        ps_host::document selected = plain;
        selected.add_selection();
        std::vector<std::uint16_t> ramp(static_cast<std::size_t>(width));
        for (int x = 0; x < width; ++x)
            ramp[static_cast<std::size_t>(x)] = static_cast<std::uint16_t>(static_cast<long long>(x) * 32768 / (width - 1));
        for (int y = 0; y < height; ++y)
            selected.selection->write_row(0, y, width, ramp.data());

        auto ps_run = [&](const ps_host::document& source) {
            ps_host::document doc = source;
            const double t0 = now_ms();
            const auto r = ps.run(doc, request);
            const double t = now_ms() - t0;
            if (r.result != 0)
                throw velora_host::host_error("the filter failed with " + ps_host::result_name(r.result),
                                              velora_host::exit_plugin_failed);
            return t;
        };
        auto ofx_run = [&] {
            const double t0 = now_ms();
            velora_host::expect_ok(ofx.render(*instance, &in, &out, in.bounds), "render action");
            return now_ms() - t0;
        };

        ofx_run();   // warm-up: first table build, first touch of the frames
        ps_run(plain);
        std::vector<double> o, p, s;
        for (int k = 0; k < rounds; ++k) {
            o.push_back(ofx_run());
            p.push_back(ps_run(plain));
            s.push_back(ps_run(selected));
            std::printf("round %d: Velora.ofx %.0f ms, Velora.8bf %.0f ms, with a selection %.0f ms\n", k + 1,
                        o.back(), p.back(), s.back());
        }
        const double mo = median(o), mp = median(p), ms = median(s);
        std::printf("%d x %d, 16 bits, 1 thread, medians of %d rounds:\n", width, height, rounds);
        std::printf("  OpenFX render action       %7.0f ms  %6.1f ns/pixel\n", mo, mo * 1e6 / pixels);
        std::printf("  Photoshop filter run       %7.0f ms  %6.1f ns/pixel  ratio %.2f\n", mp, mp * 1e6 / pixels, mp / mo);
        std::printf("  ... under a selection      %7.0f ms  %6.1f ns/pixel  ratio %.2f\n", ms, ms * 1e6 / pixels, ms / mo);
        const bool met = mp / mo <= 1.5 && ms / mo <= 1.5;
        std::printf("aim: within 1.5 times the OpenFX render per pixel: %s\n", met ? "met" : "missed");
        ofx.destroy(*instance);
        return met ? 0 : 1;
    } catch (const stand_in::host_error& e) {
        std::fprintf(stderr, "ps_render_bench: %s\n", e.what());
        return e.exit_code;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ps_render_bench: %s\n", e.what());
        return 2;
    }
}
