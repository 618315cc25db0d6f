// The one image record shared by the adapters, the render events and the
// editor preview. Always held by std::shared_ptr.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace kl1 {

enum pixel_type : std::int32_t {
    pixel_argb8 = 0,      // 8-bit alpha, red, green, blue
    pixel_argb16 = 1,     // 16-bit, full range 0..65535
    pixel_argb16_ae = 2,  // 16-bit, range 0..32768
    pixel_argb32f = 3,    // float alpha, red, green, blue (float4)
    pixel_rgba8 = 4,
    pixel_rgba16 = 5,
    pixel_rgba32f = 6,
};

// Bytes per pixel of a pixel type; 0 for a value outside 0..6.
std::int64_t bytes_per_pixel(std::int32_t type) noexcept;

struct image {
    void* pixels = nullptr;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t stride = 0;
    std::int32_t pixel_type = pixel_argb32f;
    bool bottom_up = false;
    bool owns_pixels = false;

    image() = default;
    // An image with its own zero-filled, tightly packed buffer.
    image(std::int64_t width, std::int64_t height, std::int32_t type);
    ~image();

    image(const image&) = delete;
    image& operator=(const image&) = delete;

    // Makes dst a copy of src with a packed buffer of its own.
    static void copy_from(image& dst, const image& src);

    std::uint8_t* row(std::int64_t i) const noexcept
    {
        return static_cast<std::uint8_t*>(pixels) + i * stride;
    }

private:
    void allocate(std::int64_t width, std::int64_t height, std::int32_t type);
    void release() noexcept;
};

using image_ptr = std::shared_ptr<image>;

} // namespace kl1
