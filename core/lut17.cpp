// Compiled without floating-point contraction (see cmake/velora.cmake): every
// interpolation is a separate multiply and add, so results match to the bit.
#include "core/lut17.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace kl1 {

namespace {

// k/16 as the 16-bit scale gives it: k x 4095.9375 (built by repeated exact
// additions), limited to [0, 65535], times 65537 / 2^32.
float grid_value(int k)
{
    float v = 0.0f;
    for (int i = 0; i < k; ++i)
        v += 4095.9375f;
    v = std::min(std::max(v, 0.0f), 65535.0f);
    return v * (65537.0f / 4294967296.0f);
}

// Truncation toward zero as the processor does it: NaN and values outside
// the int32 range give the most negative integer (and so a failed bounds
// check) instead of undefined behaviour.
inline int truncate_to_int(float x)
{
    if (!(x > -2147483648.0f && x < 2147483648.0f))
        return INT32_MIN;
    return static_cast<int>(x);
}

inline float4 lerp(const float4& low, const float4& high, float t) { return (high - low) * t + low; }

} // namespace

void lut17_set_identity(lut17& table)
{
    float c[17];
    for (int k = 0; k < 17; ++k)
        c[k] = grid_value(k);
    for (int r = 0; r < 17; ++r)
        for (int g = 0; g < 17; ++g)
            for (int b = 0; b < 17; ++b)
                table.at(static_cast<std::size_t>(lut17_index(r, g, b))) = {1.0f, c[r], c[g], c[b]};
}

lut17 lut17_identity()
{
    lut17 table(lut17_size);
    lut17_set_identity(table);
    return table;
}

lut17 lut17_from_table(const float4 table[lut17_size]) { return lut17(table, table + lut17_size); }

float4 lut17_lookup(const lut17& table, const float4& in)
{
    const float pr = in.r * 16.0f;
    const float pg = in.g * 16.0f;
    const float pb = in.b * 16.0f;
    const int r0 = truncate_to_int(pr);
    const int g0 = truncate_to_int(pg);
    const int b0 = truncate_to_int(pb);
    const int r1 = std::min(r0 + 1, 16);
    const int g1 = std::min(g0 + 1, 16);
    const int b1 = std::min(b0 + 1, 16);
    const float tr = pr - static_cast<float>(r0);
    const float tg = pg - static_cast<float>(g0);
    const float tb = pb - static_cast<float>(b0);
    auto at = [&](int r, int g, int b) -> const float4& {
        const std::int64_t i = static_cast<std::int64_t>(r) * 289 + static_cast<std::int64_t>(g) * 17 + b;
        if (i < 0)
            throw std::out_of_range("lut17 lookup outside the table");
        return table.at(static_cast<std::size_t>(i));
    };
    const float4 c00 = lerp(at(r0, g0, b0), at(r1, g0, b0), tr);
    const float4 c10 = lerp(at(r0, g1, b0), at(r1, g1, b0), tr);
    const float4 c01 = lerp(at(r0, g0, b1), at(r1, g0, b1), tr);
    const float4 c11 = lerp(at(r0, g1, b1), at(r1, g1, b1), tr);
    const float4 c0 = lerp(c00, c10, tg);
    const float4 c1 = lerp(c01, c11, tg);
    const float4 c = lerp(c0, c1, tb);
    return {in.a, c.r, c.g, c.b};
}

} // namespace kl1
