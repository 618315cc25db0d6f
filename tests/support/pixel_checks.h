// Reading and comparing float4 pixels of a kl1::image in tests.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/framework/float4.h"
#include "core/framework/image.h"

namespace test_support {

// Pixel (x, y) of a float4 image, y counted from the picture's top.
inline kl1::float4 pixel(const kl1::image& im, std::int64_t x, std::int64_t y_from_top)
{
    kl1::float4 p;
    const std::int64_t row = im.bottom_up ? im.height - 1 - y_from_top : y_from_top;
    std::memcpy(&p, im.row(row) + x * 16, sizeof p);
    return p;
}

// All four lanes with the same bits (a NaN equals the same NaN).
inline bool same_bits(const kl1::float4& x, const kl1::float4& y)
{
    const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    return bits(x.a) == bits(y.a) && bits(x.r) == bits(y.r) && bits(x.g) == bits(y.g) && bits(x.b) == bits(y.b);
}

inline void expect_pixel(const kl1::float4& got, const kl1::float4& want, const std::string& what)
{
    EXPECT_NEAR(got.a, want.a, 1e-6) << what;
    EXPECT_NEAR(got.r, want.r, 1e-6) << what;
    EXPECT_NEAR(got.g, want.g, 1e-6) << what;
    EXPECT_NEAR(got.b, want.b, 1e-6) << what;
}

} // namespace test_support
