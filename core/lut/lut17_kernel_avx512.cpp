// The lookup kernel for AVX-512: four pixels a register. Built with
// -mavx512f and without contraction, so no fused multiply-add.
#include <immintrin.h>

// GCC 12's AVX-512 intrinsics start from an "undefined" register, which its
// own warning takes for an uninitialised value.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <cstdint>

#include "core/lut/lut17_kernel_wide.h"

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
    // Stored a 128-bit group at a time: a 512-bit store read back as
    // single ints stalls the loads that follow.
    static void store_indices(std::int32_t* out, ints k)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm512_castsi512_si128(k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm512_extracti32x4_epi32(k, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm512_extracti32x4_epi32(k, 2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12), _mm512_extracti32x4_epi32(k, 3));
    }
    static reg entries(const float* const (&p)[pixels])
    {
        // Two 256-bit halves joined: inserting into a 512-bit register
        // one entry at a time is much slower.
        const __m256 low = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_load_ps(p[0])), _mm_load_ps(p[1]), 1);
        const __m256 high = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_load_ps(p[2])), _mm_load_ps(p[3]), 1);
        return _mm512_castpd_ps(
            _mm512_insertf64x4(_mm512_castpd256_pd512(_mm256_castps_pd(low)), _mm256_castps_pd(high), 1));
    }
    static reg red(reg w) { return _mm512_permute_ps(w, 0x55); }
    static reg green(reg w) { return _mm512_permute_ps(w, 0xAA); }
    static reg blue(reg w) { return _mm512_permute_ps(w, 0xFF); }
    static reg with_alpha(reg v, reg px) { return _mm512_mask_blend_ps(0x1111, v, px); }
};

} // namespace

void run_avx512(const float* table, const float* in, float* out, std::size_t n)
{
    // Whole-register loads of the pixels that straddle no cache line: the
    // few pixels before the first 64-byte boundary go through AVX2.
    // (No std::min here: nothing inline from elsewhere is compiled in this file.)
    std::size_t lead = (64 - reinterpret_cast<std::uintptr_t>(in) % 64) % 64 / 16;
    if (lead > n)
        lead = n;
    if (lead > 0)
        run_avx2(table, in, out, lead);
    run_wide<avx512, run_avx2>(table, in + 4 * lead, out + 4 * lead, n - lead);
}

} // namespace kl1::lut17_kernels
