// The sample readers and writers: rounding halves away from zero for every
// float in [0, 1] at both integer scales against the exact rule, the
// rounding function's edges, every sample value read and written back, the
// lane orders, and the clamp every sample passes.
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "hosts/common/pixel_samples.h"

namespace {

using kl1::float4;

// The exact rule: v x scale in single precision, as the writers compute
// it, then rounded half away from zero in double, where adding one half to
// a float below 2^17 is exact.
std::int64_t exact(float v, float scale) { return static_cast<std::int64_t>(std::floor(double{v * scale} + 0.5)); }

// Every float from 0 to 1 through a writer, four lanes a call, on all
// threads; the number of samples that differ from the exact rule.
template <typename Samples, typename Sample>
std::uint64_t differences_over_the_unit_range(float scale)
{
    constexpr std::uint32_t last = 0x3f800000u;   // 1.0f
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::atomic<std::uint64_t> differing{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            std::uint64_t local = 0;
            const std::uint32_t groups = last / 4 + 1;
            for (std::uint32_t g = t; g < groups; g += threads) {
                float v[4];
                for (int i = 0; i < 4; ++i)
                    v[i] = std::bit_cast<float>(std::min(g * 4 + static_cast<std::uint32_t>(i), last));
                Sample out[4];
                Samples::write(reinterpret_cast<std::uint8_t*>(out), float4{v[3], v[0], v[1], v[2]});
                for (int i = 0; i < 4; ++i)
                    local += static_cast<std::int64_t>(out[i]) != exact(v[i], scale);
            }
            differing += local;
        });
    for (auto& t : pool)
        t.join();
    return differing;
}

TEST(SampleRounding, EveryFloatOfTheUnitRangeRoundsAsTheExactRuleAtBothScales)
{
    EXPECT_EQ((differences_over_the_unit_range<kl1::byte_samples, std::uint8_t>(255.0f)), 0u);
    EXPECT_EQ((differences_over_the_unit_range<kl1::word_samples, std::uint16_t>(65535.0f)), 0u);
}

TEST(SampleRounding, HalvesGoAwayFromZeroAndNothingBelowAHalfGoesUp)
{
    struct case_t {
        float v;
        std::int32_t want;
    };
    const float below_half = std::nextafter(0.5f, 0.0f);   // 0.49999997f
    const case_t cases[] = {
        {0.0f, 0},          {-0.0f, 0},          {below_half, 0},  {0.5f, 1},       {1.5f, 2},
        {2.5f, 3},          {254.5f, 255},       {std::nextafter(254.5f, 0.0f), 254},
        {65534.5f, 65535},  {-below_half, 0},    {-0.5f, -1},      {-2.5f, -3},     {-1.4999999f, -1},
        {8388607.5f, 8388608}, {16777216.0f, 16777216}, {1e9f, 1000000000}, {-1e9f, -1000000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kl1::round_half_away(c.v), c.want) << c.v;
}

TEST(SampleRounding, TheWritersClampFirstNanToZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::uint8_t b[4];
    kl1::byte_samples::write(b, {nan, -inf, 1.7f, -0.2f});   // alpha, red, green, blue
    EXPECT_EQ((std::vector<int>{b[0], b[1], b[2], b[3]}), (std::vector<int>{0, 255, 0, 0}));
    std::uint16_t w[4];
    kl1::word_samples::write(reinterpret_cast<std::uint8_t*>(w), {inf, nan, 0.5f, 1.0f});
    EXPECT_EQ((std::vector<int>{w[0], w[1], w[2], w[3]}), (std::vector<int>{0, 32768, 65535, 65535}));

    for (float v : {nan, -nan, -inf, -1.0f, -0.0f, 0.0f, 0.25f, 1.0f, 1.5f, inf}) {
        float lanes[4];
        _mm_storeu_ps(lanes, kl1::saturate(_mm_set1_ps(v)));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(lanes[0]), std::bit_cast<std::uint32_t>(kl1::saturate(v))) << v;
    }
}

// Every sample value in each lane: read as v / scale in float4's order,
// written back as itself.
TEST(SampleLayouts, EverySampleReadsInItsLaneAndComesBackAsItWas)
{
    for (int v = 0; v <= 255; ++v) {
        const std::uint8_t in[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(255 - v), 7, 200};
        float4 px;
        kl1::byte_samples::read(in, px);
        EXPECT_EQ(px.r, static_cast<float>(v) / 255.0f);
        EXPECT_EQ(px.g, static_cast<float>(255 - v) / 255.0f);
        EXPECT_EQ(px.b, 7.0f / 255.0f);
        EXPECT_EQ(px.a, 200.0f / 255.0f);
        std::uint8_t out[4];
        kl1::byte_samples::write(out, px);
        ASSERT_EQ(std::memcmp(in, out, 4), 0) << v;
    }
    for (int v = 0; v <= 65535; ++v) {
        const std::uint16_t in[4] = {static_cast<std::uint16_t>(v), 1, static_cast<std::uint16_t>(65535 - v), 65535};
        float4 px;
        kl1::word_samples::read(reinterpret_cast<const std::uint8_t*>(in), px);
        ASSERT_EQ(px.r, static_cast<float>(v) / 65535.0f);
        ASSERT_EQ(px.g, 1.0f / 65535.0f);
        ASSERT_EQ(px.b, static_cast<float>(65535 - v) / 65535.0f);
        ASSERT_EQ(px.a, 1.0f);
        std::uint16_t out[4];
        kl1::word_samples::write(reinterpret_cast<std::uint8_t*>(out), px);
        ASSERT_EQ(std::memcmp(in, out, 8), 0) << v;
    }
    const float in[4] = {0.1f, -2.0f, 3.5f, 0.75f};
    float4 px;
    kl1::real_samples::read(reinterpret_cast<const std::uint8_t*>(in), px);
    EXPECT_EQ(px.a, 0.75f);
    EXPECT_EQ(px.r, 0.1f);
    EXPECT_EQ(px.g, -2.0f);
    EXPECT_EQ(px.b, 3.5f);
    float out[4];
    kl1::real_samples::write(reinterpret_cast<std::uint8_t*>(out), px);
    EXPECT_EQ(std::memcmp(in, out, sizeof in), 0);
}

} // namespace
