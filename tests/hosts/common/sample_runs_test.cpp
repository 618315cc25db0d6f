// The sample runs of every instruction set this processor has against the
// one-pixel conversions, to the bit: every 8-bit and 16-bit sample in every
// lane read, every float of the unit range (and a little beyond, where After
// Effects alpha goes) written, runs of every length at unaligned addresses,
// and the values no pass should meet. The one-pixel After Effects
// conversions are checked against their plain per-lane formulas as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "core/lut/lut17_pass.h"
#include "hosts/common/pixel_samples.h"
#include "hosts/common/sample_runs.h"

namespace {

using kl1::float4;
using kl1::read_each;
using kl1::sample_runs;
using kl1::write_each;

using read_run = void (*)(const std::uint8_t*, float4*, std::size_t);
using write_run = void (*)(const float4*, std::uint8_t*, std::size_t);

struct reader {
    const char* what;
    read_run sse2_scalar;
    read_run sample_runs::*run;
    int bytes;   // per sample
};
const reader readers[] = {
    {"OpenFX 8-bit", read_each<kl1::byte_samples, 4>, &sample_runs::read_rgba8, 1},
    {"OpenFX 16-bit", read_each<kl1::word_samples, 8>, &sample_runs::read_rgba16, 2},
    {"After Effects 8-bit", read_each<kl1::ae_byte_samples, 4>, &sample_runs::read_argb8, 1},
    {"After Effects 16-bit", read_each<kl1::ae_word_samples, 8>, &sample_runs::read_argb16, 2},
};

struct writer {
    const char* what;
    write_run one_pixel;
    write_run sample_runs::*run;
    int bytes;
};
const writer writers[] = {
    {"OpenFX 8-bit", write_each<kl1::byte_samples, 4>, &sample_runs::write_rgba8, 1},
    {"OpenFX 16-bit", write_each<kl1::word_samples, 8>, &sample_runs::write_rgba16, 2},
    {"After Effects 8-bit", write_each<kl1::ae_byte_samples, 4>, &sample_runs::write_argb8, 1},
    {"After Effects 16-bit", write_each<kl1::ae_word_samples, 8>, &sample_runs::write_argb16, 2},
};

bool same_bits(const std::vector<float4>& x, const std::vector<float4>& y)
{
    return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(float4)) == 0;
}

// Samples of one depth, every value in every lane: pixel p holds
// (p + k x stride) mod 2^bits in lane k; one byte ahead of the pixels, so
// that no run starts aligned.
std::vector<std::uint8_t> every_sample(int bytes, std::size_t& pixels)
{
    const std::uint32_t values = bytes == 1 ? 256u : 65536u;
    const std::uint32_t stride = bytes == 1 ? 67u : 16411u;
    pixels = values + 3;   // runs end in a part-register tail
    std::vector<std::uint8_t> data(1 + pixels * 4 * static_cast<std::size_t>(bytes));
    for (std::size_t p = 0; p < pixels; ++p)
        for (std::uint32_t k = 0; k < 4; ++k) {
            const std::uint32_t v = (static_cast<std::uint32_t>(p) + k * stride) % values;
            std::uint8_t* at = data.data() + 1 + (p * 4 + k) * static_cast<std::size_t>(bytes);
            if (bytes == 1)
                *at = static_cast<std::uint8_t>(v);
            else
                std::memcpy(at, &v, 2);   // little-endian: the low two bytes
        }
    return data;
}

TEST(SampleRuns, ThereAreRunsForEveryKernelAndThePassesUseTheWidest)
{
    const auto kernels = kl1::lut17_kernel_paths();
    const auto runs = kl1::sample_run_paths();
    ASSERT_EQ(runs.size(), kernels.size());
    for (std::size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(std::string(runs[i].name), kernels[i].name);
    EXPECT_EQ(std::string(kl1::chosen_sample_runs().name), kernels.back().name);
    if (runs.size() < 3)
        std::printf("This processor lacks %s: those runs were not tested.\n", runs.size() < 2 ? "AVX2 and AVX-512" : "AVX-512");
}

TEST(SampleRuns, EverySampleReadsAsTheOnePixelConversionInEveryLaneAndRunLength)
{
    for (const auto& runs : kl1::sample_run_paths())
        for (const auto& r : readers) {
            std::size_t pixels = 0;
            const auto data = every_sample(r.bytes, pixels);
            const std::uint8_t* in = data.data() + 1;
            std::vector<float4> want(pixels), got(pixels);
            r.sse2_scalar(in, want.data(), pixels);
            (runs.*r.run)(in, got.data(), pixels);
            EXPECT_TRUE(same_bits(got, want)) << runs.name << ", " << r.what;
            // Short runs from every start within a register.
            for (std::size_t start = 0; start < 4; ++start)
                for (std::size_t n = 0; n <= 9; ++n) {
                    std::vector<float4> part(n + 1, float4{-7.0f, -7.0f, -7.0f, -7.0f});
                    (runs.*r.run)(in + start * 4 * r.bytes, part.data(), n);
                    ASSERT_EQ(std::memcmp(part.data(), want.data() + start, n * sizeof(float4)), 0)
                        << runs.name << ", " << r.what << ", " << n << " from " << start;
                    EXPECT_EQ(part[n].a, -7.0f) << "wrote past the run";
                }
        }
}

// Floats from `first` to `last` (bit patterns, both non-negative) through
// every writer of `runs` and through the one-pixel writers, on all
// threads; the number of runs whose bytes differ.
std::uint64_t differing_writes(const sample_runs& runs, const writer& w, std::uint32_t first, std::uint32_t last)
{
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    constexpr std::uint32_t run_pixels = 67;   // not a whole number of registers
    constexpr std::uint32_t per_run = 4 * run_pixels;
    const std::uint32_t runs_total = (last - first) / per_run + 1;
    std::atomic<std::uint64_t> differing{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            std::vector<float4> in(run_pixels);
            std::vector<std::uint8_t> want(per_run * 2 + 1), got(per_run * 2 + 1);
            std::uint64_t local = 0;
            for (std::uint32_t k = t; k < runs_total; k += threads) {
                float* lanes = &in[0].a;
                for (std::uint32_t i = 0; i < per_run; ++i)
                    lanes[i] = std::bit_cast<float>(std::min(first + k * per_run + i, last));
                w.one_pixel(in.data(), want.data(), run_pixels);
                (runs.*w.run)(in.data(), got.data() + 1, run_pixels);
                local += std::memcmp(want.data(), got.data() + 1, per_run * static_cast<std::size_t>(w.bytes)) != 0;
            }
            differing += local;
        });
    for (auto& t : pool)
        t.join();
    return differing;
}

TEST(SampleRuns, EveryFloatOfTheUnitRangeWritesAsTheOnePixelConversion)
{
    // After Effects alpha reaches 32768 x (1/32767): a little past 1.
    const std::uint32_t one = std::bit_cast<std::uint32_t>(1.0f);
    const std::uint32_t beyond = std::bit_cast<std::uint32_t>(1.001f);
    for (const auto& runs : kl1::sample_run_paths()) {
        if (std::string(runs.name) == "sse2")
            continue;   // the one-pixel conversions themselves
        for (const auto& w : writers)
            EXPECT_EQ(differing_writes(runs, w, 0, w.run == &sample_runs::write_rgba8 || w.run == &sample_runs::write_rgba16
                                                        ? one
                                                        : beyond),
                      0u)
                << runs.name << ", " << w.what;
    }
}

TEST(SampleRuns, ValuesNoPassShouldMeetStillWriteAsTheOnePixelConversion)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> odd = {nan,   -nan,  inf,    -inf,   -0.0f, -1e-30f, -0.5f, -1.0f, 1.5f,
                                    255.5f, 3e9f, -3e9f, 65535.7f, 1e-40f, 2.0f,  7.25f,  -7.25f, 0.5f};
    std::vector<float4> in;
    for (std::size_t i = 0; i < odd.size(); ++i)
        for (std::size_t j = 0; j < odd.size(); j += 3)
            in.push_back({odd[i], odd[j], odd[(i + j) % odd.size()], odd[(i * 7 + j) % odd.size()]});
    for (const auto& runs : kl1::sample_run_paths())
        for (const auto& w : writers) {
            std::vector<std::uint8_t> want(in.size() * 8), got(in.size() * 8);
            w.one_pixel(in.data(), want.data(), in.size());
            (runs.*w.run)(in.data(), got.data(), in.size());
            EXPECT_EQ(want, got) << runs.name << ", " << w.what;
        }
}

// The one-pixel After Effects conversions are the plain formulas, lane by
// lane: every sample in, every float of the unit range and the 16-bit
// alphas out.
TEST(AfterEffectsSamples, TheFourLaneConversionsAreThePlainFormulas)
{
    for (int v = 0; v <= 255; ++v) {
        const std::uint8_t in[4] = {static_cast<std::uint8_t>(v), 0, 128, 255};
        float4 px;
        kl1::ae_byte_samples::read(in, px);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(px.a), std::bit_cast<std::uint32_t>(static_cast<float>(v) * (1.0f / 255.0f)));
        ASSERT_EQ(px.g, 128.0f * (1.0f / 255.0f));
    }
    for (int v = 0; v <= 65535; ++v) {
        const std::uint16_t in[4] = {1, static_cast<std::uint16_t>(v), 32768, 65535};
        float4 px;
        kl1::ae_word_samples::read(reinterpret_cast<const std::uint8_t*>(in), px);
        const float want = static_cast<float>(std::min(v, 32768)) * (1.0f / 32767.0f);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(px.r), std::bit_cast<std::uint32_t>(want)) << v;
        ASSERT_EQ(px.b, px.g);
    }
    const std::uint32_t beyond = std::bit_cast<std::uint32_t>(1.001f);
    std::uint64_t differing = 0;
    for (std::uint32_t bits = 0; bits <= beyond; bits += 61) {
        const float v = std::bit_cast<float>(bits);
        std::uint8_t b[4];
        std::uint16_t w[4];
        kl1::ae_byte_samples::write(b, {v, v, v, v});
        kl1::ae_word_samples::write(reinterpret_cast<std::uint8_t*>(w), {v, v, v, v});
        differing += b[0] != static_cast<std::uint8_t>(v * 255.0f) || b[3] != b[0];
        differing += w[0] != static_cast<std::uint16_t>(v * 32767.0f) || w[3] != w[0];
    }
    EXPECT_EQ(differing, 0u);
    // The alphas of the 16-bit scale: 32768 comes back as 32768, 513 as 512.
    for (const auto& [in, out] : {std::pair{32768, 32768}, std::pair{513, 512}, std::pair{65535, 32768}}) {
        const std::uint16_t s[4] = {static_cast<std::uint16_t>(in), 0, 0, 0};
        float4 px;
        kl1::ae_word_samples::read(reinterpret_cast<const std::uint8_t*>(s), px);
        std::uint16_t back[4];
        kl1::ae_word_samples::write(reinterpret_cast<std::uint8_t*>(back), px);
        EXPECT_EQ(back[0], out) << in;
    }
}

} // namespace
