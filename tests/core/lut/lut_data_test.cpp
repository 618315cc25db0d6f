#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/lut/lut17.h"
#include "core/lut/lut_data.h"
#include "core/lut/lut_test_files.h"

namespace {

using velora_test::expect_failure;
using velora_test::failure;

TEST(LutData, RefusesEdgesOutsideItsBoundsBeforeAllocating)
{
    for (std::size_t e : {0u, 1u})
        expect_failure([e] { kl1::lut_data lut(e); }, failure::logic_error, "Edge length must be at least 2");
    // 2^21 cubed overflows 64 bits; a 1-D size of 4096 would ask for 1 TiB.
    for (std::size_t e : {std::size_t{257}, std::size_t{4096}, std::size_t{1} << 21, ~std::size_t{0}})
        expect_failure([e] { kl1::lut_data lut(e); }, failure::length_error, "Edge length must be at most 256");

    const kl1::lut_data largest(kl1::lut_data::max_edge_length);
    EXPECT_EQ(largest.points.size(), 256u * 256u * 256u);

    const kl1::lut_data lut(3);
    EXPECT_EQ(lut.edge_length, 3u);
    EXPECT_EQ(lut.points.size(), 27u);
    EXPECT_TRUE(lut.name.empty());
    for (const auto& p : lut.points)
        EXPECT_EQ(p, (kl1::float4{0.0f, 0.0f, 0.0f, 0.0f}));
}

TEST(LutData, TablesOfPointsReadAlreadyCheckTheirEdgeAndCount)
{
    // What the readers use: the edge's errors without a table, then a table
    // made of the points the file really held.
    EXPECT_EQ(kl1::lut_data::point_count(256), 256u * 256u * 256u);
    expect_failure([] { kl1::lut_data::point_count(1); }, failure::logic_error, "Edge length must be at least 2");
    expect_failure([] { kl1::lut_data::point_count(257); }, failure::length_error, "Edge length must be at most 256");

    std::vector<kl1::float4> points(8, kl1::float4{1.0f, 0.5f, 0.25f, 0.125f});
    const kl1::lut_data lut(2, points);
    EXPECT_EQ(lut.edge_length, 2u);
    EXPECT_EQ(lut.points, points);
    points.pop_back();
    expect_failure([&] { kl1::lut_data short_table(2, points); }, failure::length_error,
                   "A table of edge 2 needs edge^3 points");
    expect_failure([&] { kl1::lut_data no_edge(1, {}); }, failure::logic_error, "Edge length must be at least 2");
}

TEST(LutData, IdentityHoldsTheGridValues)
{
    for (std::size_t e : {2u, 3u, 17u, 32u, 33u, 65u}) {
        SCOPED_TRACE(e);
        kl1::lut_data lut(e);
        lut.set_identity();
        const float d = static_cast<float>(e - 1);
        for (std::size_t r = 0; r < e; ++r)
            for (std::size_t g = 0; g < e; g += 5)
                for (std::size_t b = 0; b < e; b += 3) {
                    const kl1::float4 p = lut.at(r, g, b);
                    ASSERT_EQ(p, (kl1::float4{1.0f, static_cast<float>(r) / d, static_cast<float>(g) / d,
                                              static_cast<float>(b) / d}));
                    ASSERT_EQ(&lut.points[(r * e + g) * e + b] - &lut.points[0],
                              static_cast<std::ptrdiff_t>((r * e + g) * e + b));
                }
        EXPECT_EQ(lut.at(e - 1, e - 1, e - 1), (kl1::float4{1.0f, 1.0f, 1.0f, 1.0f}));
    }
    kl1::lut_data two(2);
    two.set_identity();
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(two.points[i], (kl1::float4{1.0f, static_cast<float>(i >> 2), static_cast<float>((i >> 1) & 1),
                                              static_cast<float>(i & 1)}));
}

TEST(LutData, AtAndSampleRefuseCoordinatesOutsideTheGrid)
{
    kl1::lut_data lut(3);
    EXPECT_THROW(lut.at(0, 0, 3), std::out_of_range);   // would still lie inside the array
    EXPECT_THROW(lut.at(3, 0, 0), std::out_of_range);
    EXPECT_THROW(lut.sample_grid17(17, 0, 0), std::out_of_range);
    EXPECT_THROW(lut.sample_grid17(0, 0, 17), std::out_of_range);
    // A table whose fields were changed behind its back fails the same way.
    lut.points.resize(5);
    EXPECT_THROW(lut.at(2, 2, 2), std::out_of_range);
    EXPECT_THROW(lut.sample_grid17(16, 16, 16), std::out_of_range);
}

TEST(LutData, SamplesEdge17Unchanged)
{
    kl1::lut_data lut(17);
    for (std::size_t i = 0; i < lut.points.size(); ++i)
        lut.points[i] = {std::nanf(""), static_cast<float>(i), -1.0f, 1e30f};
    for (std::size_t r = 0; r < 17; ++r)
        for (std::size_t g = 0; g < 17; ++g)
            for (std::size_t b = 0; b < 17; ++b) {
                const kl1::float4 p = lut.sample_grid17(r, g, b);
                ASSERT_EQ(p.r, static_cast<float>((r * 17 + g) * 17 + b));
                ASSERT_TRUE(std::isnan(p.a));   // the point itself, not an interpolation
            }
}

TEST(LutData, ResamplesOtherEdgesOntoTheGrid)
{
    // Edge 2: the identity's sample at (k, k, k) is k/16.
    kl1::lut_data two(2);
    two.set_identity();
    for (std::size_t k = 0; k <= 16; ++k) {
        const kl1::float4 p = two.sample_grid17(k, k, k);
        EXPECT_EQ(p.a, 1.0f);
        for (float v : {p.r, p.g, p.b})
            EXPECT_NEAR(v, static_cast<float>(k) / 16.0f, 1e-6f) << k;
    }

    // Edge 33: grid point k is stored point 2k (weight 0), except at k = 16,
    // which interpolates between points 31 and 32 with weight 1.
    kl1::lut_data e33(33);
    for (std::size_t i = 0; i < e33.points.size(); ++i)
        e33.points[i] = {1.0f, static_cast<float>(i % 7), static_cast<float>(i % 11) * 0.5f, 0.25f};
    for (std::size_t k = 0; k < 16; ++k)
        EXPECT_EQ(e33.sample_grid17(k, 3, 15), e33.at(2 * k, 6, 30)) << k;
    const kl1::float4 top = e33.sample_grid17(16, 16, 16);
    const kl1::float4 low = e33.at(31, 31, 31), high = e33.at(32, 32, 32);
    EXPECT_NEAR(top.r, high.r, 1e-5f);
    EXPECT_NEAR(top.g, high.g, 1e-5f);
    EXPECT_NE(low.r, high.r);

    // Edge 32: grid point 8 lies halfway between points 15 and 16; grid
    // point 16 uses points 30 and 31 with weight 1.
    kl1::lut_data e32(32);
    e32.set_identity();
    for (std::size_t i = 0; i < e32.points.size(); ++i)
        e32.points[i].g = static_cast<float>(i / 1024);   // the red index
    EXPECT_FLOAT_EQ(e32.sample_grid17(8, 0, 0).g, 15.5f);
    EXPECT_NEAR(e32.sample_grid17(16, 0, 0).g, 31.0f, 1e-4f);
    EXPECT_FLOAT_EQ(e32.sample_grid17(16, 16, 16).r, 1.0f);
}

TEST(LutData, ResamplingFollowsTheWeightRuleToTheBit)
{
    // The weight is k / (16 / (e - 1)) - lower, not k * step - lower; the
    // two differ in the last bit for some edges, and the table must carry
    // the first.
    kl1::lut_data lut(16);
    for (std::size_t i = 0; i < lut.points.size(); ++i)
        lut.points[i] = {1.0f, static_cast<float>(i / 256), 0.0f, 0.0f};   // red = red index
    int differing = 0;
    const float step = 15.0f * 0.0625f, reciprocal = 16.0f / 15.0f;
    for (std::size_t k = 0; k <= 16; ++k) {
        const float p = static_cast<float>(k) * step;
        const auto lower = std::min<std::size_t>(static_cast<std::size_t>(p), 14);
        const float w = static_cast<float>(k) / reciprocal - static_cast<float>(lower);
        const float by_step = p - static_cast<float>(lower);
        differing += w != by_step;
        const float low = static_cast<float>(lower);
        EXPECT_EQ(lut.sample_grid17(k, 0, 0).r, (low + 1.0f - low) * w + low) << k;
    }
    EXPECT_GT(differing, 0);
}

TEST(LutExport, CopiesTheRenderTable)
{
    EXPECT_FALSE(kl1::export_lut17(kl1::lut17_identity(), nullptr));

    kl1::lut_data out(2);
    out.name = "old";
    ASSERT_TRUE(kl1::export_lut17(kl1::lut17_identity(), &out));
    kl1::lut_data identity(17);
    identity.set_identity();
    EXPECT_EQ(out.edge_length, 17u);
    EXPECT_EQ(out.points, identity.points);
    EXPECT_TRUE(out.name.empty());

    kl1::lut17 table = kl1::lut17_identity();
    table[kl1::lut17_index(1, 2, 3)] = {1.0f, 0.5f, 0.25f, 0.125f};
    ASSERT_TRUE(kl1::export_lut17(table, &out));
    EXPECT_EQ(out.at(1, 2, 3), (kl1::float4{1.0f, 0.5f, 0.25f, 0.125f}));

    // A short table fails its bounds check and leaves the target alone.
    table.resize(4912);
    EXPECT_THROW(kl1::export_lut17(table, &out), std::out_of_range);
    EXPECT_EQ(out.at(1, 2, 3), (kl1::float4{1.0f, 0.5f, 0.25f, 0.125f}));
}

} // namespace
