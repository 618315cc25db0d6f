// The loop of the wide kernels, included only by their own source files:
// each instantiates it with its register type (declared in its anonymous
// namespace, so no instantiation is shared between instruction sets). A
// register holds `pixels` pixels, one per 128-bit group, so every lane runs
// the steps of lut17_lookup in their order; corners are loaded as whole
// entries (gathers were slower).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/lut/lut17_kernels.h"

namespace kl1::lut17_kernels {

// V provides: pixels; reg and ints; load, store, sixteen, mul, sub, add,
// truncate, to_float, inside_grid (red, green and blue indices of every
// pixel within 0..16), store_indices, entries (one table entry per pixel),
// red, green, blue (a lane broadcast within each pixel), with_alpha (the
// input's alpha in lane 0 of each pixel). Tail runs what is left over.
template <typename V, void (*Tail)(const float*, const float*, float*, std::size_t)>
void run_wide(const float* table, const float* in, float* out, std::size_t n)
{
    constexpr int count = V::pixels;
    auto lerp = [](typename V::reg low, typename V::reg high, typename V::reg t) {
        return V::add(V::mul(V::sub(high, low), t), low);
    };
    std::size_t i = 0;
    for (; i + count <= n; i += count) {
        const float* src = in + 4 * i;
        float* dst = out + 4 * i;
        const typename V::reg px = V::load(src);
        const typename V::reg pos = V::mul(px, V::sixteen());
        const typename V::ints k = V::truncate(pos);
        if (!V::inside_grid(k)) {
            for (int j = 0; j < count; ++j)
                lookup_checked(table, src + 4 * j, dst + 4 * j);
            continue;
        }
        const typename V::reg w = V::sub(pos, V::to_float(k));
        std::int32_t idx[4 * count];
        V::store_indices(idx, k);
        // Each pixel's corner (r0, g0, b0) and the steps, in floats, to the
        // upper index of each axis (none at index 16).
        const float* base[count];
        std::ptrdiff_t sr[count], sg[count], sb[count];
        for (int j = 0; j < count; ++j) {
            const std::int32_t* q = idx + 4 * j;
            base[j] = table + 4 * (std::ptrdiff_t{q[1]} * 289 + q[2] * 17 + q[3]);
            sr[j] = q[1] < 16 ? 4 * 289 : 0;
            sg[j] = q[2] < 16 ? 4 * 17 : 0;
            sb[j] = q[3] < 16 ? 4 : 0;
        }
        auto at = [&](bool r, bool g, bool b) {
            const float* p[count];
            for (int j = 0; j < count; ++j)
                p[j] = base[j] + (r ? sr[j] : 0) + (g ? sg[j] : 0) + (b ? sb[j] : 0);
            return V::entries(p);
        };
        const typename V::reg tr = V::red(w), tg = V::green(w), tb = V::blue(w);
        const typename V::reg c00 = lerp(at(false, false, false), at(true, false, false), tr);
        const typename V::reg c10 = lerp(at(false, true, false), at(true, true, false), tr);
        const typename V::reg c01 = lerp(at(false, false, true), at(true, false, true), tr);
        const typename V::reg c11 = lerp(at(false, true, true), at(true, true, true), tr);
        const typename V::reg c0 = lerp(c00, c10, tg);
        const typename V::reg c1 = lerp(c01, c11, tg);
        V::store(dst, V::with_alpha(lerp(c0, c1, tb), px));
    }
    if (i < n)
        Tail(table, in + 4 * i, out + 4 * i, n - i);
}

} // namespace kl1::lut17_kernels
