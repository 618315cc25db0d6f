// The image path's arithmetic: Photoshop's scales both ways, the 2 x 2
// average, the render under the selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

#include "hosts/ps/ps_pixels.h"

namespace {

using namespace kl1::photoshop;
using kl1::float4;

TEST(Samples, SixteenBitZeroReadsAsMinusOneOver65535And32768AsOne)
{
    EXPECT_FLOAT_EQ(from_16bit(0), -1.0f / 65535.0f);
    EXPECT_EQ(from_16bit(32768), 1.0f);
    EXPECT_EQ(to_16bit(0.0f), 0);
    EXPECT_EQ(to_16bit(1.0f), 32768);
    EXPECT_EQ(to_16bit(from_16bit(0)), 0);
}

TEST(Samples, EveryValueReadComesBackAsItWas)
{
    for (int v = 0; v <= 32768; ++v)
        ASSERT_EQ(to_16bit(from_16bit(static_cast<std::uint16_t>(v))), v) << v;
    for (int v = 0; v <= 255; ++v)
        ASSERT_EQ(to_8bit(from_8bit(static_cast<std::uint8_t>(v))), v) << v;
}

TEST(Samples, WritesStayInsideTheDepthsRange)
{
    EXPECT_EQ(to_16bit(-0.5f), 0);
    EXPECT_EQ(to_16bit(2.0f), 32768);
    EXPECT_EQ(to_16bit(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(to_8bit(-1.0f), 0);
    EXPECT_EQ(to_8bit(1.5f), 255);
    EXPECT_EQ(to_8bit(std::numeric_limits<float>::infinity()), 255);
    EXPECT_EQ(to_8bit(0.5f), 127) << "x 255 truncated";
}

TEST(Samples, SelectionWeights)
{
    EXPECT_EQ(mask_from_8bit(255), 1.0f);
    EXPECT_EQ(mask_from_8bit(0), 0.0f);
    EXPECT_FLOAT_EQ(mask_from_8bit(128), 128.0f / 255.0f);
    EXPECT_EQ(mask_from_16bit(32768), 1.0f);
    EXPECT_EQ(mask_from_16bit(65535), 1.0f);
    EXPECT_EQ(mask_from_16bit(16384), 0.5f);
}

TEST(Average, TwoByTwoBlocksInIntegers)
{
    const std::uint8_t twice[] = {0, 1, 10, 20, 3, 3, 30, 41};   // 4 x 2
    std::uint8_t out[2] = {};
    average_2x2(twice, out, 2, 1, 1);
    EXPECT_EQ(out[0], 1);    // (0 + 1 + 3 + 3) >> 2
    EXPECT_EQ(out[1], 25);   // (10 + 20 + 30 + 41) >> 2
    const std::uint16_t wide[] = {32768, 32768, 32767, 1};
    std::uint16_t w = 0;
    average_2x2(reinterpret_cast<const std::uint8_t*>(wide), reinterpret_cast<std::uint8_t*>(&w), 1, 1, 2);
    EXPECT_EQ(w, (32768 + 32768 + 32767 + 1) >> 2);
}

// A run lookup made of a per-pixel one, told each pixel's position.
template <typename PerPixel>
auto each_pixel(PerPixel f)
{
    return [f](std::int64_t x0, std::int64_t y, const float4* in, float4* out, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            f(x0 + static_cast<std::int64_t>(i), y, in[i], out[i]);
    };
}

struct images {
    kl1::image source{3, 1, kl1::pixel_argb32f};
    kl1::image mask{3, 1, kl1::pixel_argb32f};
    kl1::image result{3, 1, kl1::pixel_argb32f};
    void put(kl1::image& im, int x, float4 v) { std::memcpy(im.row(0) + 16 * x, &v, 16); }
    float4 at(kl1::image& im, int x)
    {
        float4 v;
        std::memcpy(&v, im.row(0) + 16 * x, 16);
        return v;
    }
};

TEST(Blend, FullSelectionIsTheLookupHalfIsBetweenNoneIsTheSource)
{
    images t;
    const float4 in{1.0f, 0.1f, 0.3f, 0.7f};
    for (int x = 0; x < 3; ++x)
        t.put(t.source, x, in);
    const float m = 128.0f / 255.0f;
    t.put(t.mask, 0, {1, 1, 1, 1});
    t.put(t.mask, 1, {m, m, m, m});
    t.put(t.mask, 2, {0, 0, 0, 0});
    const auto look = [](const float4& p) { return float4{p.a, p.r * 0.5f + 0.25f, 1.0f - p.g, p.b * p.b}; };
    int rows = 0;
    blend_pass(t.source, t.mask, t.result, each_pixel([&](std::int64_t, std::int64_t, const float4& p, float4& out) {
                   out = look(p);
               }),
               [&](std::int64_t) { return ++rows > 0; });
    EXPECT_EQ(rows, 1);
    const float4 out = look(in);
    const float4 full = t.at(t.result, 0), half = t.at(t.result, 1), none = t.at(t.result, 2);
    EXPECT_EQ(full.r, out.r);
    EXPECT_EQ(full.g, out.g);
    EXPECT_EQ(full.b, out.b);
    EXPECT_EQ(half.r, in.r + (out.r - in.r) * m);
    EXPECT_EQ(half.g, in.g + (out.g - in.g) * m);
    EXPECT_EQ(half.b, in.b + (out.b - in.b) * m);
    EXPECT_EQ(none.r, in.r);
    EXPECT_EQ(none.g, in.g);
    EXPECT_EQ(none.b, in.b);
}

TEST(Blend, SamplesBeyondPhotoshopsRangeAreLookedUpAtTheEdge)
{
    images t;
    for (int x = 0; x < 3; ++x) {
        t.put(t.source, x, {1.0f, 3.0f, -2.0f, 0.5f});
        t.put(t.mask, x, {1, 1, 1, 1});
    }
    std::vector<float4> seen;
    blend_pass(t.source, t.mask, t.result, each_pixel([&](std::int64_t, std::int64_t, const float4& p, float4& out) {
                   seen.push_back(p);
                   out = p;
               }),
               [](std::int64_t) { return true; });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].r, 1.0f);
    EXPECT_EQ(seen[0].g, -1.0f / 65535.0f);
    EXPECT_EQ(seen[0].b, 0.5f);
}

TEST(Blend, RowsLongerThanARunHaveEveryPixelLookedUpOnceAtItsPlace)
{
    const std::int64_t w = 2 * static_cast<std::int64_t>(kl1::pass_chunk) + 3;
    kl1::image source(w, 2, kl1::pixel_argb32f), mask(w, 2, kl1::pixel_argb32f), result(w, 2, kl1::pixel_argb32f);
    for (std::int64_t y = 0; y < 2; ++y)
        for (std::int64_t x = 0; x < w; ++x) {
            const float v = static_cast<float>(x) / static_cast<float>(w);
            const float4 p{1.0f, v, 0.5f, 1.0f - v}, m{1, 1, 1, 1};
            std::memcpy(source.row(y) + 16 * x, &p, 16);
            std::memcpy(mask.row(y) + 16 * x, &m, 16);
        }
    std::vector<std::pair<std::int64_t, std::int64_t>> asked;
    blend_pass(source, mask, result,
               each_pixel([&](std::int64_t x, std::int64_t y, const float4& p, float4& out) {
                   asked.emplace_back(x, y);
                   out = {p.a, p.b, p.g, p.r};
               }),
               [](std::int64_t) { return true; });
    ASSERT_EQ(asked.size(), static_cast<std::size_t>(2 * w));
    for (std::int64_t y = 0; y < 2; ++y)
        for (std::int64_t x = 0; x < w; ++x) {
            ASSERT_EQ(asked[static_cast<std::size_t>(y * w + x)], std::make_pair(x, y));
            float4 got, in;
            std::memcpy(&got, result.row(y) + 16 * x, 16);
            std::memcpy(&in, source.row(y) + 16 * x, 16);
            ASSERT_EQ(got.r, in.b) << x;
            ASSERT_EQ(got.b, in.r) << x;
        }
}

TEST(Blend, APassStopsWhenTheRowHookSaysSo)
{
    kl1::image source(2, 5, kl1::pixel_argb32f), mask(2, 5, kl1::pixel_argb32f), result(2, 5, kl1::pixel_argb32f);
    int lookups = 0;
    blend_pass(source, mask, result,
               each_pixel([&](std::int64_t, std::int64_t, const float4& p, float4& out) {
                   ++lookups;
                   out = p;
               }),
               [](std::int64_t row) { return row < 1; });
    EXPECT_EQ(lookups, 4) << "rows 0 and 1, then stopped";
}

// ---------------------------------------------------------------------------
// The four-pixel conversions and the blend against the plain formulas.

bool same(float x, float y) { return std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(y); }

// Every sample value of a depth, a little apart in each channel, as a
// buffer of `bytes` a sample; n values.
std::vector<std::uint8_t> every_value(int bytes, std::uint32_t shift, std::size_t& n)
{
    const std::uint32_t values = bytes == 2 ? 65536u : 256u;
    n = values + 5;   // runs end in a part of four
    std::vector<std::uint8_t> b(n * static_cast<std::size_t>(bytes));
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t v = (static_cast<std::uint32_t>(i) + shift) % values;
        if (bytes == 2)
            std::memcpy(b.data() + 2 * i, &v, 2);
        else
            b[i] = static_cast<std::uint8_t>(v);
    }
    return b;
}

// Sample i of a buffer through the plain formula of its depth.
template <float (*Eight)(std::uint8_t), float (*Sixteen)(std::uint16_t)>
float plain(const std::vector<std::uint8_t>& b, int bytes, std::size_t i)
{
    if (bytes == 1)
        return Eight(b[i]);
    std::uint16_t v;
    std::memcpy(&v, b.data() + 2 * i, 2);
    return Sixteen(v);
}
constexpr auto plain_value = plain<from_8bit, from_16bit>;
constexpr auto plain_weight = plain<mask_from_8bit, mask_from_16bit>;

TEST(FastPaths, EverySampleAndSelectionValueFillsItsLaneAsThePlainFormulas)
{
    const struct {
        const char* what;
        bool lane[4];   // which lanes a channel goes to
    } layouts[] = {
        {"RGB", {false, true, true, true}},
        {"RGB and alpha", {true, true, true, true}},
        {"red and blue only", {false, true, false, true}},
    };
    for (const int bytes : {1, 2})
        for (const int mask_bytes : {1, 2})
            for (const auto& layout : layouts) {
                std::size_t n = 0;
                std::vector<std::uint8_t> channel[4];
                for (int k = 0; k < 4; ++k)
                    channel[k] = every_value(bytes, 97u * static_cast<std::uint32_t>(k), n);
                std::size_t mask_n = 0;
                const auto selection = every_value(mask_bytes, 31u, mask_n);
                n = std::min(n, mask_n);
                channel_run run;
                for (int k = 0; k < 4; ++k)
                    run.lane[k] = layout.lane[k] ? channel[k].data() : nullptr;
                run.bytes = bytes;
                run.mask = selection.data();
                run.mask_bytes = mask_bytes;
                // The whole run, and short ones from every start within four.
                std::vector<std::pair<std::size_t, std::size_t>> parts{{0, n}};
                for (std::size_t first = 0; first < 4; ++first)
                    for (std::size_t len = 0; len <= 9; ++len)
                        parts.emplace_back(first, len);
                for (const auto& [first, len] : parts) {
                    std::vector<float4> source(len + 1, float4{-9, -9, -9, -9}), mask(len + 1, float4{-9, -9, -9, -9});
                    fill_pixels(run, first, len, source.data(), mask.data());
                    for (std::size_t i = 0; i < len; ++i) {
                        const std::size_t at = first + i;
                        const float w = plain_weight(selection, mask_bytes, at);
                        const float want[4] = {layout.lane[0] ? plain_value(channel[0], bytes, at) : w,
                                               layout.lane[1] ? plain_value(channel[1], bytes, at) : 0.0f,
                                               layout.lane[2] ? plain_value(channel[2], bytes, at) : 0.0f,
                                               layout.lane[3] ? plain_value(channel[3], bytes, at) : 0.0f};
                        for (int k = 0; k < 4; ++k) {
                            ASSERT_TRUE(same(source[i][k], want[k]))
                                << layout.what << ", " << 8 * bytes << "-bit, sample " << at << " lane " << k;
                            ASSERT_TRUE(same(mask[i][k], w)) << 8 * mask_bytes << "-bit selection, sample " << at;
                        }
                    }
                    ASSERT_EQ(source[len].a, -9.0f) << "wrote past the run";
                    ASSERT_EQ(mask[len].a, -9.0f) << "wrote past the run";
                }
            }
}

// Values from bit pattern `first` to `last` (step `step`) through
// take_pixels, four pixels of them at a time, against to_8bit / to_16bit;
// how many samples differ.
std::uint64_t differing_takes(std::uint32_t first, std::uint32_t last, std::uint32_t step, int bytes)
{
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::atomic<std::uint64_t> differing{0};
    std::vector<std::thread> pool;
    constexpr std::size_t per_run = 4 * 63;
    const std::uint64_t count = (std::uint64_t{last} - first) / step + 1;
    const std::uint64_t runs = (count + per_run - 1) / per_run;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            std::vector<float4> px(per_run / 4);
            std::vector<std::uint8_t> out[3];
            for (auto& o : out)
                o.assign(px.size() * 2 + 2, 0);
            const int lanes[3] = {1, 2, 3};   // and alpha is never written
            std::uint64_t local = 0;
            for (std::uint64_t r = t; r < runs; r += threads) {
                float* f = &px[0].a;
                for (std::size_t i = 0; i < per_run; ++i)
                    f[i] = std::bit_cast<float>(static_cast<std::uint32_t>(
                        std::min<std::uint64_t>(first + (r * per_run + i) * step, last)));
                std::uint8_t* const outs[3] = {out[0].data() + 1, out[1].data() + 1, out[2].data() + 1};
                take_pixels(px.data(), lanes, outs, 3, bytes, 0, px.size());
                for (std::size_t i = 0; i < px.size(); ++i)
                    for (int c = 0; c < 3; ++c) {
                        const float v = px[i][lanes[c]];
                        if (bytes == 2) {
                            std::uint16_t got;
                            std::memcpy(&got, outs[c] + 2 * i, 2);
                            local += got != to_16bit(v);
                        } else {
                            local += outs[c][i] != to_8bit(v);
                        }
                    }
            }
            differing += local;
        });
    for (auto& t : pool)
        t.join();
    return differing;
}

TEST(FastPaths, EveryFloatOfTheRangeWritesAsThePlainFormulas)
{
    // Every float from 0 to a little past 1, where the blend's results lie;
    // the negative ones down to the lowest sample and far below, in steps;
    // the values a broken result could hold.
    const std::uint32_t past_one = std::bit_cast<std::uint32_t>(1.001f);
    for (const int bytes : {1, 2}) {
        EXPECT_EQ(differing_takes(0, past_one, 1, bytes), 0u) << 8 * bytes << "-bit";
        EXPECT_EQ(differing_takes(0x80000000u, std::bit_cast<std::uint32_t>(-2.0f), 251, bytes), 0u) << 8 * bytes << "-bit";
        EXPECT_EQ(differing_takes(past_one, 0x7fffffffu, 4099, bytes), 0u) << 8 * bytes << "-bit, beyond 1 and NaN";
    }
    // Runs of every length, and a channel that takes the alpha lane.
    const float4 px[7] = {{0.1f, 0.2f, 0.3f, 0.4f},   {1, 1, 1, 1},     {0, 0, 0, 0},          {0.5f, 0.25f, 0.75f, 1},
                          {-1, 2, std::numeric_limits<float>::quiet_NaN(), -0.0f}, {0.999f, 0.001f, 0.5f, 0.6f},
                          {0.3f, 0.3f, 0.3f, 0.3f}};
    for (const int bytes : {1, 2})
        for (std::size_t n = 0; n <= 7; ++n) {
            std::vector<std::uint8_t> b(2 * 8 + 2, 0xEE);
            std::uint8_t* const outs[1] = {b.data() + 1};
            const int lanes[1] = {0};
            take_pixels(px, lanes, outs, 1, bytes, 0, n);
            for (std::size_t i = 0; i < n; ++i) {
                const int want = bytes == 2 ? to_16bit(px[i].a) : to_8bit(px[i].a);
                std::uint16_t got = b[1 + i];
                if (bytes == 2)
                    std::memcpy(&got, b.data() + 1 + 2 * i, 2);
                ASSERT_EQ(got, want) << n << ", " << i;
            }
            EXPECT_EQ(b[1 + n * bytes], 0xEE) << "wrote past the run";
        }
}

TEST(FastPaths, TheHeldInputAndTheBlendAreThePlainFormulas)
{
    const float lowest = -1.0f / 65535.0f;
    const auto plain_hold = [&](float v) { return v > lowest ? (v < 1.0f ? v : 1.0f) : lowest; };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> values = {nan, -nan, inf, -inf, -0.0f, 0.0f, lowest, std::nextafter(lowest, 0.0f),
                                 std::nextafter(lowest, -1.0f), 1.0f, std::nextafter(1.0f, 0.0f),
                                 std::nextafter(1.0f, 2.0f), 0.5f, -3.0f, 7.0f};
    for (int v = 0; v <= 32768; v += 7)
        values.push_back(from_16bit(static_cast<std::uint16_t>(v)));
    for (std::size_t i = 0; i < values.size(); ++i) {
        const float v = values[i];
        float lanes[4];
        _mm_storeu_ps(lanes, hold(_mm_setr_ps(v, 0.5f, v, values[(i * 7) % values.size()])));
        ASSERT_TRUE(same(lanes[0], plain_hold(v))) << v;
        ASSERT_TRUE(same(lanes[3], plain_hold(values[(i * 7) % values.size()])));
    }

    // Every selection weight of both depths, and masks that are 1 in some
    // lanes only: in + (out - in) x mask, or out where every lane is 1.
    std::vector<float> weights = {0.0f, 1.0f, nan, std::nextafter(1.0f, 0.0f), 1.5f, -0.25f};
    for (int m = 0; m <= 255; ++m)
        weights.push_back(mask_from_8bit(static_cast<std::uint8_t>(m)));
    for (int m = 0; m <= 32768; ++m)
        weights.push_back(mask_from_16bit(static_cast<std::uint16_t>(m)));
    const float4 pairs[][2] = {
        {{1.0f, 0.1f, 0.3f, 0.7f}, {1.0f, 0.6f, 0.05f, 0.7f}},
        {{lowest, 1.0f, 0.0f, 0.33333334f}, {0.5f, 0.0f, 1.0f, 0.9999999f}},
        {{0.2f, nan, 0.4f, -0.0f}, {0.2f, 0.3f, inf, 0.0f}},
    };
    const auto plain_blend = [](const float4& p, const float4& o, const float4& w) {
        if (w.a == 1.0f && w.r == 1.0f && w.g == 1.0f && w.b == 1.0f)
            return o;
        return float4{p.a + (o.a - p.a) * w.a, p.r + (o.r - p.r) * w.r, p.g + (o.g - p.g) * w.g,
                      p.b + (o.b - p.b) * w.b};
    };
    for (const auto& pair : pairs)
        for (std::size_t k = 0; k < weights.size(); ++k) {
            const float m = weights[k];
            for (const float4& w : {float4{m, m, m, m}, float4{1.0f, m, 1.0f, 1.0f}, float4{1.0f, 1.0f, 1.0f, m}}) {
                float4 got;
                _mm_storeu_ps(&got.a, blend(_mm_loadu_ps(&pair[0].a), _mm_loadu_ps(&pair[1].a), _mm_loadu_ps(&w.a)));
                const float4 want = plain_blend(pair[0], pair[1], w);
                for (int lane = 0; lane < 4; ++lane)
                    ASSERT_TRUE(same(got[lane], want[lane])) << "weight " << m << ", lane " << lane;
            }
        }
}

} // namespace
