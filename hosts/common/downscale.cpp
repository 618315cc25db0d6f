#include "hosts/common/downscale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "hosts/common/pixel_samples.h"

namespace kl1 {

namespace {

template <typename Reader>
void box_filter(const image& src, image& dst, float sx, float sy)
{
    const std::int64_t bpp = bytes_per_pixel(src.pixel_type);
    float4 px;
    for (std::int64_t j = 0; j < dst.height; ++j) {
        const std::int64_t y0 = static_cast<std::int64_t>(static_cast<float>(j) * sy);
        const std::int64_t y1 = std::min(static_cast<std::int64_t>(static_cast<float>(j + 1) * sy), src.height);
        std::uint8_t* out = picture_row(dst, j);
        for (std::int64_t i = 0; i < dst.width; ++i, out += sizeof(float4)) {
            const std::int64_t x0 = static_cast<std::int64_t>(static_cast<float>(i) * sx);
            const std::int64_t x1 = std::min(static_cast<std::int64_t>(static_cast<float>(i + 1) * sx), src.width);
            double a = 0.0, r = 0.0, g = 0.0, b = 0.0;
            std::int64_t n = 0;
            for (std::int64_t y = y0; y < y1; ++y) {
                const std::uint8_t* in = picture_row(src, y) + x0 * bpp;
                for (std::int64_t x = x0; x < x1; ++x, in += bpp) {
                    Reader::read(in, px);
                    a += px.a;
                    r += px.r;
                    g += px.g;
                    b += px.b;
                    ++n;
                }
            }
            if (n == 0)
                continue;
            const double count = static_cast<double>(n);
            const float4 v{saturate(static_cast<float>(a / count)), saturate(static_cast<float>(r / count)),
                           saturate(static_cast<float>(g / count)), saturate(static_cast<float>(b / count))};
            std::memcpy(out, &v, sizeof v);
        }
    }
}

} // namespace

std::uint8_t* picture_row(const image& im, std::int64_t j) { return im.row(im.bottom_up ? im.height - 1 - j : j); }

std::shared_ptr<image> DownscaleToFit(const image& src, std::int64_t max_side)
{
    std::int64_t w = 0;
    std::int64_t h = 0;
    if (src.pixels != nullptr && src.width > 0 && src.height > 0 && max_side > 0
        && bytes_per_pixel(src.pixel_type) > 0) {
        const float aspect = static_cast<float>(src.width) / static_cast<float>(src.height);
        if (src.width > src.height) {
            w = std::min(max_side, src.width);
            h = static_cast<std::int64_t>(std::trunc(static_cast<float>(w) / aspect));
        } else {
            h = std::min(max_side, src.height);
            w = static_cast<std::int64_t>(std::trunc(static_cast<float>(h) * aspect));
        }
        // A sliver keeps one row or column, and nothing grows.
        w = std::clamp<std::int64_t>(w, 1, src.width);
        h = std::clamp<std::int64_t>(h, 1, src.height);
    }
    auto dst = std::make_shared<image>(w, h, pixel_argb32f);
    dst->bottom_up = src.bottom_up;
    if (w == 0 || h == 0)
        return dst;

    const float sx = std::max(1.0f, static_cast<float>(src.width) / static_cast<float>(w));
    const float sy = std::max(1.0f, static_cast<float>(src.height) / static_cast<float>(h));
    switch (src.pixel_type) {
    case pixel_argb8: box_filter<alpha_first_samples<std::uint8_t, 255>>(src, *dst, sx, sy); break;
    case pixel_argb16: box_filter<alpha_first_samples<std::uint16_t, 65535>>(src, *dst, sx, sy); break;
    case pixel_argb16_ae: box_filter<alpha_first_samples<std::uint16_t, 32767>>(src, *dst, sx, sy); break;
    case pixel_argb32f: box_filter<float4_samples>(src, *dst, sx, sy); break;
    case pixel_rgba8: box_filter<byte_samples>(src, *dst, sx, sy); break;
    case pixel_rgba16: box_filter<word_samples>(src, *dst, sx, sy); break;
    case pixel_rgba32f: box_filter<real_samples>(src, *dst, sx, sy); break;
    default: break;
    }
    return dst;
}

} // namespace kl1
