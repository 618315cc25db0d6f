// The image path's arithmetic: document samples to floats and back on
// Photoshop's scales, the 2 x 2 average of a preview read at twice its
// size, and the render under the selection.
#pragma once

#include <emmintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/framework/float4.h"
#include "core/framework/image.h"
#include "hosts/common/pass_lookup.h"

namespace kl1::photoshop {

// 8-bit v / 255; 16-bit (v - 0.5) / 32767.5 on Photoshop's 0..32768 scale
// (0 reads as -1/65535, 32768 as 1.0).
inline float from_8bit(std::uint8_t v) { return static_cast<float>(v) / 255.0f; }
inline float from_16bit(std::uint16_t v) { return (static_cast<float>(v) - 0.5f) / 32767.5f; }

// value x 255 and value x 32767.5 + 0.5, truncated and held to the depth's
// range (NaN gives 0). Every value read comes back as it was.
inline std::uint8_t to_8bit(float value)
{
    const float s = value * 255.0f;
    return s > 0.0f ? (s < 255.0f ? static_cast<std::uint8_t>(s) : 255) : 0;
}
inline std::uint16_t to_16bit(float value)
{
    const float s = value * 32767.5f + 0.5f;
    return s > 0.0f ? (s < 32768.0f ? static_cast<std::uint16_t>(s) : 32768) : 0;
}

// A selection sample as a blend weight in [0, 1].
inline float mask_from_8bit(std::uint8_t v) { return static_cast<float>(v) / 255.0f; }
inline float mask_from_16bit(std::uint16_t v) { return v >= 32768 ? 1.0f : static_cast<float>(v) / 32768.0f; }

// The lanes of a float4 a channel goes to: 0 alpha, 1 red, 2 green, 3 blue.
inline float& lane_of(float4& p, int lane)
{
    switch (lane) {
    case 0: return p.a;
    case 1: return p.r;
    case 2: return p.g;
    default: return p.b;
    }
}

// Averages each 2 x 2 block of `twice` (2w x 2h samples of `bytes` = 1 or
// 2 each) into `out` (w x h): (a + b + c + d) >> 2.
void average_2x2(const std::uint8_t* twice, std::uint8_t* out, std::int64_t w, std::int64_t h, int bytes);

// Where the samples of one run of pixels come from: each lane's channel (8-
// or 16-bit samples, `bytes` each; null: no channel goes to that lane) and
// the selection (`mask_bytes` each).
struct channel_run {
    const std::uint8_t* lane[4] = {nullptr, nullptr, nullptr, nullptr};
    int bytes = 1;
    const std::uint8_t* mask = nullptr;
    int mask_bytes = 1;
};

// n pixels of the channels and the selection from sample `first` on, as
// floats: mask = (m, m, m, m) with m the selection's weight; source = (the
// alpha channel or m, red, green, blue), a lane without a channel 0. Four
// pixels a register; each lane gets exactly from_8bit / from_16bit and
// mask_from_8bit / mask_from_16bit of its sample.
void fill_pixels(const channel_run& run, std::size_t first, std::size_t n, float4* source, float4* mask);

// n pixels' lanes into the channel buffers out[c] (from sample `first`
// on), lanes[c] the lane of channel c: to_8bit / to_16bit of each value,
// exactly, four pixels a register.
void take_pixels(const float4* result, const int* lanes, std::uint8_t* const* out, int channels, int bytes,
                 std::size_t first, std::size_t n);

// The lookup's input: Photoshop's samples read within [-1/65535, 1];
// anything a broken host hands beyond that is looked up at the nearest edge
// (NaN at the lower one).
inline __m128 hold(__m128 v)
{
    // max gives its second operand for a NaN.
    return _mm_min_ps(_mm_max_ps(v, _mm_set1_ps(-1.0f / 65535.0f)), _mm_set1_ps(1.0f));
}

// in + (out - in) x mask lane by lane; with a mask of 1 in every lane, out
// itself (the expression would round again).
inline __m128 blend(__m128 in, __m128 out, __m128 mask)
{
    const __m128 mixed = _mm_add_ps(in, _mm_mul_ps(_mm_sub_ps(out, in), mask));
    return _mm_movemask_ps(_mm_cmpeq_ps(mask, _mm_set1_ps(1.0f))) == 0xF ? out : mixed;
}

// One pass of the render: result = in + (out - in) x mask, lane by lane,
// where out is what the lookup gives for in; with a mask of 1 the result is
// out itself and with 0 the source itself. lookup(x0, row, in, out, n)
// looks up a run of n pixels of a row. Rows are counted from the top;
// after_row(i) runs after each row and stops the pass when it returns false.
template <typename Lookup, typename AfterRow>
void blend_pass(const image& source, const image& mask, image& result, const Lookup& lookup, AfterRow&& after_row)
{
    const auto row_of = [](const image& im, std::int64_t i) {
        return reinterpret_cast<float4*>(im.row(im.bottom_up ? im.height - 1 - i : i));
    };
    float4 in[pass_chunk];
    float4 out[pass_chunk];
    for (std::int64_t i = 0; i < source.height; ++i) {
        const float4* s = row_of(source, i);
        const float4* m = row_of(mask, i);
        float4* r = row_of(result, i);
        for (std::int64_t x0 = 0; x0 < source.width; x0 += static_cast<std::int64_t>(pass_chunk)) {
            const auto n = static_cast<std::size_t>(std::min<std::int64_t>(source.width - x0, pass_chunk));
            for (std::size_t k = 0; k < n; ++k)
                _mm_store_ps(&in[k].a, hold(_mm_loadu_ps(&s[x0 + k].a)));
            lookup(x0, i, in, out, n);
            for (std::size_t k = 0; k < n; ++k)
                _mm_storeu_ps(&r[x0 + k].a,
                              blend(_mm_loadu_ps(&s[x0 + k].a), _mm_load_ps(&out[k].a), _mm_loadu_ps(&m[x0 + k].a)));
        }
        if (!after_row(i))
            return;
    }
}

} // namespace kl1::photoshop
