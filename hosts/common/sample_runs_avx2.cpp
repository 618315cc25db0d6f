// The sample runs for AVX2: two pixels a register. Built with -mavx2 only
// and without contraction; every lane gets the bits of the four-lane
// conversions of pixel_samples.h.
#include <immintrin.h>

#include "hosts/common/sample_runs_isa.h"

namespace kl1::sample_run_kernels::avx2 {

namespace {

// Into [0, 1], NaN to 0 (max gives its second operand for a NaN).
__m256 saturate(__m256 v) { return _mm256_min_ps(_mm256_max_ps(v, _mm256_setzero_ps()), _mm256_set1_ps(1.0f)); }
__m128 saturate(__m128 v) { return _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(1.0f)); }

// Halves away from zero: the fraction truncation leaves is exact.
__m256i round_half_away(__m256 v)
{
    const __m256i whole = _mm256_cvttps_epi32(v);
    const __m256 fraction = _mm256_sub_ps(v, _mm256_cvtepi32_ps(whole));
    const __m256i up = _mm256_castps_si256(_mm256_cmp_ps(fraction, _mm256_set1_ps(0.5f), _CMP_GE_OS));
    const __m256i down = _mm256_castps_si256(_mm256_cmp_ps(fraction, _mm256_set1_ps(-0.5f), _CMP_LE_OS));
    return _mm256_add_epi32(_mm256_sub_epi32(whole, up), down);
}
__m128i round_half_away(__m128 v)
{
    const __m128i whole = _mm_cvttps_epi32(v);
    const __m128 fraction = _mm_sub_ps(v, _mm_cvtepi32_ps(whole));
    const __m128i up = _mm_castps_si128(_mm_cmp_ps(fraction, _mm_set1_ps(0.5f), _CMP_GE_OS));
    const __m128i down = _mm_castps_si128(_mm_cmp_ps(fraction, _mm_set1_ps(-0.5f), _CMP_LE_OS));
    return _mm_add_epi32(_mm_sub_epi32(whole, up), down);
}

// Host red, green, blue, alpha against alpha first, within each pixel.
constexpr int to_argb = _MM_SHUFFLE(2, 1, 0, 3);
constexpr int to_rgba = _MM_SHUFFLE(0, 3, 2, 1);

// Eight (or four) int32 lanes to unsigned words and bytes; the lanes must
// hold 0..65535 (words) or 0..255 (bytes).
__m128i words_of(__m256i k) { return _mm_packus_epi32(_mm256_castsi256_si128(k), _mm256_extracti128_si256(k, 1)); }
__m128i bytes_of(__m256i k)
{
    const __m128i w = words_of(k);
    return _mm_packus_epi16(w, w);
}
__m128i words_of(__m128i k) { return _mm_packus_epi32(k, k); }
__m128i bytes_of(__m128i k) { return _mm_packus_epi16(words_of(k), words_of(k)); }

// One pixel's samples widened to int32 lanes.
__m128i widen_bytes(const std::uint8_t* p) { return _mm_cvtepu8_epi32(_mm_loadu_si32(p)); }
__m128i widen_words(const std::uint8_t* p) { return _mm_cvtepu16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))); }

} // namespace

void read_rgba8(const std::uint8_t* in, float* out, std::size_t n)
{
    const __m256 scale = _mm256_set1_ps(255.0f);
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        const __m256i k = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + 4 * i)));
        _mm256_storeu_ps(out + 4 * i, _mm256_permute_ps(_mm256_div_ps(_mm256_cvtepi32_ps(k), scale), to_argb));
    }
    if (i < n)
        _mm_storeu_ps(out + 4 * i,
                      _mm_permute_ps(_mm_div_ps(_mm_cvtepi32_ps(widen_bytes(in + 4 * i)), _mm_set1_ps(255.0f)), to_argb));
}

void read_rgba16(const std::uint8_t* in, float* out, std::size_t n)
{
    const __m256 scale = _mm256_set1_ps(65535.0f);
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        const __m256i k = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8 * i)));
        _mm256_storeu_ps(out + 4 * i, _mm256_permute_ps(_mm256_div_ps(_mm256_cvtepi32_ps(k), scale), to_argb));
    }
    if (i < n)
        _mm_storeu_ps(out + 4 * i,
                      _mm_permute_ps(_mm_div_ps(_mm_cvtepi32_ps(widen_words(in + 8 * i)), _mm_set1_ps(65535.0f)),
                                     to_argb));
}

void write_rgba8(const float* in, std::uint8_t* out, std::size_t n)
{
    const __m256 scale = _mm256_set1_ps(255.0f);
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        const __m256i k = round_half_away(_mm256_mul_ps(saturate(_mm256_loadu_ps(in + 4 * i)), scale));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * i), bytes_of(_mm256_shuffle_epi32(k, to_rgba)));
    }
    if (i < n) {
        const __m128i k = round_half_away(_mm_mul_ps(saturate(_mm_loadu_ps(in + 4 * i)), _mm_set1_ps(255.0f)));
        _mm_storeu_si32(out + 4 * i, bytes_of(_mm_shuffle_epi32(k, to_rgba)));
    }
}

void write_rgba16(const float* in, std::uint8_t* out, std::size_t n)
{
    const __m256 scale = _mm256_set1_ps(65535.0f);
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        const __m256i k = round_half_away(_mm256_mul_ps(saturate(_mm256_loadu_ps(in + 4 * i)), scale));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8 * i), words_of(_mm256_shuffle_epi32(k, to_rgba)));
    }
    if (i < n) {
        const __m128i k = round_half_away(_mm_mul_ps(saturate(_mm_loadu_ps(in + 4 * i)), _mm_set1_ps(65535.0f)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 8 * i), words_of(_mm_shuffle_epi32(k, to_rgba)));
    }
}

void read_argb8(const std::uint8_t* in, float* out, std::size_t n)
{
    const float scale = 1.0f / 255.0f;
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        const __m256i k = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + 4 * i)));
        _mm256_storeu_ps(out + 4 * i, _mm256_mul_ps(_mm256_cvtepi32_ps(k), _mm256_set1_ps(scale)));
    }
    if (i < n)
        _mm_storeu_ps(out + 4 * i, _mm_mul_ps(_mm_cvtepi32_ps(widen_bytes(in + 4 * i)), _mm_set1_ps(scale)));
}

void read_argb16(const std::uint8_t* in, float* out, std::size_t n)
{
    const float scale = 1.0f / 32767.0f;
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        const __m256i k = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8 * i)));
        _mm256_storeu_ps(out + 4 * i,
                         _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_min_epi32(k, _mm256_set1_epi32(32768))),
                                       _mm256_set1_ps(scale)));
    }
    if (i < n)
        _mm_storeu_ps(out + 4 * i, _mm_mul_ps(_mm_cvtepi32_ps(_mm_min_epi32(widen_words(in + 8 * i), _mm_set1_epi32(32768))),
                                              _mm_set1_ps(scale)));
}

// Truncated toward zero; the sample keeps the low bits of the int32, as a
// scalar conversion to int32 and then to the sample's type does.
void write_argb8(const float* in, std::uint8_t* out, std::size_t n)
{
    const __m256i low = _mm256_set1_epi32(0xFF);
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        const __m256i k = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_loadu_ps(in + 4 * i), _mm256_set1_ps(255.0f)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * i), bytes_of(_mm256_and_si256(k, low)));
    }
    if (i < n) {
        const __m128i k = _mm_cvttps_epi32(_mm_mul_ps(_mm_loadu_ps(in + 4 * i), _mm_set1_ps(255.0f)));
        _mm_storeu_si32(out + 4 * i, bytes_of(_mm_and_si128(k, _mm_set1_epi32(0xFF))));
    }
}

void write_argb16(const float* in, std::uint8_t* out, std::size_t n)
{
    const __m256i low = _mm256_set1_epi32(0xFFFF);
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        const __m256i k = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_loadu_ps(in + 4 * i), _mm256_set1_ps(32767.0f)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8 * i), words_of(_mm256_and_si256(k, low)));
    }
    if (i < n) {
        const __m128i k = _mm_cvttps_epi32(_mm_mul_ps(_mm_loadu_ps(in + 4 * i), _mm_set1_ps(32767.0f)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 8 * i), words_of(_mm_and_si128(k, _mm_set1_epi32(0xFFFF))));
    }
}

} // namespace kl1::sample_run_kernels::avx2
