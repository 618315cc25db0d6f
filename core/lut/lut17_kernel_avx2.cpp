// The lookup kernel for AVX2: two pixels a register. Built with -mavx2 only
// and without contraction, so no fused multiply-add.
#include <immintrin.h>

#include "core/lut/lut17_kernel_wide.h"

namespace kl1::lut17_kernels {

namespace {

struct avx2 {
    static constexpr int pixels = 2;
    using reg = __m256;
    using ints = __m256i;
    static reg load(const float* p) { return _mm256_loadu_ps(p); }
    static void store(float* p, reg v) { _mm256_storeu_ps(p, v); }
    static reg sixteen() { return _mm256_set1_ps(16.0f); }
    static reg mul(reg a, reg b) { return _mm256_mul_ps(a, b); }
    static reg sub(reg a, reg b) { return _mm256_sub_ps(a, b); }
    static reg add(reg a, reg b) { return _mm256_add_ps(a, b); }
    static ints truncate(reg v) { return _mm256_cvttps_epi32(v); }
    static reg to_float(ints k) { return _mm256_cvtepi32_ps(k); }
    static bool inside_grid(ints k)
    {
        // NaN and overflow give the most negative integer, which is not.
        const __m256i inside = _mm256_cmpeq_epi32(_mm256_min_epu32(k, _mm256_set1_epi32(16)), k);
        return (_mm256_movemask_ps(_mm256_castsi256_ps(inside)) & 0xEE) == 0xEE;
    }
    static void store_indices(std::int32_t* out, ints k) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), k); }
    static reg entries(const float* const (&p)[pixels])
    {
        return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_load_ps(p[0])), _mm_load_ps(p[1]), 1);
    }
    static reg red(reg w) { return _mm256_permute_ps(w, 0x55); }
    static reg green(reg w) { return _mm256_permute_ps(w, 0xAA); }
    static reg blue(reg w) { return _mm256_permute_ps(w, 0xFF); }
    static reg with_alpha(reg v, reg px) { return _mm256_blend_ps(v, px, 0x11); }
};

} // namespace

void run_avx2(const float* table, const float* in, float* out, std::size_t n)
{
    run_wide<avx2, run_sse2>(table, in, out, n);
}

} // namespace kl1::lut17_kernels
