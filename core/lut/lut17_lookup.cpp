// The per-pixel trilinear lookup, kept apart from the table so that a faster
// kernel can be tested bit for bit against the plain arithmetic. Compiled
// without floating-point contraction (core/CMakeLists.txt): every step is a
// multiply followed by an add, whatever instructions the processor offers.
// The SSE2 kernel of lut17_pass is this lookup, pixel after pixel.
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "core/lut/lut17.h"
#include "core/lut/lut17_kernels.h"
#include "core/lut/trilinear.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kl1 {

namespace {

// Truncation toward zero as the processor does it: NaN and values outside
// the int32 range give the most negative integer, and so a failed bounds
// check, instead of undefined behaviour.
inline int truncate_to_int(float x)
{
#if defined(__SSE2__)
    return _mm_cvttss_si32(_mm_set_ss(x));
#else
    if (!(x > -2147483648.0f && x < 2147483648.0f))
        return INT32_MIN;
    return static_cast<int>(x);
#endif
}

[[noreturn]] void outside_the_table()
{
    throw std::out_of_range("lut17_lookup: corner outside the table");
}

struct cell {
    std::ptrdiff_t base;                     // index of the corner (r0, g0, b0)
    std::ptrdiff_t step_r, step_g, step_b;   // from there to the upper index of each axis
    float tr, tg, tb;
};

// Lower and upper indices and weights of the cell around the input, with
// every corner checked against the table's size before anything is read.
inline cell find_cell(std::size_t size, const float4& in)
{
    const float pr = in.r * 16.0f;
    const float pg = in.g * 16.0f;
    const float pb = in.b * 16.0f;
    const int r0 = truncate_to_int(pr);
    const int g0 = truncate_to_int(pg);
    const int b0 = truncate_to_int(pb);
    const float tr = pr - static_cast<float>(r0);
    const float tg = pg - static_cast<float>(g0);
    const float tb = pb - static_cast<float>(b0);
    const auto u16 = [](int k) { return static_cast<unsigned>(k) <= 16u; };
    if (u16(r0) && u16(g0) && u16(b0) && size >= static_cast<std::size_t>(lut17_size)) {
        // Inside the grid: all eight corners lie within 0..4912.
        return {r0 * 289 + g0 * 17 + b0, r0 < 16 ? 289 : 0, g0 < 16 ? 17 : 0, b0 < 16 ? 1 : 0, tr, tg, tb};
    }
    // Anywhere else: the upper index is still min(lower + 1, 16), which may
    // lie below the lower one, and the corners' flat indices, from the
    // lowest to the highest, must lie inside the table.
    const std::int64_t r1 = r0 < 16 ? r0 + 1 : 16, g1 = g0 < 16 ? g0 + 1 : 16, b1 = b0 < 16 ? b0 + 1 : 16;
    const std::int64_t lo = std::min<std::int64_t>(r0, r1) * 289 + std::min<std::int64_t>(g0, g1) * 17 +
                            std::min<std::int64_t>(b0, b1);
    const std::int64_t hi = std::max<std::int64_t>(r0, r1) * 289 + std::max<std::int64_t>(g0, g1) * 17 +
                            std::max<std::int64_t>(b0, b1);
    if (lo < 0 || hi >= static_cast<std::int64_t>(size))
        outside_the_table();
    const std::int64_t base = std::int64_t{r0} * 289 + std::int64_t{g0} * 17 + b0;
    return {static_cast<std::ptrdiff_t>(base), static_cast<std::ptrdiff_t>((r1 - r0) * 289),
            static_cast<std::ptrdiff_t>((g1 - g0) * 17), static_cast<std::ptrdiff_t>(b1 - b0), tr, tg, tb};
}

inline float4 interpolate(const float4* table, const cell& c, const float4& in)
{
    const float4* const p = table + c.base;
#if defined(__SSE2__)
    // The same steps on whole float4 values, one instruction for four lanes.
    auto at = [&](std::ptrdiff_t offset) { return _mm_load_ps(&p[offset].a); };
    auto lerp = [](__m128 low, __m128 high, __m128 t) { return _mm_add_ps(_mm_mul_ps(_mm_sub_ps(high, low), t), low); };
    const __m128 tr = _mm_set1_ps(c.tr), tg = _mm_set1_ps(c.tg), tb = _mm_set1_ps(c.tb);
    const std::ptrdiff_t r = c.step_r, g = c.step_g, b = c.step_b;
    const __m128 c00 = lerp(at(0), at(r), tr);
    const __m128 c10 = lerp(at(g), at(r + g), tr);
    const __m128 c01 = lerp(at(b), at(r + b), tr);
    const __m128 c11 = lerp(at(g + b), at(r + g + b), tr);
    const __m128 c0 = lerp(c00, c10, tg);
    const __m128 c1 = lerp(c01, c11, tg);
    // Lane 0 of the result is the input's alpha, bit for bit.
    float4 out;
    _mm_store_ps(&out.a, _mm_move_ss(lerp(c0, c1, tb), _mm_loadu_ps(&in.a)));
    return out;
#else
    auto corner = [&](int i, int j, int k) -> const float4& {
        return p[(i ? c.step_r : 0) + (j ? c.step_g : 0) + (k ? c.step_b : 0)];
    };
    const float4 v = trilinear(corner, c.tr, c.tg, c.tb);
    return {in.a, v.r, v.g, v.b};
#endif
}

inline float4 lookup_in(const float4* table, std::size_t size, const float4& in)
{
    return interpolate(table, find_cell(size, in), in);
}

} // namespace

float4 lut17_lookup(const lut17& table, const float4& in) { return lookup_in(table.data(), table.size(), in); }

namespace lut17_kernels {

// The kernels' float views of the table and the pixels are float4 arrays.
static_assert(sizeof(float4) == 4 * sizeof(float) && alignof(float4) == 16);

void lookup_checked(const float* table, const float* in, float* out)
{
    float4 pixel;
    std::memcpy(static_cast<void*>(&pixel), in, sizeof pixel);
    const float4 result = lookup_in(reinterpret_cast<const float4*>(table), lut17_size, pixel);
    std::memcpy(out, &result, sizeof result);
}

void run_sse2(const float* table, const float* in, float* out, std::size_t n)
{
    const auto* t = reinterpret_cast<const float4*>(table);
    for (std::size_t i = 0; i < n; ++i) {
        float4 pixel;
        std::memcpy(static_cast<void*>(&pixel), in + 4 * i, sizeof pixel);
        const float4 result = lookup_in(t, lut17_size, pixel);
        std::memcpy(out + 4 * i, &result, sizeof result);
    }
}

} // namespace lut17_kernels

} // namespace kl1
