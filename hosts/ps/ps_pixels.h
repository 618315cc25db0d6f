// The image path's arithmetic: document samples to floats and back on
// Photoshop's scales, the 2 x 2 average of a preview read at twice its
// size, and the render under the selection.
#pragma once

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
    // Photoshop's samples read within [-1/65535, 1]; anything a broken
    // host hands beyond that is looked up at the nearest edge.
    constexpr float lowest = -1.0f / 65535.0f;
    const auto hold = [](float v) { return v > lowest ? (v < 1.0f ? v : 1.0f) : lowest; };
    float4 in[pass_chunk];
    float4 out[pass_chunk];
    for (std::int64_t i = 0; i < source.height; ++i) {
        const float4* s = row_of(source, i);
        const float4* m = row_of(mask, i);
        float4* r = row_of(result, i);
        for (std::int64_t x0 = 0; x0 < source.width; x0 += static_cast<std::int64_t>(pass_chunk)) {
            const auto n = static_cast<std::size_t>(std::min<std::int64_t>(source.width - x0, pass_chunk));
            for (std::size_t k = 0; k < n; ++k) {
                const float4 p = s[x0 + k];
                in[k] = {hold(p.a), hold(p.r), hold(p.g), hold(p.b)};
            }
            lookup(x0, i, in, out, n);
            for (std::size_t k = 0; k < n; ++k) {
                const float4 p = s[x0 + k];
                const float4 w = m[x0 + k];
                const float4 o = out[k];
                if (w.a == 1.0f && w.r == 1.0f && w.g == 1.0f && w.b == 1.0f) {
                    r[x0 + k] = o;
                } else {
                    r[x0 + k] = {p.a + (o.a - p.a) * w.a, p.r + (o.r - p.r) * w.r, p.g + (o.g - p.g) * w.g,
                                 p.b + (o.b - p.b) * w.b};
                }
            }
        }
        if (!after_row(i))
            return;
    }
}

} // namespace kl1::photoshop
