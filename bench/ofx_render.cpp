// The render action of Velora.ofx on one 3840 x 2160 frame, timed as a host
// sees it: each action copies the parameters in, rebuilds the render LUT and
// looks every pixel up, on the calling thread only or over the host's
// threads (its multi-thread suite with every processor).
//
//   ofx_render_bench.exe [--frames N] [--depth byte|short|float] [--threads one|all] [--write-raw FILE]
//
// --write-raw also writes the frame as planar float (gbrpf32le) so that
// other tools can process exactly the same pixels.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tools/velora-host/host_suites.h"
#include "tools/velora-host/picture.h"
#include "tools/velora-host/stand_in_host.h"
#include "tools/velora-host/state_author.h"

using namespace velora_host;

namespace {

void write_planar(const std::string& path, frame& f)
{
    std::ofstream out(path_of(path), std::ios::binary | std::ios::trunc);
    // Plane order green, blue, red; rows top down.
    for (int channel : {1, 2, 0})
        for (std::int64_t y = f.bounds.y2 - 1; y >= f.bounds.y1; --y) {
            std::vector<float> row(static_cast<std::size_t>(f.width()));
            for (std::int64_t x = 0; x < f.width(); ++x)
                row[static_cast<std::size_t>(x)] = frame_sample(f, x, y, channel);
            out.write(reinterpret_cast<const char*>(row.data()), static_cast<std::streamsize>(row.size() * 4));
        }
    if (!out)
        throw host_error("cannot write " + path, exit_bad_input);
}

} // namespace

int main(int argc, char** argv)
{
    int frames = 10;
    std::string raw, depth_name = "float", threads = "one";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--frames")
            frames = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--write-raw")
            raw = argv[i + 1];
        else if (a == "--depth")
            depth_name = argv[i + 1];
        else if (a == "--threads")
            threads = argv[i + 1];
    }
    const char* depth = depth_name == "byte" ? "OfxBitDepthByte" : depth_name == "short" ? "OfxBitDepthShort" : "OfxBitDepthFloat";
    // One processor: the plug-in keeps the frame on the render thread.
    velora_host::thread_suite().cpus = threads == "all" ? 0 : 1;
    try {
        const std::string luts = VELORA_EXAMPLE_LUTS;
        stand_in_host host(VELORA_OFX_BUNDLE);
        expect_ok(host.load(), "load action");
        expect_ok(host.describe(), "describe actions");
        auto instance = host.new_instance();
        instance->parameters.find("binaryStateParam")->text =
            author_state("", {{1, luts + "/warm-film.cube"}, {2, luts + "/teal-orange.3dl"}});
        instance->parameters.find("LUT 1 Intensity")->value = {70.0};
        instance->parameters.find("LUT 2 Intensity")->value = {60.0};
        expect_ok(host.create(*instance), "create-instance action");

        frame in = frame_from_picture(make_test_chart(3840, 2160), depth);
        frame out = frame::make(depth, in.bounds);
        if (!raw.empty())
            write_planar(raw, in);

        expect_ok(host.render(*instance, &in, &out, in.bounds), "render action");   // warm-up
        LARGE_INTEGER f, t0, t1;
        QueryPerformanceFrequency(&f);
        std::vector<double> times;
        for (int i = 0; i < frames; ++i) {
            QueryPerformanceCounter(&t0);
            expect_ok(host.render(*instance, &in, &out, in.bounds, i), "render action");
            QueryPerformanceCounter(&t1);
            times.push_back(1000.0 * static_cast<double>(t1.QuadPart - t0.QuadPart) / static_cast<double>(f.QuadPart));
        }
        std::sort(times.begin(), times.end());
        std::printf("velora render action, 3840x2160 %s, %s: median %.1f ms per frame (min %.1f, max %.1f, %d frames)\n",
                    depth_name.c_str(), threads == "all" ? "host threads" : "1 thread", times[times.size() / 2],
                    times.front(), times.back(), frames);
        host.destroy(*instance);
        return 0;
    } catch (const host_error& e) {
        std::fprintf(stderr, "ofx_render_bench: %s\n", e.what());
        return e.exit_code;
    }
}
