// The rules the four skin-tone tables must keep, checked against the
// compiled tables, so that no change of their generator breaks one unseen.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "core/component/skin_tones.h"

namespace {

using kl1::float4;
using kl1::lut17_index;
using kl1::lut17_size;

constexpr int edge = 17;

int red_of(int i) { return i / 289; }
int green_of(int i) { return (i / 17) % 17; }
int blue_of(int i) { return i % 17; }

struct row17 {
    int r, g;   // r = -1: the grey axis (k, k, k)
    std::array<int, edge> n;
};

int row_at(const row17& row, int k) { return row.r < 0 ? lut17_index(k, k, k) : lut17_index(row.r, row.g, k); }

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Units in the last place between two non-negative floats.
std::int64_t ulps(float x, float y) { return std::llabs(static_cast<std::int64_t>(bits(x)) - bits(y)); }

float weight_of(int n) { return static_cast<float>(n) / 255.0f; }

// The weight's nearest n/255, or -1 when the weight is more than four units
// in the last place from every n/255.
int weight_step(float w)
{
    if (!(w >= 0.0f && w <= 1.0f))
        return -1;
    const long n = std::lround(static_cast<double>(w) * 255.0);
    return ulps(w, weight_of(static_cast<int>(n))) <= 4 ? static_cast<int>(n) : -1;
}

// n/1024 rounded half up to six decimals, read as a float.
float lane_value(int n)
{
    const std::int64_t micro = (static_cast<std::int64_t>(n) * 9765625 + 5000) / 10000;
    char text[32];
    std::snprintf(text, sizeof text, "0.%06lld", static_cast<long long>(micro));
    return n == 1024 ? 1.0f : std::strtof(text, nullptr);
}

// The n with lane_value(n) == v, or -1.
int lane_step(float v)
{
    const long guess = std::lround(static_cast<double>(v) * 1024.0);
    for (long n = std::max(0L, guess - 1); n <= std::min(1023L, guess + 1); ++n)
        if (lane_value(static_cast<int>(n)) == v)
            return static_cast<int>(n);
    return -1;
}

// Number of 6-connected pieces of the grid points where inside(i) holds.
int pieces(const std::function<bool(int)>& inside)
{
    std::vector<int> seen(lut17_size, 0);
    int count = 0;
    for (int start = 0; start < lut17_size; ++start) {
        if (seen[static_cast<std::size_t>(start)] || !inside(start))
            continue;
        ++count;
        std::vector<int> stack{start};
        seen[static_cast<std::size_t>(start)] = 1;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int r = red_of(i), g = green_of(i), b = blue_of(i);
            const int next[6][3] = {{r + 1, g, b}, {r - 1, g, b}, {r, g + 1, b}, {r, g - 1, b}, {r, g, b + 1}, {r, g, b - 1}};
            for (const auto& p : next) {
                if (p[0] < 0 || p[0] >= edge || p[1] < 0 || p[1] >= edge || p[2] < 0 || p[2] >= edge)
                    continue;
                const int j = lut17_index(p[0], p[1], p[2]);
                if (!seen[static_cast<std::size_t>(j)] && inside(j)) {
                    seen[static_cast<std::size_t>(j)] = 1;
                    stack.push_back(j);
                }
            }
        }
    }
    return count;
}

const float* const masks[] = {kl1::skin_mask_a, kl1::skin_mask_b};
const char* const mask_names[] = {"skin_mask_a", "skin_mask_b"};

TEST(SkinMasks, EveryWeightIsNearlyAStepOf255)
{
    for (int m = 0; m < 2; ++m) {
        int off_grid = 0, exact = 0;
        for (int i = 0; i < lut17_size; ++i) {
            const int n = weight_step(masks[m][i]);
            off_grid += n < 0;
            exact += n >= 0 && masks[m][i] == weight_of(n);
        }
        EXPECT_EQ(off_grid, 0) << mask_names[m];
        EXPECT_GT(exact, lut17_size / 2) << mask_names[m];
    }
}

TEST(SkinMasks, ShareTheirSkinPointsAllRedOrangeHues)
{
    int zeros = 0;
    for (int i = 0; i < lut17_size; ++i) {
        const bool zero_a = kl1::skin_mask_a[i] == 0.0f;
        ASSERT_EQ(zero_a, kl1::skin_mask_b[i] == 0.0f) << i;
        if (!zero_a)
            continue;
        ++zeros;
        const int r = red_of(i), g = green_of(i), b = blue_of(i);
        ASSERT_TRUE(r > g && r > b) << r << " " << g << " " << b;
        // Hue 60 (g - b) / (r - min) within -30 .. 45 degrees, in integers.
        const int delta = r - std::min(g, b);
        EXPECT_GE(60 * (g - b), -30 * delta) << r << " " << g << " " << b;
        EXPECT_LE(60 * (g - b), 45 * delta) << r << " " << g << " " << b;
    }
    EXPECT_EQ(zeros, 643);
}

TEST(SkinMasks, HaveTheirTotalsOfOnesAndDifferences)
{
    int ones_a = 0, ones_b = 0, differ = 0, lower_in_b = 0;
    for (int i = 0; i < lut17_size; ++i) {
        const float a = kl1::skin_mask_a[i], b = kl1::skin_mask_b[i];
        ones_a += a == 1.0f;
        ones_b += b == 1.0f;
        differ += a != b;
        lower_in_b += b < a;
    }
    EXPECT_EQ(ones_a, 2087);
    EXPECT_EQ(ones_b, 2038);
    EXPECT_EQ(differ, 540);
    EXPECT_EQ(lower_in_b, 421);
}

TEST(SkinMasks, KeepTheirFixedRows)
{
    const row17 rows_a[] = {
        {-1, -1, {227, 223, 223, 223, 223, 223, 223, 223, 223, 223, 223, 223, 223, 223, 223, 223, 249}},
        {16, 10, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 27, 111, 208, 248}},
        {12, 8, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 13, 72, 166, 234, 254, 255, 255}},
        {8, 5, {0, 0, 0, 0, 0, 0, 12, 48, 112, 194, 248, 255, 255, 255, 255, 255, 255}},
        {0, 16, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
    };
    const row17 rows_b[] = {
        {-1, -1, {240, 231, 205, 187, 188, 189, 188, 191, 200, 221, 236, 237, 237, 238, 238, 239, 251}},
        {16, 10, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 27, 111, 208, 248}},
        {12, 8, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 13, 71, 166, 234, 254, 255, 255}},
        {8, 5, {0, 0, 0, 0, 0, 0, 8, 31, 96, 189, 248, 255, 255, 255, 255, 255, 255}},
        {0, 16, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
    };
    for (int m = 0; m < 2; ++m)
        for (const auto& row : m == 0 ? rows_a : rows_b)
            for (int k = 0; k < edge; ++k)
                EXPECT_EQ(weight_step(masks[m][row_at(row, k)]), row.n[static_cast<std::size_t>(k)])
                    << mask_names[m] << " row " << row.r << "," << row.g << " blue " << k;
}

TEST(SkinMasks, ProtectOneRegionWithoutIslandsOrHoles)
{
    // For every level, the colours at or below it form one piece (no island
    // of protection far from skin) and those above it one piece (no hole of
    // unprotected colours inside skin). Black and white, the ends of the grey
    // axis, weigh a little more than their neighbours and are left out.
    auto corner = [](int i) { return i == 0 || i == lut17_size - 1; };
    for (int m = 0; m < 2; ++m)
        for (float level : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 254.0f / 255.0f}) {
            const float* w = masks[m];
            EXPECT_EQ(pieces([&](int i) { return !corner(i) && w[i] <= level; }), 1) << mask_names[m] << " " << level;
            EXPECT_EQ(pieces([&](int i) { return !corner(i) && w[i] > level; }), 1) << mask_names[m] << " " << level;
        }
}

TEST(SkinMasks, FallOffSmoothly)
{
    // No grid point is a dip or a peak against all its neighbours, black and
    // white aside, and no step between neighbours is a cliff.
    for (int m = 0; m < 2; ++m) {
        const float* w = masks[m];
        float steepest = 0.0f;
        for (int i = 0; i < lut17_size; ++i) {
            const int r = red_of(i), g = green_of(i), b = blue_of(i);
            bool below_all = w[i] > 0.0f, above_all = w[i] < 1.0f;
            const int next[6][3] = {{r + 1, g, b}, {r - 1, g, b}, {r, g + 1, b}, {r, g - 1, b}, {r, g, b + 1}, {r, g, b - 1}};
            for (const auto& p : next) {
                if (p[0] < 0 || p[0] >= edge || p[1] < 0 || p[1] >= edge || p[2] < 0 || p[2] >= edge)
                    continue;
                const float n = w[lut17_index(p[0], p[1], p[2])];
                below_all = below_all && w[i] < n;
                above_all = above_all && w[i] > n;
                steepest = std::max(steepest, std::fabs(w[i] - n));
            }
            const bool corner = i == 0 || i == lut17_size - 1;
            EXPECT_FALSE(below_all && !corner) << mask_names[m] << " dip at " << r << "," << g << "," << b;
            EXPECT_FALSE(above_all && !corner) << mask_names[m] << " peak at " << r << "," << g << "," << b;
        }
        EXPECT_LT(steepest, 0.6f) << mask_names[m];
    }
}

const float4* const hue_tables[] = {kl1::skin_hue_table_negative, kl1::skin_hue_table_positive};
const char* const hue_names[] = {"skin_hue_table_negative", "skin_hue_table_positive"};

float grid_lane(int k) { return k < 16 ? static_cast<float>(k) * 0.0625f : 0.999023f; }

TEST(SkinHueTables, MoveOnlyGreenOnTheirValueGrid)
{
    EXPECT_EQ(lane_value(548), 0.535156f);
    EXPECT_EQ(lane_value(1023), 0.999023f);
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < lut17_size; ++i) {
            const float4& e = hue_tables[t][i];
            ASSERT_EQ(e.a, 1.0f) << hue_names[t] << " " << i;
            ASSERT_EQ(e.r, grid_lane(red_of(i))) << hue_names[t] << " " << i;
            ASSERT_EQ(e.b, grid_lane(blue_of(i))) << hue_names[t] << " " << i;
            ASSERT_GE(lane_step(e.g), 0) << hue_names[t] << " " << i << " green " << e.g;
        }
}

TEST(SkinHueTables, GreenNeverFallsAlongTheGreenAxis)
{
    for (int t = 0; t < 2; ++t)
        for (int r = 0; r < edge; ++r)
            for (int b = 0; b < edge; ++b)
                for (int g = 1; g < edge; ++g)
                    EXPECT_GE(hue_tables[t][lut17_index(r, g, b)].g, hue_tables[t][lut17_index(r, g - 1, b)].g)
                        << hue_names[t] << " " << r << "," << g << "," << b;
}

TEST(SkinHueTables, NegativeTurnsTowardRedAndPositiveTowardYellowSmoothly)
{
    // Shift of green from the grid, in 1024ths; both tables move every
    // colour the same way, and neighbouring shifts differ by little where
    // the lane is not held at its limits.
    for (int t = 0; t < 2; ++t) {
        int steepest = 0;
        for (int i = 0; i < lut17_size; ++i) {
            const int n = lane_step(hue_tables[t][i].g);
            const int grid = std::min(1023, 64 * green_of(i));
            if (t == 0)
                EXPECT_LE(n, grid) << i;
            else
                EXPECT_GE(n, grid) << i;
            for (int stride : {289, 17, 1}) {
                const int j = i + stride;
                if (j >= lut17_size || (stride == 17 && green_of(i) == 16) || (stride == 1 && blue_of(i) == 16))
                    continue;
                const int m = lane_step(hue_tables[t][j].g);
                if (n == 0 || m == 0 || n == 1023 || m == 1023)
                    continue;
                const int shift_i = n - grid, shift_j = m - std::min(1023, 64 * green_of(j));
                steepest = std::max(steepest, std::abs(shift_i - shift_j));
            }
        }
        EXPECT_LE(steepest, 16) << hue_names[t];
    }
}

TEST(SkinHueTables, KeepTheirFixedRows)
{
    const row17 negative[] = {
        {-1, -1, {0, 16, 76, 136, 196, 256, 312, 372, 432, 492, 552, 616, 680, 744, 812, 880, 948}},
        {16, 10, {564, 560, 560, 556, 552, 548, 548, 544, 544, 540, 544, 544, 548, 548, 552, 556, 560}},
        {16, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {16, 16, {952, 948, 948, 944, 940, 940, 940, 936, 936, 936, 936, 936, 940, 940, 944, 944, 948}},
    };
    const row17 positive[] = {
        {-1, -1, {68, 140, 212, 284, 356, 428, 500, 572, 644, 716, 784, 852, 916, 980, 1023, 1023, 1023}},
        {16, 10, {768, 772, 776, 780, 784, 792, 796, 800, 804, 804, 804, 800, 796, 792, 784, 780, 776}},
        {16, 0, {100, 104, 108, 108, 112, 112, 116, 116, 116, 116, 116, 116, 116, 112, 112, 108, 108}},
        {16, 16, {1023, 1023, 1023, 1023, 1023, 1023, 1023, 1023, 1023, 1023, 1023, 1023, 1023, 1023, 1023, 1023, 1023}},
    };
    for (int t = 0; t < 2; ++t)
        for (const auto& row : t == 0 ? negative : positive)
            for (int k = 0; k < edge; ++k)
                EXPECT_EQ(hue_tables[t][row_at(row, k)].g, lane_value(row.n[static_cast<std::size_t>(k)]))
                    << hue_names[t] << " row " << row.r << "," << row.g << " blue " << k;
    EXPECT_EQ(kl1::skin_hue_table_negative[lut17_index(16, 10, 6)].g, 0.535156f);
    EXPECT_EQ(kl1::skin_hue_table_positive[lut17_index(16, 10, 6)].g, 0.777344f);
}

} // namespace
