// The render's inline lookup against the component's plain one: bit for bit
// on every input the render hands it, and the plain lookup's own answer
// (an exception) for NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>

#include "hosts/ofx/ofx_pixel_kernel.h"

namespace {

bool same_bits(const kl1::float4& a, const kl1::float4& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(OfxPixelKernel, GivesTheComponentsLookupBitForBit)
{
    std::mt19937 random(20270101);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f), wide(-0.5f, 1.5f);
    kl1::lut17 table = kl1::lut17_identity();
    for (auto& p : table)
        p = {wide(random), wide(random), wide(random), wide(random)};
    const kl1::openfx::lut17_kernel kernel(table);

    std::vector<float> edges = {0.0f, 1.0f, 0.5f, std::nextafter(1.0f, 0.0f), std::nextafter(0.0f, 1.0f), 1.0f / 16,
                                15.0f / 16, std::nextafter(15.0f / 16, 1.0f), 1.0f / 3};
    for (int k = 0; k <= 16; ++k)
        edges.push_back(k / 16.0f);
    std::vector<kl1::float4> inputs;
    for (float r : edges)
        for (float g : edges)
            for (float b : edges)
                inputs.push_back({unit(random), r, g, b});
    for (int i = 0; i < 200000; ++i)
        inputs.push_back({unit(random), unit(random), unit(random), unit(random)});

    for (const auto& in : inputs) {
        kl1::float4 fast;
        kernel(in, fast);
        const kl1::float4 plain = kl1::lut17_lookup(table, in);
        ASSERT_TRUE(same_bits(fast, plain)) << in.r << " " << in.g << " " << in.b;
    }
}

TEST(OfxPixelKernel, NanKeepsThePlainLookupsAnswer)
{
    const kl1::lut17 table = kl1::lut17_identity();
    const kl1::openfx::lut17_kernel kernel(table);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    kl1::float4 out;
    EXPECT_THROW(kernel({1.0f, nan, 0.5f, 0.5f}, out), std::out_of_range);
    EXPECT_THROW(kernel({1.0f, 0.5f, 0.5f, nan}, out), std::out_of_range);
    kernel({nan, 0.25f, 0.5f, 0.75f}, out);
    EXPECT_TRUE(std::isnan(out.a)) << "alpha passes through";
    EXPECT_EQ(out.r, 0.25f);
}

} // namespace
