// The image path's arithmetic: Photoshop's scales both ways, the 2 x 2
// average, the render under the selection.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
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

} // namespace
