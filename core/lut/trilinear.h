// The one trilinear interpolation of the colour path, shared by the per-pixel
// lookup and the resampling of tables. Each step is (high - low) * t + low as
// a separate multiply and add, lane-wise on all four lanes; the files that
// include this are compiled without floating-point contraction.
#pragma once

#include "core/framework/float4.h"

namespace kl1 {

inline float4 lerp(const float4& low, const float4& high, float t) { return (high - low) * t + low; }

// corner(i, j, k) is the point at the low (0) or high (1) index of red (i),
// green (j) and blue (k). Red first for the four green/blue pairs, then green
// for the two blue planes, then blue.
template <typename Corner>
inline float4 trilinear(const Corner& corner, float tr, float tg, float tb)
{
    const float4 c00 = lerp(corner(0, 0, 0), corner(1, 0, 0), tr);
    const float4 c10 = lerp(corner(0, 1, 0), corner(1, 1, 0), tr);
    const float4 c01 = lerp(corner(0, 0, 1), corner(1, 0, 1), tr);
    const float4 c11 = lerp(corner(0, 1, 1), corner(1, 1, 1), tr);
    const float4 c0 = lerp(c00, c10, tg);
    const float4 c1 = lerp(c01, c11, tg);
    return lerp(c0, c1, tb);
}

} // namespace kl1
