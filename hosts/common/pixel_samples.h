// Host samples read into and written from float4: the layouts the three
// adapters and the editor preview meet, each in its own order and scale.
// Four lanes at a time with SSE2, which every x86-64 processor has; each
// lane gets exactly what the plain arithmetic would give it.
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "core/framework/float4.h"

namespace kl1 {

// Into [0, 1], NaN to 0: what every sample goes through before the lookup
// and before it becomes an integer.
inline float saturate(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

// The same on four lanes: max gives its second operand for a NaN.
inline __m128 saturate(__m128 v) { return _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(1.0f)); }

// Rounds halves away from zero (roundf's meaning), exact for every float
// whose integer part fits an int32 and without a branch: the fraction left
// by truncation is exact, so comparing it with one half decides. mingw's
// roundf is slow and gives 1 for 0.49999997f; this is what every sample
// write uses instead.
inline __m128i round_half_away(__m128 v)
{
    const __m128i whole = _mm_cvttps_epi32(v);
    const __m128 fraction = _mm_sub_ps(v, _mm_cvtepi32_ps(whole));
    const __m128i up = _mm_castps_si128(_mm_cmpge_ps(fraction, _mm_set1_ps(0.5f)));     // -1 where it rounds up
    const __m128i down = _mm_castps_si128(_mm_cmple_ps(fraction, _mm_set1_ps(-0.5f)));  // -1 where it rounds down
    return _mm_add_epi32(_mm_sub_epi32(whole, up), down);
}
inline std::int32_t round_half_away(float v) { return _mm_cvtsi128_si32(round_half_away(_mm_set_ss(v))); }

inline __m128 load(const float4& px) { return _mm_load_ps(&px.a); }
inline void store(float4& px, __m128 v) { _mm_store_ps(&px.a, v); }

// Lane orders: host red, green, blue, alpha against float4's alpha first.
inline __m128 rgba_to_argb(__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 1, 0, 3)); }
inline __m128 argb_to_rgba(__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 3, 2, 1)); }
inline __m128i argb_to_rgba(__m128i v) { return _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 3, 2, 1)); }

// Four unsigned samples to floats, and four ints in 0..65535 to samples.
inline __m128 widen(__m128i bytes_or_words) { return _mm_cvtepi32_ps(bytes_or_words); }
inline __m128i bytes_of(const std::uint8_t* p)
{
    std::int32_t four;
    std::memcpy(&four, p, sizeof four);
    const __m128i zero = _mm_setzero_si128();
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero), zero);
}
inline __m128i words_of(const std::uint8_t* p)
{
    return _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
}
inline void put_bytes(std::uint8_t* p, __m128i v)   // each lane 0..255
{
    const __m128i words = _mm_packs_epi32(v, v);
    const std::int32_t four = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
    std::memcpy(p, &four, sizeof four);
}
inline void put_words(std::uint8_t* p, __m128i v)   // each lane 0..65535
{
    // SSE2 packs only to signed words: shift the range down and back.
    const __m128i bias = _mm_set1_epi32(32768);
    const __m128i words = _mm_packs_epi32(_mm_sub_epi32(v, bias), _mm_sub_epi32(v, bias));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_xor_si128(words, _mm_set1_epi16(-32768)));
}

// OpenFX samples, red, green, blue, alpha; written as round(v x 255).
struct byte_samples {
    static void read(const std::uint8_t* p, float4& px)
    {
        store(px, rgba_to_argb(_mm_div_ps(widen(bytes_of(p)), _mm_set1_ps(255.0f))));
    }
    static void write(std::uint8_t* p, const float4& px)
    {
        put_bytes(p, argb_to_rgba(round_half_away(_mm_mul_ps(saturate(load(px)), _mm_set1_ps(255.0f)))));
    }
};

// 16-bit samples run over the whole unsigned range, 0 to 65535.
struct word_samples {
    static void read(const std::uint8_t* p, float4& px)
    {
        store(px, rgba_to_argb(_mm_div_ps(widen(words_of(p)), _mm_set1_ps(65535.0f))));
    }
    static void write(std::uint8_t* p, const float4& px)
    {
        put_words(p, argb_to_rgba(round_half_away(_mm_mul_ps(saturate(load(px)), _mm_set1_ps(65535.0f)))));
    }
};

struct real_samples {
    static void read(const std::uint8_t* p, float4& px)
    {
        store(px, rgba_to_argb(_mm_loadu_ps(reinterpret_cast<const float*>(p))));
    }
    static void write(std::uint8_t* p, const float4& px)
    {
        _mm_storeu_ps(reinterpret_cast<float*>(p), argb_to_rgba(load(px)));
    }
};

// After Effects samples, alpha first like float4: 8-bit v x (1/255) in and
// x 255 out; 16-bit v x (1/32767) in and x 32767 out, on the host's
// 0..32768 scale (a larger sample is not one the host can hand over and is
// taken as 32768). Written truncated toward zero and unclamped, keeping the
// low bits of the int32 (the lookup's results lie in the sample's range).
struct ae_byte_samples {
    static void read(const std::uint8_t* p, float4& px)
    {
        store(px, _mm_mul_ps(widen(bytes_of(p)), _mm_set1_ps(1.0f / 255.0f)));
    }
    static void write(std::uint8_t* p, const float4& px)
    {
        put_bytes(p, _mm_and_si128(_mm_cvttps_epi32(_mm_mul_ps(load(px), _mm_set1_ps(255.0f))), _mm_set1_epi32(0xFF)));
    }
};

struct ae_word_samples {
    static void read(const std::uint8_t* p, float4& px)
    {
        // SSE2 has no 32-bit minimum: 16-bit samples hold to 32768 as
        // signed words do after a shift.
        const __m128i v = words_of(p);
        const __m128i over = _mm_cmpgt_epi32(v, _mm_set1_epi32(32768));
        const __m128i held = _mm_or_si128(_mm_andnot_si128(over, v), _mm_and_si128(over, _mm_set1_epi32(32768)));
        store(px, _mm_mul_ps(widen(held), _mm_set1_ps(1.0f / 32767.0f)));
    }
    static void write(std::uint8_t* p, const float4& px)
    {
        put_words(p, _mm_and_si128(_mm_cvttps_epi32(_mm_mul_ps(load(px), _mm_set1_ps(32767.0f))),
                                   _mm_set1_epi32(0xFFFF)));
    }
};

// Alpha-first layouts (the other hosts' frames and float4 itself), read only.
template <typename Sample, int Scale>
struct alpha_first_samples {
    static void read(const std::uint8_t* p, float4& px)
    {
        Sample s[4];
        std::memcpy(s, p, sizeof s);
        px.a = static_cast<float>(s[0]) / static_cast<float>(Scale);
        px.r = static_cast<float>(s[1]) / static_cast<float>(Scale);
        px.g = static_cast<float>(s[2]) / static_cast<float>(Scale);
        px.b = static_cast<float>(s[3]) / static_cast<float>(Scale);
    }
};

struct float4_samples {
    static void read(const std::uint8_t* p, float4& px) { std::memcpy(&px, p, sizeof px); }
};

} // namespace kl1
