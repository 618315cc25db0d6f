#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/component/skin_tones.h"

namespace {

using kl1::float4;
using kl1::lut17;
using kl1::lut17_index;
using kl1::lut17_size;

using mask = std::array<float, lut17_size>;

mask filled(float w)
{
    mask m;
    m.fill(w);
    return m;
}

std::size_t at(int r, int g, int b) { return static_cast<std::size_t>(lut17_index(r, g, b)); }

// A look that moves every colour: lanes squeezed to [0.2, 0.7] and red lifted.
lut17 look()
{
    lut17 t = kl1::lut17_identity();
    for (auto& e : t)
        e = {1.0f, e.r * 0.3f + 0.4f, e.g * 0.5f + 0.2f, e.b * 0.5f + 0.2f};
    return t;
}

void expect_rgb_near(const float4& got, float r, float g, float b, float tolerance, const char* what)
{
    EXPECT_NEAR(got.r, r, tolerance) << what;
    EXPECT_NEAR(got.g, g, tolerance) << what;
    EXPECT_NEAR(got.b, b, tolerance) << what;
}

struct boost_case {
    int amount;
    int r, g, b;
    float red, green, blue;
};

TEST(BoostSaturation, ChangesChromaOfGridColours)
{
    const boost_case cases[] = {
        {40, 12, 8, 5, 0.953726f, 0.473267f, 0.112941f},
        {-40, 12, 8, 5, 0.552157f, 0.530639f, 0.514510f},
        // Already at the gamut limit: only the 2.56 scaling of the rebuild shows.
        {40, 16, 10, 6, 1.0f, 0.627451f, 0.376471f},
    };
    const mask ones = filled(1.0f);
    for (const auto& c : cases) {
        lut17 t = kl1::lut17_identity();
        kl1::boost_saturation(t, c.amount, ones.data(), false);
        const float4& e = t[at(c.r, c.g, c.b)];
        EXPECT_EQ(e.a, 1.0f);
        expect_rgb_near(e, c.red, c.green, c.blue, 1e-6f, "amount and colour in the case table");
    }
}

TEST(BoostSaturation, LeavesBlackAndWhiteForAnyAmount)
{
    const mask ones = filled(1.0f);
    for (int amount : {-100, -40, -1, 0, 1, 40, 100}) {
        lut17 t = kl1::lut17_identity();
        kl1::boost_saturation(t, amount, ones.data(), false);
        EXPECT_EQ(t[at(0, 0, 0)], (float4{1.0f, 0.0f, 0.0f, 0.0f})) << amount;
        EXPECT_EQ(t[at(16, 16, 16)], (float4{1.0f, 1.0f, 1.0f, 1.0f})) << amount;
    }
}

TEST(BoostSaturation, WeightZeroKeepsChromaAndInvertFlipsTheMask)
{
    const mask zeros = filled(0.0f);
    const mask ones = filled(1.0f);
    lut17 unchanged = kl1::lut17_identity();
    kl1::boost_saturation(unchanged, 0, ones.data(), false);

    lut17 weight_zero = kl1::lut17_identity();
    kl1::boost_saturation(weight_zero, 40, zeros.data(), false);
    EXPECT_EQ(weight_zero, unchanged);

    lut17 inverted_ones = kl1::lut17_identity();
    kl1::boost_saturation(inverted_ones, 40, ones.data(), true);
    EXPECT_EQ(inverted_ones, unchanged);

    lut17 inverted_zeros = kl1::lut17_identity();
    kl1::boost_saturation(inverted_zeros, 40, zeros.data(), true);
    lut17 full = kl1::lut17_identity();
    kl1::boost_saturation(full, 40, ones.data(), false);
    EXPECT_EQ(inverted_zeros, full);
    EXPECT_NE(full, unchanged);
}

TEST(BoostSaturation, NearlyNeutralColoursStayNeutral)
{
    // Under 1 % chroma the ramp keeps a colour out of the change; at 6.25 %
    // (one grid step) most of the change applies.
    const mask ones = filled(1.0f);
    lut17 plus = kl1::lut17_identity();
    lut17 none = kl1::lut17_identity();
    plus[0] = none[0] = {1.0f, 0.5f, 0.5f, 0.502f};
    kl1::boost_saturation(plus, 100, ones.data(), false);
    kl1::boost_saturation(none, 0, ones.data(), false);
    EXPECT_EQ(plus[0], none[0]);
    EXPECT_NE(plus[at(8, 8, 9)], none[at(8, 8, 9)]);
}

TEST(BlendMasks, WeighsTwoMasksAndReturnsTheOutput)
{
    mask a = filled(0.25f);
    mask b = filled(1.0f);
    a[7] = 0.0f;
    b[7] = 0.5f;
    mask out = filled(-1.0f);
    EXPECT_EQ(kl1::blend_masks(a.data(), out.data(), b.data(), 0.5f), out.data());
    EXPECT_EQ(out[0], 0.625f);
    EXPECT_EQ(out[7], 0.25f);
    kl1::blend_masks(a.data(), out.data(), b.data(), 0.0f);
    EXPECT_EQ(out, a);
    kl1::blend_masks(a.data(), out.data(), b.data(), 1.0f);
    EXPECT_EQ(out, b);
}

struct settings {
    float protect, boost, hue;
};

lut17 staged(lut17 render, settings s)
{
    static const lut17 negative = kl1::lut17_from_table(kl1::skin_hue_table_negative);
    static const lut17 positive = kl1::lut17_from_table(kl1::skin_hue_table_positive);
    kl1::apply_skin_tones(render, s.protect, s.boost, s.hue, negative, positive);
    return render;
}

TEST(SkinTones, StagesBelowTheThresholdLeaveTheTableAlone)
{
    const settings idle[] = {
        {0.0f, 0.0f, 0.0f},
        {0.0009f, 0.0f, 0.0f},
        {0.0f, 0.0009f, 0.0f},
        {0.0f, -0.0009f, 0.0f},
        {0.0f, 0.0f, 0.0005f},
        {0.0f, 0.0f, -0.0009f},
        {0.0009f, -0.0009f, 0.0009f},
    };
    const lut17 before = look();
    for (const auto& s : idle)
        EXPECT_EQ(staged(before, s), before) << s.protect << " " << s.boost << " " << s.hue;
}

TEST(SkinTones, EachStageWakesAtOneThousandth)
{
    const lut17 before = look();
    const settings active[] = {
        {0.001f, 0.0f, 0.0f},
        {0.0f, 0.001f, 0.0f},
        {0.0f, -0.001f, 0.0f},
        {0.0f, 0.0f, 0.001f},
        {0.0f, 0.0f, -0.001f},
    };
    for (const auto& s : active)
        EXPECT_NE(staged(before, s), before) << s.protect << " " << s.boost << " " << s.hue;
}

TEST(SkinTones, SmallBoostStillRescalesMidGrey)
{
    // Amount 0.02 x 40 truncates to 0: no chroma change, but the rebuild of
    // every entry on the 2.56 scale lifts a mid grey to 128/255.
    const lut17 identity = kl1::lut17_identity();
    const lut17 after = staged(identity, {0.0f, 0.02f, 0.0f});
    const float4& grey = after[at(8, 8, 8)];
    expect_rgb_near(grey, 128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1e-6f, "mid grey");
    EXPECT_NE(after, identity);
}

TEST(SkinTones, ProtectPicksTheMaskForItsRange)
{
    const lut17 before = look();
    const lut17 identity = kl1::lut17_identity();
    struct protect_case {
        float protect;
        float (*weight)(std::size_t i);
    };
    const protect_case cases[] = {
        {0.25f, [](std::size_t i) { return 0.5f * kl1::skin_mask_a[i] + 0.5f; }},
        {0.5f, [](std::size_t i) { return kl1::skin_mask_a[i]; }},
        {1.0f, [](std::size_t i) { return kl1::skin_mask_b[i]; }},
    };
    for (const auto& c : cases) {
        const lut17 after = staged(before, {c.protect, 0.0f, 0.0f});
        int mismatches = 0;
        for (std::size_t i = 0; i < before.size(); ++i) {
            // With no boost and no hue the skin table is the identity.
            const float4 want = (identity[i] - before[i]) * (1.0f - c.weight(i)) + before[i];
            mismatches += after[i] != want;
        }
        EXPECT_EQ(mismatches, 0) << c.protect;
    }
}

TEST(SkinTones, ProtectedSkinKeepsItsOwnColourWhateverTheLook)
{
    // Grid points where the mask is 0 come out as the skin table (identity
    // plus the boost and hue changes); where it is 1 the look stays.
    const settings s{1.0f, 0.5f, -0.5f};
    const lut17 skin_only = staged(kl1::lut17_identity(), {0.0f, s.boost, s.hue});
    const lut17 before = look();
    const lut17 protected_look = staged(before, s);
    const lut17 unprotected_look = staged(before, {0.0f, s.boost, s.hue});
    int zeros = 0, ones = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (kl1::skin_mask_b[i] == 0.0f) {
            ++zeros;
            expect_rgb_near(protected_look[i], skin_only[i].r, skin_only[i].g, skin_only[i].b, 1e-6f, "skin");
        } else if (kl1::skin_mask_b[i] == 1.0f) {
            ++ones;
            EXPECT_EQ(protected_look[i], unprotected_look[i]);
        }
    }
    EXPECT_GT(zeros, 0);
    EXPECT_GT(ones, 0);
}

TEST(SkinTones, FullNegativeHueFollowsTheTableWhereTheMaskAllows)
{
    const lut17 identity = kl1::lut17_identity();
    const lut17 after = staged(identity, {0.0f, 0.0f, -1.0f});
    int skin = 0, far = 0, between = 0;
    for (std::size_t i = 0; i < identity.size(); ++i) {
        const float4& t = kl1::skin_hue_table_negative[i];
        const float w = kl1::skin_mask_b[i];
        if (w == 0.0f) {
            ++skin;
            expect_rgb_near(after[i], t.r, t.g, t.b, 1e-6f, "full difference where the mask is 0");
        } else if (w == 1.0f) {
            ++far;
            EXPECT_EQ(after[i], identity[i]);
        } else {
            ++between;
            const float4 want = identity[i] + (t - identity[i]) * (1.0f - w);
            expect_rgb_near(after[i], want.r, want.g, want.b, 1e-6f, "part of the difference in the border");
        }
    }
    EXPECT_GT(skin, 0);
    EXPECT_GT(far, 0);
    EXPECT_GT(between, 0);
    // The skin colour (16, 10, 6) moves toward red: green drops.
    EXPECT_NEAR(after[at(16, 10, 6)].g, 0.535156f, 1e-6f);
}

TEST(SkinTones, HueSignChoosesTheTableAndMagnitudeScalesIt)
{
    const lut17 identity = kl1::lut17_identity();
    const std::size_t i = at(16, 10, 6);
    const float g = identity[i].g;
    const float toward_yellow = staged(identity, {0.0f, 0.0f, 1.0f})[i].g;
    const float half_yellow = staged(identity, {0.0f, 0.0f, 0.5f})[i].g;
    const float toward_red = staged(identity, {0.0f, 0.0f, -0.5f})[i].g;
    EXPECT_NEAR(toward_yellow, 0.777344f, 1e-6f);
    EXPECT_NEAR(half_yellow, g + (0.777344f - g) * 0.5f, 1e-6f);
    EXPECT_NEAR(toward_red, g + (0.535156f - g) * 0.5f, 1e-6f);
}

} // namespace
