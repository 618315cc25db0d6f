// The pass's lookups: the LUT mixer's published table, shared rather than
// copied and kept for the whole pass while a rebuild publishes another;
// any other component asked pixel by pixel at each pixel's position.
#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <utility>
#include <vector>

#include "core/component/velora_fixture.h"
#include "hosts/common/pass_lookup.h"
#include "support/fake_component.h"
#include "support/pixel_checks.h"

namespace {

using kl1::float4;
using test_support::same_bits;


std::vector<float4> random_pixels(std::size_t n)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<float4> v(n);
    for (auto& p : v)
        p = {unit(rng), unit(rng), unit(rng), unit(rng)};
    return v;
}

TEST(PassLookup, UsesTheMixersPublishedTableUncopiedForTheWholePass)
{
    velora_test::attached<kl1::velora> c;
    kl1::state_bytes blob = c.component->get_state();
    velora_test::put_slot(blob, 0, velora_test::shifted_lut({0.0f, 0.1f, -0.05f, 0.2f}), "shift.cube");
    ASSERT_TRUE(c.component->set_state(blob, false));
    c.component->mix_luts();
    const std::shared_ptr<const kl1::lut17> published = c.component->render_table();
    EXPECT_EQ(kl1::published_render_table(*c.component), published);

    const kl1::pass_lookup pass(*c.component);
    ASSERT_TRUE(pass.has_table());
    const std::vector<float4> in = random_pixels(1001);
    std::vector<float4> out(in.size());
    pass(0, 0, in.data(), out.data(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        float4 by_component;
        c.component->process_pixel(0, 0, &in[i], &by_component);
        ASSERT_TRUE(same_bits(out[i], kl1::lut17_lookup(*published, in[i]))) << i;
        ASSERT_TRUE(same_bits(out[i], by_component)) << i;
        float4 one;
        pass(static_cast<std::int64_t>(i), 0, in[i], one);
        ASSERT_TRUE(same_bits(one, out[i])) << i;
    }

    // A rebuild during the pass publishes a new table; the pass keeps its own.
    c.param_as<kl1::cparameter_continuous_v1>("LUT 1 Intensity")->set(40.0f, false);
    c.component->mix_luts();
    ASSERT_NE(c.component->render_table(), published);
    std::vector<float4> again(in.size());
    pass(0, 0, in.data(), again.data(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i)
        ASSERT_TRUE(same_bits(again[i], out[i])) << i;
    const kl1::pass_lookup next(*c.component);
    next(0, 0, in.data(), again.data(), in.size());
    EXPECT_FALSE(same_bits(again[0], out[0]));
}

// process_pixel records where it was asked and gives back red and green swapped.
struct positions_component : velora_test::fake_component {
    std::vector<std::pair<int, int>> asked;
    void process_pixel(int x, int y, const float4* in, float4* out) override
    {
        asked.emplace_back(x, y);
        const float4 p = *in;
        *out = {p.a, p.g, p.r, p.b};
    }
};

TEST(PassLookup, AnotherComponentIsAskedPixelByPixelAtEachPosition)
{
    positions_component component;
    EXPECT_EQ(kl1::published_render_table(component), nullptr);
    const kl1::pass_lookup pass(component);
    EXPECT_FALSE(pass.has_table());
    std::vector<float4> row = random_pixels(3);
    const std::vector<float4> in = row;
    pass(-5, 9, row.data(), row.data(), row.size());   // in place
    float4 one;
    pass(4, -2, in[0], one);
    EXPECT_EQ(component.asked, (std::vector<std::pair<int, int>>{{-5, 9}, {-4, 9}, {-3, 9}, {4, -2}}));
    for (std::size_t i = 0; i < in.size(); ++i)
        EXPECT_TRUE(same_bits(row[i], {in[i].a, in[i].g, in[i].r, in[i].b}));
    EXPECT_TRUE(same_bits(one, row[0]));
}

} // namespace
