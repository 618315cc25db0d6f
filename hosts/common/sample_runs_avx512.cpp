// The sample runs for AVX-512: four pixels a register, what is left over
// through AVX2. Built with -mavx512f only and without contraction; every
// lane gets the bits of the four-lane conversions of pixel_samples.h.
#include <immintrin.h>

// GCC 12's AVX-512 intrinsics start from an "undefined" register, which its
// own warning takes for an uninitialised value.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "hosts/common/sample_runs_isa.h"

namespace kl1::sample_run_kernels::avx512 {

namespace {

__m512 saturate(__m512 v) { return _mm512_min_ps(_mm512_max_ps(v, _mm512_setzero_ps()), _mm512_set1_ps(1.0f)); }

// Halves away from zero: the fraction truncation leaves is exact.
__m512i round_half_away(__m512 v)
{
    const __m512i whole = _mm512_cvttps_epi32(v);
    const __m512 fraction = _mm512_sub_ps(v, _mm512_cvtepi32_ps(whole));
    const __mmask16 up = _mm512_cmp_ps_mask(fraction, _mm512_set1_ps(0.5f), _CMP_GE_OS);
    const __mmask16 down = _mm512_cmp_ps_mask(fraction, _mm512_set1_ps(-0.5f), _CMP_LE_OS);
    const __m512i one = _mm512_set1_epi32(1);
    const __m512i rounded_up = _mm512_mask_add_epi32(whole, up, whole, one);
    return _mm512_mask_sub_epi32(rounded_up, down, rounded_up, one);
}

constexpr int to_argb = _MM_SHUFFLE(2, 1, 0, 3);
constexpr _MM_PERM_ENUM to_rgba = static_cast<_MM_PERM_ENUM>(_MM_SHUFFLE(0, 3, 2, 1));

} // namespace

void read_rgba8(const std::uint8_t* in, float* out, std::size_t n)
{
    const __m512 scale = _mm512_set1_ps(255.0f);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m512i k = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * i)));
        _mm512_storeu_ps(out + 4 * i, _mm512_permute_ps(_mm512_div_ps(_mm512_cvtepi32_ps(k), scale), to_argb));
    }
    avx2::read_rgba8(in + 4 * i, out + 4 * i, n - i);
}

void read_rgba16(const std::uint8_t* in, float* out, std::size_t n)
{
    const __m512 scale = _mm512_set1_ps(65535.0f);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m512i k = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 8 * i)));
        _mm512_storeu_ps(out + 4 * i, _mm512_permute_ps(_mm512_div_ps(_mm512_cvtepi32_ps(k), scale), to_argb));
    }
    avx2::read_rgba16(in + 8 * i, out + 4 * i, n - i);
}

void write_rgba8(const float* in, std::uint8_t* out, std::size_t n)
{
    const __m512 scale = _mm512_set1_ps(255.0f);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m512i k = round_half_away(_mm512_mul_ps(saturate(_mm512_loadu_ps(in + 4 * i)), scale));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i), _mm512_cvtepi32_epi8(_mm512_shuffle_epi32(k, to_rgba)));
    }
    avx2::write_rgba8(in + 4 * i, out + 4 * i, n - i);
}

void write_rgba16(const float* in, std::uint8_t* out, std::size_t n)
{
    const __m512 scale = _mm512_set1_ps(65535.0f);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m512i k = round_half_away(_mm512_mul_ps(saturate(_mm512_loadu_ps(in + 4 * i)), scale));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8 * i),
                            _mm512_cvtepi32_epi16(_mm512_shuffle_epi32(k, to_rgba)));
    }
    avx2::write_rgba16(in + 4 * i, out + 8 * i, n - i);
}

void read_argb8(const std::uint8_t* in, float* out, std::size_t n)
{
    const __m512 scale = _mm512_set1_ps(1.0f / 255.0f);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m512i k = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * i)));
        _mm512_storeu_ps(out + 4 * i, _mm512_mul_ps(_mm512_cvtepi32_ps(k), scale));
    }
    avx2::read_argb8(in + 4 * i, out + 4 * i, n - i);
}

void read_argb16(const std::uint8_t* in, float* out, std::size_t n)
{
    const __m512 scale = _mm512_set1_ps(1.0f / 32767.0f);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m512i k = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 8 * i)));
        _mm512_storeu_ps(out + 4 * i,
                         _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_min_epi32(k, _mm512_set1_epi32(32768))), scale));
    }
    avx2::read_argb16(in + 8 * i, out + 4 * i, n - i);
}

// Truncated toward zero; the narrowing moves keep the low bits of each
// int32, as a scalar conversion to int32 and then to the sample's type does.
void write_argb8(const float* in, std::uint8_t* out, std::size_t n)
{
    const __m512 scale = _mm512_set1_ps(255.0f);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m512i k = _mm512_cvttps_epi32(_mm512_mul_ps(_mm512_loadu_ps(in + 4 * i), scale));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i), _mm512_cvtepi32_epi8(k));
    }
    avx2::write_argb8(in + 4 * i, out + 4 * i, n - i);
}

void write_argb16(const float* in, std::uint8_t* out, std::size_t n)
{
    const __m512 scale = _mm512_set1_ps(32767.0f);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m512i k = _mm512_cvttps_epi32(_mm512_mul_ps(_mm512_loadu_ps(in + 4 * i), scale));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8 * i), _mm512_cvtepi32_epi16(k));
    }
    avx2::write_argb16(in + 4 * i, out + 8 * i, n - i);
}

} // namespace kl1::sample_run_kernels::avx512
