// One single-threaded lookup pass over a 3840 x 2160 frame of float4 pixels
// through a 17-point table, against ffmpeg's lut3d filter (trilinear, one
// thread) on the same frame and table, in the same run.
extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "core/lut/lut17.h"
#include "core/lut/lut17_pass.h"

namespace {

constexpr int width = 3840, height = 2160;

[[noreturn]] void fail(const char* what, int code)
{
    std::fprintf(stderr, "lut_lookup_bench: %s failed (%d)\n", what, code);
    std::exit(1);
}

// A smooth, non-trivial look: every cell interpolates different values.
kl1::lut17 make_table()
{
    kl1::lut17 t(kl1::lut17_size);
    for (int r = 0; r < 17; ++r)
        for (int g = 0; g < 17; ++g)
            for (int b = 0; b < 17; ++b) {
                const float x = r / 16.0f, y = g / 16.0f, z = b / 16.0f;
                t[static_cast<std::size_t>(kl1::lut17_index(r, g, b))] = {
                    1.0f, std::pow(x, 0.8f) * 0.9f + 0.05f * z, 0.1f + 0.8f * y * y, 0.2f * x + 0.7f * std::sqrt(z)};
            }
    return t;
}

// The same table as a CUBE file (red fastest), each value written so that
// it reads back as the same float.
void write_cube(const kl1::lut17& t, const std::string& path)
{
    std::ofstream out(path);
    out << "LUT_3D_SIZE 17\n";
    for (int b = 0; b < 17; ++b)
        for (int g = 0; g < 17; ++g)
            for (int r = 0; r < 17; ++r) {
                const kl1::float4 p = t[static_cast<std::size_t>(kl1::lut17_index(r, g, b))];
                out << fmt::format("{} {} {}\n", p.r, p.g, p.b);
            }
}

struct ffmpeg_lut3d {
    AVFilterGraph* graph = nullptr;
    AVFilterContext* src = nullptr;
    AVFilterContext* sink = nullptr;

    explicit ffmpeg_lut3d(const std::string& cube)
    {
        graph = avfilter_graph_alloc();
        graph->nb_threads = 1;
        int e = avfilter_graph_create_filter(
            &src, avfilter_get_by_name("buffer"), "in",
            fmt::format("video_size={}x{}:pix_fmt={}:time_base=1/25:pixel_aspect=1/1", width, height,
                        static_cast<int>(AV_PIX_FMT_GBRAPF32LE))
                .c_str(),
            nullptr, graph);
        if (e < 0)
            fail("buffer source", e);
        AVFilterContext* lut = nullptr;
        e = avfilter_graph_create_filter(&lut, avfilter_get_by_name("lut3d"), "lut",
                                         ("file=" + cube + ":interp=trilinear").c_str(), nullptr, graph);
        if (e < 0)
            fail("lut3d", e);
        e = avfilter_graph_create_filter(&sink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr, graph);
        if (e < 0)
            fail("buffer sink", e);
        if ((e = avfilter_link(src, 0, lut, 0)) < 0 || (e = avfilter_link(lut, 0, sink, 0)) < 0)
            fail("link", e);
        if ((e = avfilter_graph_config(graph, nullptr)) < 0)
            fail("graph", e);
        if (graph->nb_filters != 3)
            fail("graph without format conversion", static_cast<int>(graph->nb_filters));
    }
    ~ffmpeg_lut3d() { avfilter_graph_free(&graph); }

    void run(AVFrame* in, AVFrame* out, std::int64_t pts)
    {
        in->pts = pts;
        int e = av_buffersrc_add_frame_flags(src, in, AV_BUFFERSRC_FLAG_KEEP_REF);
        if (e < 0)
            fail("push", e);
        av_frame_unref(out);
        if ((e = av_buffersink_get_frame(sink, out)) < 0)
            fail("pull", e);
    }
};

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    const std::size_t n = static_cast<std::size_t>(width) * height;

    // The frame: pixels spread over the whole cube, alpha 1.
    std::vector<kl1::float4> in(n), out(n);
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (auto& p : in)
        p = {1.0f, next(), next(), next()};

    const kl1::lut17 table = make_table();
    const std::string cube = (std::filesystem::temp_directory_path() / "velora_bench_17.cube").string();
    write_cube(table, cube);

    av_log_set_level(AV_LOG_ERROR);
    ffmpeg_lut3d ff(cube);
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_GBRAPF32LE;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame, 0) < 0)
        fail("frame", 0);
    // Planes G, B, R, A.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const kl1::float4& p = in[static_cast<std::size_t>(y) * width + x];
            const float lanes[4] = {p.g, p.b, p.r, p.a};
            for (int c = 0; c < 4; ++c)
                reinterpret_cast<float*>(frame->data[c] + y * frame->linesize[c])[x] = lanes[c];
        }
    AVFrame* result = av_frame_alloc();
    std::int64_t pts = 0;

    auto ours = [&] {
        for (std::size_t i = 0; i < n; ++i)
            out[i] = kl1::lut17_lookup(table, in[i]);
    };
    auto theirs = [&] { ff.run(frame, result, pts++); };

    // Both compute the same look: compare once.
    ours();
    theirs();
    double largest = 0.0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const kl1::float4& p = out[static_cast<std::size_t>(y) * width + x];
            const float lanes[3] = {p.g, p.b, p.r};
            for (int c = 0; c < 3; ++c)
                largest = std::max(largest, std::fabs(double(lanes[c]) -
                                                      reinterpret_cast<const float*>(result->data[c] +
                                                                                     y * result->linesize[c])[x]));
        }

    std::printf("lookup pass, %dx%d float4, one thread, %d rounds (medians)\n", width, height, rounds);
    const velora_bench::pair_result t = velora_bench::side_by_side(ours, theirs, rounds);
    std::printf("  velora lut17_lookup:  %8.1f ms  (%.2f ns a pixel)\n", t.a_ms, t.a_ms * 1e6 / double(n));
    std::printf("  ffmpeg lut3d:         %8.1f ms  (%.2f ns a pixel)\n", t.b_ms, t.b_ms * 1e6 / double(n));
    std::printf("  largest difference between the two results: %.3g\n", largest);
    std::printf("  ratio ffmpeg / lut17_lookup: %.2f  (target at least 1.5)\n", t.b_ms / t.a_ms);
    bool met = t.b_ms / t.a_ms >= 1.5;

    // Each kernel a pass can use on this processor, against the same filter
    // run, each result checked against the lookup's bits.
    std::vector<kl1::float4> want = out;
    for (const auto& path : kl1::lut17_kernel_paths()) {
        auto kernel = [&] { path.run(table.data(), in.data(), out.data(), n); };
        kernel();
        const bool same = std::memcmp(out.data(), want.data(), n * sizeof(kl1::float4)) == 0;
        const velora_bench::pair_result k = velora_bench::side_by_side(kernel, theirs, rounds);
        const bool chosen = std::string(path.name) == kl1::lut17_chosen_path().name;
        std::printf("  kernel %-7s %8.1f ms  against ffmpeg %8.1f ms: ratio %.2f%s%s\n", path.name, k.a_ms, k.b_ms,
                    k.b_ms / k.a_ms, chosen ? " (the passes' choice)" : "", same ? "" : "  RESULTS DIFFER");
        met = met && same;
    }

    av_frame_free(&result);
    av_frame_free(&frame);
    std::filesystem::remove(cube);
    return met ? 0 : 1;
}
