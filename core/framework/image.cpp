#include "core/framework/image.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace kl1 {

std::int64_t bytes_per_pixel(std::int32_t type) noexcept
{
    switch (type) {
    case pixel_argb8:
    case pixel_rgba8: return 4;
    case pixel_argb16:
    case pixel_argb16_ae:
    case pixel_rgba16: return 8;
    case pixel_argb32f:
    case pixel_rgba32f: return 16;
    default: return 0;
    }
}

image::image(std::int64_t w, std::int64_t h, std::int32_t type) { allocate(w, h, type); }

image::~image() { release(); }

void image::allocate(std::int64_t w, std::int64_t h, std::int32_t type)
{
    const std::int64_t bpp = bytes_per_pixel(type);
    if (w < 0 || h < 0 || bpp == 0)
        throw std::invalid_argument("image: negative size or unknown pixel type");
    if (w != 0 && h > std::numeric_limits<std::int64_t>::max() / w / bpp)
        throw std::bad_alloc();
    const std::int64_t size = w * h * bpp;
    if (static_cast<std::uint64_t>(size) > std::numeric_limits<std::size_t>::max())
        throw std::bad_alloc();
    // calloc gives zeroed memory; at least one byte so an empty image still
    // owns a valid buffer.
    void* p = std::calloc(size > 0 ? static_cast<std::size_t>(size) : 1, 1);
    if (!p)
        throw std::bad_alloc();
    release();
    pixels = p;
    owns_pixels = true;
    width = w;
    height = h;
    pixel_type = type;
    stride = w * bpp;
}

void image::release() noexcept
{
    if (owns_pixels)
        std::free(pixels);
    pixels = nullptr;
    owns_pixels = false;
}

void image::copy_from(image& dst, const image& src)
{
    dst.bottom_up = src.bottom_up;
    if (!dst.owns_pixels || dst.pixels == src.pixels || dst.width != src.width ||
        dst.height != src.height || dst.pixel_type != src.pixel_type)
        dst.allocate(src.width, src.height, src.pixel_type);
    // Only the packed part of each source row is copied, so a source with a
    // wider stride never makes us read past the destination's row.
    const std::int64_t row_bytes = dst.stride;
    for (std::int64_t i = 0; i < dst.height; ++i)
        std::memcpy(dst.row(i), src.row(i), static_cast<std::size_t>(row_bytes));
}

} // namespace kl1
