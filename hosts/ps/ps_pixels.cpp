#include "hosts/ps/ps_pixels.h"

#include <cstring>

namespace kl1::photoshop {

namespace {

template <typename Sample>
void average(const std::uint8_t* twice, std::uint8_t* out, std::int64_t w, std::int64_t h)
{
    const std::int64_t stride = 2 * w;
    for (std::int64_t y = 0; y < h; ++y) {
        const std::uint8_t* top = twice + (2 * y) * stride * static_cast<std::int64_t>(sizeof(Sample));
        const std::uint8_t* bottom = top + stride * static_cast<std::int64_t>(sizeof(Sample));
        std::uint8_t* row = out + y * w * static_cast<std::int64_t>(sizeof(Sample));
        for (std::int64_t x = 0; x < w; ++x) {
            Sample a, b, c, d;
            std::memcpy(&a, top + (2 * x) * sizeof(Sample), sizeof a);
            std::memcpy(&b, top + (2 * x + 1) * sizeof(Sample), sizeof b);
            std::memcpy(&c, bottom + (2 * x) * sizeof(Sample), sizeof c);
            std::memcpy(&d, bottom + (2 * x + 1) * sizeof(Sample), sizeof d);
            const auto v = static_cast<Sample>((std::uint32_t{a} + b + c + d) >> 2);
            std::memcpy(row + x * sizeof(Sample), &v, sizeof v);
        }
    }
}

// Four samples of a buffer (1 or 2 bytes each) as int32 lanes.
__m128i four_samples(const std::uint8_t* p, int bytes)
{
    const __m128i zero = _mm_setzero_si128();
    if (bytes == 2)
        return _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
    std::int32_t four;
    std::memcpy(&four, p, sizeof four);
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero), zero);
}

// from_8bit / from_16bit, four at a time.
__m128 values_of(__m128i v, int bytes)
{
    const __m128 f = _mm_cvtepi32_ps(v);
    if (bytes == 2)
        return _mm_div_ps(_mm_sub_ps(f, _mm_set1_ps(0.5f)), _mm_set1_ps(32767.5f));
    return _mm_div_ps(f, _mm_set1_ps(255.0f));
}

// mask_from_8bit / mask_from_16bit: above 32768 (held there) the weight is
// 1, as 32768 / 32768 is.
__m128 weights_of(__m128i v, int bytes)
{
    if (bytes == 2) {
        const __m128i top = _mm_set1_epi32(32768);
        const __m128i over = _mm_cmpgt_epi32(v, top);
        const __m128i held = _mm_or_si128(_mm_andnot_si128(over, v), _mm_and_si128(over, top));
        return _mm_div_ps(_mm_cvtepi32_ps(held), _mm_set1_ps(32768.0f));
    }
    return _mm_div_ps(_mm_cvtepi32_ps(v), _mm_set1_ps(255.0f));
}

// Sample i of a buffer through the formula of its depth.
template <float (*Eight)(std::uint8_t), float (*Sixteen)(std::uint16_t)>
float sample_at(const std::uint8_t* p, int bytes, std::size_t i)
{
    if (bytes == 2) {
        std::uint16_t v;
        std::memcpy(&v, p + 2 * i, 2);
        return Sixteen(v);
    }
    return Eight(p[i]);
}
constexpr auto value_at = sample_at<from_8bit, from_16bit>;
constexpr auto weight_at = sample_at<mask_from_8bit, mask_from_16bit>;

// to_8bit / to_16bit, four at a time: x 255 or x 32767.5 + 0.5, held to the
// depth's range (max gives its second operand for a NaN: 0), truncated.
__m128i samples_of(__m128 v, int bytes)
{
    const __m128 scaled = bytes == 2 ? _mm_add_ps(_mm_mul_ps(v, _mm_set1_ps(32767.5f)), _mm_set1_ps(0.5f))
                                     : _mm_mul_ps(v, _mm_set1_ps(255.0f));
    const __m128 top = _mm_set1_ps(bytes == 2 ? 32768.0f : 255.0f);
    return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(scaled, _mm_setzero_ps()), top));
}

void put_four(std::uint8_t* p, __m128i v, int bytes)
{
    if (bytes == 2) {
        // SSE2 packs only to signed words: 0..32768 shifted down and back.
        const __m128i bias = _mm_set1_epi32(32768);
        const __m128i words = _mm_packs_epi32(_mm_sub_epi32(v, bias), _mm_sub_epi32(v, bias));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_xor_si128(words, _mm_set1_epi16(-32768)));
        return;
    }
    const __m128i words = _mm_packs_epi32(v, v);
    const std::int32_t four = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
    std::memcpy(p, &four, sizeof four);
}

} // namespace

void fill_pixels(const channel_run& run, std::size_t first, std::size_t n, float4* source, float4* mask)
{
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const std::size_t at = first + i;
        const __m128 w = weights_of(four_samples(run.mask + at * run.mask_bytes, run.mask_bytes), run.mask_bytes);
        __m128 lanes[4];
        for (int k = 0; k < 4; ++k)
            lanes[k] = run.lane[k] != nullptr ? values_of(four_samples(run.lane[k] + at * run.bytes, run.bytes), run.bytes)
                       : k == 0               ? w
                                              : _mm_setzero_ps();
        _MM_TRANSPOSE4_PS(lanes[0], lanes[1], lanes[2], lanes[3]);
        for (int k = 0; k < 4; ++k)
            _mm_storeu_ps(&source[i + k].a, lanes[k]);
        _mm_storeu_ps(&mask[i].a, _mm_shuffle_ps(w, w, 0x00));
        _mm_storeu_ps(&mask[i + 1].a, _mm_shuffle_ps(w, w, 0x55));
        _mm_storeu_ps(&mask[i + 2].a, _mm_shuffle_ps(w, w, 0xAA));
        _mm_storeu_ps(&mask[i + 3].a, _mm_shuffle_ps(w, w, 0xFF));
    }
    for (; i < n; ++i) {
        const std::size_t at = first + i;
        const float w = weight_at(run.mask, run.mask_bytes, at);
        mask[i] = {w, w, w, w};
        float4& p = source[i];
        p.a = run.lane[0] != nullptr ? value_at(run.lane[0], run.bytes, at) : w;
        p.r = run.lane[1] != nullptr ? value_at(run.lane[1], run.bytes, at) : 0.0f;
        p.g = run.lane[2] != nullptr ? value_at(run.lane[2], run.bytes, at) : 0.0f;
        p.b = run.lane[3] != nullptr ? value_at(run.lane[3], run.bytes, at) : 0.0f;
    }
}

void take_pixels(const float4* result, const int* lanes, std::uint8_t* const* out, int channels, int bytes,
                 std::size_t first, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128 v[4] = {_mm_loadu_ps(&result[i].a), _mm_loadu_ps(&result[i + 1].a), _mm_loadu_ps(&result[i + 2].a),
                       _mm_loadu_ps(&result[i + 3].a)};
        _MM_TRANSPOSE4_PS(v[0], v[1], v[2], v[3]);
        for (int c = 0; c < channels; ++c)
            put_four(out[c] + (first + i) * bytes, samples_of(v[lanes[c]], bytes), bytes);
    }
    for (; i < n; ++i)
        for (int c = 0; c < channels; ++c) {
            const float v = result[i][lanes[c]];
            std::uint8_t* p = out[c] + (first + i) * bytes;
            if (bytes == 2) {
                const std::uint16_t s = to_16bit(v);
                std::memcpy(p, &s, 2);
            } else {
                *p = to_8bit(v);
            }
        }
}

void average_2x2(const std::uint8_t* twice, std::uint8_t* out, std::int64_t w, std::int64_t h, int bytes)
{
    if (bytes == 2)
        average<std::uint16_t>(twice, out, w, h);
    else
        average<std::uint8_t>(twice, out, w, h);
}

} // namespace kl1::photoshop
