// The per-pixel lookup of a render pass, four lanes at once: the component's
// trilinear lookup in its 17-point render table, step for step the same
// arithmetic (each interpolation a separate subtract, multiply and add), so
// every result is bit-identical to the component's own process_pixel. The
// render uses it when the component hands out its render table; every other
// component gets one process_pixel call per pixel.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "core/float4.h"
#include "core/lut17.h"

namespace kl1::openfx {

class lut17_kernel {
public:
    explicit lut17_kernel(const lut17& table) : table_(table), points_(table.data()) {}

    void operator()(const float4& in, float4& out) const
    {
        const float pr = in.r * 16.0f;
        const float pg = in.g * 16.0f;
        const float pb = in.b * 16.0f;
        // Inside the table only: NaN and anything outside the grid take the
        // plain lookup, which keeps its exact behaviour there.
        if (!(pr >= 0.0f && pr <= 16.0f && pg >= 0.0f && pg <= 16.0f && pb >= 0.0f && pb <= 16.0f)) {
            out = lut17_lookup(table_, in);
            return;
        }
        const int r0 = static_cast<int>(pr), g0 = static_cast<int>(pg), b0 = static_cast<int>(pb);
        const int r1 = r0 < 16 ? r0 + 1 : 16, g1 = g0 < 16 ? g0 + 1 : 16, b1 = b0 < 16 ? b0 + 1 : 16;
        const __m128 tr = _mm_set1_ps(pr - static_cast<float>(r0));
        const __m128 tg = _mm_set1_ps(pg - static_cast<float>(g0));
        const __m128 tb = _mm_set1_ps(pb - static_cast<float>(b0));
        const int R0 = r0 * 289, R1 = r1 * 289, G0 = g0 * 17, G1 = g1 * 17;
        const __m128 c00 = lerp(at(R0 + G0 + b0), at(R1 + G0 + b0), tr);
        const __m128 c10 = lerp(at(R0 + G1 + b0), at(R1 + G1 + b0), tr);
        const __m128 c01 = lerp(at(R0 + G0 + b1), at(R1 + G0 + b1), tr);
        const __m128 c11 = lerp(at(R0 + G1 + b1), at(R1 + G1 + b1), tr);
        const __m128 c0 = lerp(c00, c10, tg);
        const __m128 c1 = lerp(c01, c11, tg);
        alignas(16) float c[4];
        _mm_store_ps(c, lerp(c0, c1, tb));
        out.a = in.a;
        out.r = c[1];
        out.g = c[2];
        out.b = c[3];
    }

private:
    __m128 at(int i) const { return _mm_loadu_ps(&points_[i].a); }
    static __m128 lerp(__m128 low, __m128 high, __m128 t)
    {
        return _mm_add_ps(_mm_mul_ps(_mm_sub_ps(high, low), t), low);
    }

    const lut17& table_;
    const float4* points_;
};

} // namespace kl1::openfx
