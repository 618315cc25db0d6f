// The nearest grid colour through which preview colours are mapped back
// from the display: with an identity transform it rounds to the 15/255 grid.
#include <gtest/gtest.h>

#include <vector>

#include "hosts/common/display_grid.h"

namespace {

std::vector<kl1::float4> identity_table()
{
    std::vector<kl1::float4> t;
    for (int r = 0; r < 18; ++r)
        for (int g = 0; g < 18; ++g)
            for (int b = 0; b < 18; ++b)
                t.push_back({1.0f, kl1::display_grid_value(r), kl1::display_grid_value(g), kl1::display_grid_value(b)});
    return t;
}

TEST(DisplayGrid, AnIdentityTransformRoundsEachChannelToTheGridTiesDown)
{
    const auto table = identity_table();
    struct case_t {
        float in, out;
    };
    // 7.5/255 lies halfway between 0 and 15/255: the lower one wins.
    for (const case_t c : {case_t{0.0f, 0.0f}, case_t{1.0f, 1.0f}, case_t{7.4f / 255, 0.0f}, case_t{7.6f / 255, 15.0f / 255},
                           case_t{7.5f / 255, 0.0f}, case_t{128.0f / 255, 135.0f / 255}, case_t{2.0f, 1.0f}}) {
        float colour[4] = {0.25f, c.in, c.in, c.in};
        kl1::nearest_grid_color(table.data(), colour);
        EXPECT_FLOAT_EQ(colour[0], 0.25f);
        EXPECT_FLOAT_EQ(colour[1], c.out) << c.in * 255;
        EXPECT_FLOAT_EQ(colour[2], c.out) << c.in * 255;
        EXPECT_FLOAT_EQ(colour[3], c.out) << c.in * 255;
    }
}

TEST(DisplayGrid, TheWinnerIsTheGridColourNotItsDisplayedValue)
{
    auto table = identity_table();
    // The view shows grid colour (3, 4, 5) as pure mid grey.
    table[(3 * 18 + 4) * 18 + 5] = {1.0f, 0.5f, 0.5f, 0.5f};
    float colour[4] = {1.0f, 0.5f, 0.5f, 0.5f};
    kl1::nearest_grid_color(table.data(), colour);
    EXPECT_FLOAT_EQ(colour[1], 45.0f / 255);
    EXPECT_FLOAT_EQ(colour[2], 60.0f / 255);
    EXPECT_FLOAT_EQ(colour[3], 75.0f / 255);
}

} // namespace
