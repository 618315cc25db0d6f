// The lookup kernel for AVX-512: four pixels a register. Built with
// -mavx512f and without contraction, so no fused multiply-add.
#include <immintrin.h>

// GCC 12's AVX-512 intrinsics start from an "undefined" register, which its
// own warning takes for an uninitialised value.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "core/lut17_kernel_wide.h"

namespace kl1::lut17_kernels {

namespace {

struct avx512 {
    static constexpr int pixels = 4;
    using reg = __m512;
    using ints = __m512i;
    static reg load(const float* p) { return _mm512_loadu_ps(p); }
    static void store(float* p, reg v) { _mm512_storeu_ps(p, v); }
    static reg sixteen() { return _mm512_set1_ps(16.0f); }
    static reg mul(reg a, reg b) { return _mm512_mul_ps(a, b); }
    static reg sub(reg a, reg b) { return _mm512_sub_ps(a, b); }
    static reg add(reg a, reg b) { return _mm512_add_ps(a, b); }
    static ints truncate(reg v) { return _mm512_cvttps_epi32(v); }
    static reg to_float(ints k) { return _mm512_cvtepi32_ps(k); }
    static bool inside_grid(ints k)
    {
        return (_mm512_cmple_epu32_mask(k, _mm512_set1_epi32(16)) & 0xEEEE) == 0xEEEE;
    }
    static void store_indices(std::int32_t* out, ints k) { _mm512_storeu_si512(out, k); }
    static reg entries(const float* const (&p)[pixels])
    {
        __m512 v = _mm512_castps128_ps512(_mm_load_ps(p[0]));
        v = _mm512_insertf32x4(v, _mm_load_ps(p[1]), 1);
        v = _mm512_insertf32x4(v, _mm_load_ps(p[2]), 2);
        return _mm512_insertf32x4(v, _mm_load_ps(p[3]), 3);
    }
    static reg red(reg w) { return _mm512_permute_ps(w, 0x55); }
    static reg green(reg w) { return _mm512_permute_ps(w, 0xAA); }
    static reg blue(reg w) { return _mm512_permute_ps(w, 0xFF); }
    static reg with_alpha(reg v, reg px) { return _mm512_mask_blend_ps(0x1111, v, px); }
};

} // namespace

void run_avx512(const float* table, const float* in, float* out, std::size_t n)
{
    run_wide<avx512, run_avx2>(table, in, out, n);
}

} // namespace kl1::lut17_kernels
