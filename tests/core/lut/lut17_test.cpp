#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>

#include "core/lut/lut17.h"
#include "support/pixel_checks.h"

namespace {

using kl1::float4;
using test_support::same_bits;

float from_bits(std::uint32_t u) { return std::bit_cast<float>(u); }
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }


// The lookup written out step by step, one lane at a time, as the plain
// statement of what every faster form must reproduce to the bit.
float4 reference_lookup(const kl1::lut17& t, const float4& in)
{
    const float pr = in.r * 16.0f, pg = in.g * 16.0f, pb = in.b * 16.0f;
    const int r0 = static_cast<int>(pr), g0 = static_cast<int>(pg), b0 = static_cast<int>(pb);
    const int r1 = std::min(r0 + 1, 16), g1 = std::min(g0 + 1, 16), b1 = std::min(b0 + 1, 16);
    const float tr = pr - static_cast<float>(r0), tg = pg - static_cast<float>(g0), tb = pb - static_cast<float>(b0);
    float out[4];
    for (int lane = 0; lane < 4; ++lane) {
        auto P = [&](int r, int g, int b) { return t.at(static_cast<std::size_t>(r * 289 + g * 17 + b))[lane]; };
        const float c00 = (P(r1, g0, b0) - P(r0, g0, b0)) * tr + P(r0, g0, b0);
        const float c10 = (P(r1, g1, b0) - P(r0, g1, b0)) * tr + P(r0, g1, b0);
        const float c01 = (P(r1, g0, b1) - P(r0, g0, b1)) * tr + P(r0, g0, b1);
        const float c11 = (P(r1, g1, b1) - P(r0, g1, b1)) * tr + P(r0, g1, b1);
        const float c0 = (c10 - c00) * tg + c00;
        const float c1 = (c11 - c01) * tg + c01;
        out[lane] = (c1 - c0) * tb + c0;
    }
    return {in.a, out[1], out[2], out[3]};
}

kl1::lut17 random_table(std::mt19937& rng)
{
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    kl1::lut17 t(kl1::lut17_size);
    for (auto& p : t)
        p = {value(rng), value(rng), value(rng), value(rng)};
    return t;
}

TEST(Lut17, IdentityHoldsSixteenthsExactly)
{
    const kl1::lut17 t = kl1::lut17_identity();
    ASSERT_EQ(t.size(), 4913u);
    for (int r = 0; r <= 16; ++r)
        for (int g = 0; g <= 16; ++g)
            for (int b = 0; b <= 16; ++b)
                ASSERT_TRUE(same_bits(t[static_cast<std::size_t>(kl1::lut17_index(r, g, b))],
                                      {1.0f, 0.0625f * static_cast<float>(r), 0.0625f * static_cast<float>(g),
                                       0.0625f * static_cast<float>(b)}));
    kl1::lut17 reused(kl1::lut17_size, float4{7.0f, 7.0f, 7.0f, 7.0f});
    kl1::lut17_set_identity(reused);
    EXPECT_EQ(reused, t);
}

TEST(Lut17, FromTableCopiesEveryEntry)
{
    std::mt19937 rng(1);
    const kl1::lut17 source = random_table(rng);
    const kl1::lut17 copy = kl1::lut17_from_table(source.data());
    ASSERT_EQ(copy.size(), 4913u);
    for (std::size_t i = 0; i < copy.size(); ++i)
        ASSERT_TRUE(same_bits(copy[i], source[i])) << i;
}

TEST(Lut17Lookup, GridColoursGiveTheirEntries)
{
    std::mt19937 rng(2);
    const kl1::lut17 t = random_table(rng);
    for (int r = 0; r <= 16; ++r)
        for (int g = 0; g <= 16; ++g)
            for (int b = 0; b <= 16; ++b) {
                const float4 in{0.5f, static_cast<float>(r) / 16.0f, static_cast<float>(g) / 16.0f,
                                static_cast<float>(b) / 16.0f};
                const float4 want = t[static_cast<std::size_t>(kl1::lut17_index(r, g, b))];
                ASSERT_TRUE(same_bits(kl1::lut17_lookup(t, in), {0.5f, want.r, want.g, want.b})) << r << g << b;
            }
}

TEST(Lut17Lookup, IdentityGivesBackEveryInput)
{
    const kl1::lut17 t = kl1::lut17_identity();
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < 20000; ++i) {
        const float4 in{unit(rng), unit(rng), unit(rng), unit(rng)};
        ASSERT_TRUE(same_bits(kl1::lut17_lookup(t, in), in)) << in.r << ' ' << in.g << ' ' << in.b;
    }
    EXPECT_TRUE(same_bits(kl1::lut17_lookup(t, {1.0f, 1.0f, 1.0f, 1.0f}), {1.0f, 1.0f, 1.0f, 1.0f}));
}

TEST(Lut17Lookup, PassesAlphaThroughBitForBit)
{
    std::mt19937 rng(4);
    const kl1::lut17 t = random_table(rng);   // lane 0 is anything but 1
    for (float alpha : {0.0f, -0.0f, 1.0f, 7.5f, -3.0f, std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::denorm_min(), from_bits(0x7fc01234u), from_bits(0xffa00001u)}) {
        const float4 out = kl1::lut17_lookup(t, {alpha, 0.3f, 0.6f, 0.9f});
        EXPECT_EQ(bits(out.a), bits(alpha));
    }
}

TEST(Lut17Lookup, HoldsAboveOneAndExtrapolatesBelowZero)
{
    std::mt19937 rng(5);
    const kl1::lut17 t = random_table(rng);
    for (float above : {1.03f, 1.0624f}) {
        EXPECT_TRUE(same_bits(kl1::lut17_lookup(t, {1.0f, above, 0.5f, 0.5f}),
                              kl1::lut17_lookup(t, {1.0f, 1.0f, 0.5f, 0.5f})));
        EXPECT_TRUE(same_bits(kl1::lut17_lookup(t, {1.0f, 0.2f, 0.4f, above}),
                              kl1::lut17_lookup(t, {1.0f, 0.2f, 0.4f, 1.0f})));
    }
    const float4 out = kl1::lut17_lookup(kl1::lut17_identity(), {1.0f, -0.03f, 0.5f, -0.03f});
    EXPECT_NEAR(out.r, -0.03f, 1e-7f);
    EXPECT_EQ(out.g, 0.5f);
    EXPECT_NEAR(out.b, -0.03f, 1e-7f);
}

TEST(Lut17Lookup, RefusesCornersOutsideTheTable)
{
    const kl1::lut17 t = kl1::lut17_identity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const float4& in : {float4{1, nan, 0.5f, 0.5f}, float4{1, 0.5f, nan, 0.5f}, float4{1, 0.5f, 0.5f, nan},
                             float4{1, 1.1f, 0.0f, 0.0f}, float4{1, 2.0f, 2.0f, 2.0f}, float4{1, -0.07f, 0.0f, 0.0f},
                             float4{1, 1e30f, 0.0f, 0.0f}, float4{1, -1e30f, 1.0f, 1.0f}, float4{1, inf, 0, 0},
                             float4{1, 0.0f, 0.0f, -inf}})
        EXPECT_THROW(kl1::lut17_lookup(t, in), std::out_of_range) << in.r << ' ' << in.g << ' ' << in.b;
    // A table shorter than the grid is caught by the same check.
    kl1::lut17 shorter = t;
    shorter.resize(4912);
    EXPECT_THROW(kl1::lut17_lookup(shorter, {1, 1.0f, 1.0f, 1.0f}), std::out_of_range);
    EXPECT_NO_THROW(kl1::lut17_lookup(shorter, {1, 0.9f, 0.9f, 0.9f}));
}

TEST(Lut17Lookup, MatchesTheStepByStepArithmeticToTheBit)
{
    std::mt19937 rng(6);
    std::uniform_real_distribution<float> component(-0.0624f, 1.0624f);
    for (int n = 0; n < 20; ++n) {
        const kl1::lut17 t = random_table(rng);
        for (int i = 0; i < 2000; ++i) {
            const float4 in{component(rng), component(rng), component(rng), component(rng)};
            const float4 want = reference_lookup(t, in);
            const float4 got = kl1::lut17_lookup(t, in);
            ASSERT_TRUE(same_bits(got, want)) << in.r << ' ' << in.g << ' ' << in.b;
        }
    }
    // Far outside the grid the corners may still lie inside the table (or
    // not): the same values, or the same refusal.
    const kl1::lut17 t = random_table(rng);
    std::uniform_real_distribution<float> wide(-0.5f, 2.0f);
    int inside = 0;
    for (int i = 0; i < 20000; ++i) {
        const float4 in{1.0f, wide(rng), wide(rng), wide(rng)};
        float4 want;
        try {
            want = reference_lookup(t, in);
        } catch (const std::out_of_range&) {
            EXPECT_THROW(kl1::lut17_lookup(t, in), std::out_of_range);
            continue;
        }
        ++inside;
        ASSERT_TRUE(same_bits(kl1::lut17_lookup(t, in), want)) << in.r << ' ' << in.g << ' ' << in.b;
    }
    EXPECT_GT(inside, 1000);
}

TEST(Lut17Lookup, KeepsMultiplyAndAddSeparate)
{
    // One cell with a moved corner and an input inside it, chosen so that
    // every colour lane of the result differs when the interpolation's
    // multiply and add are fused.
    kl1::lut17 t = kl1::lut17_identity();
    t[static_cast<std::size_t>(kl1::lut17_index(5, 7, 9))] = {1.0f, from_bits(0x3f3374bcu), from_bits(0x3e4ed917u),
                                                              from_bits(0x3f72d0e5u)};
    const float4 in{1.0f, from_bits(0x3e9826a4u), from_bits(0x3ed5b1e6u), from_bits(0x3f0a7de7u)};
    const float4 separate{1.0f, from_bits(0x3edae3f8u), from_bits(0x3ead3d29u), from_bits(0x3f2ba598u)};
    EXPECT_TRUE(same_bits(kl1::lut17_lookup(t, in), separate));

    // Fused, every lane is one bit lower. The bits were computed with a
    // correctly rounded fma; the native C library's is one, so the native
    // build checks them.
    const float4 fused{1.0f, from_bits(0x3edae3f7u), from_bits(0x3ead3d28u), from_bits(0x3f2ba597u)};
    EXPECT_FALSE(same_bits(kl1::lut17_lookup(t, in), fused));
#ifdef VELORA_NATIVE_TESTS
    const float pr = in.r * 16.0f, pg = in.g * 16.0f, pb = in.b * 16.0f;
    const float tr = pr - 4.0f, tg = pg - 6.0f, tb = pb - 8.0f;
    auto lerp = [](float low, float high, float w) { return std::fma(high - low, w, low); };
    for (int lane = 1; lane < 4; ++lane) {
        auto P = [&](int i, int j, int k) {
            return t[static_cast<std::size_t>(kl1::lut17_index(4 + i, 6 + j, 8 + k))][lane];
        };
        const float c0 = lerp(lerp(P(0, 0, 0), P(1, 0, 0), tr), lerp(P(0, 1, 0), P(1, 1, 0), tr), tg);
        const float c1 = lerp(lerp(P(0, 0, 1), P(1, 0, 1), tr), lerp(P(0, 1, 1), P(1, 1, 1), tr), tg);
        EXPECT_EQ(bits(lerp(c0, c1, tb)), bits(fused[lane])) << lane;
    }
#endif
}

} // namespace
