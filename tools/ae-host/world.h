// Pixel worlds as the stand-in After Effects host makes them: 8-bit (0..255),
// 16-bit (0..32768) or 32-bit float pixels, alpha first, rows top down, each
// row followed by padding bytes that hold a guard pattern, so that a write
// past the end of a row shows.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "sdk/ae/ae_effect.h"
#include "tools/host-common/picture.h"

namespace ae_host {

class world {
public:
    // depth 8, 16 or 32; padding: bytes after each row's pixels.
    world(A_long width, A_long height, int depth, A_long padding = 0);
    world(const world&) = delete;
    world& operator=(const world&) = delete;

    A_long width() const { return width_; }
    A_long height() const { return height_; }
    int depth() const { return depth_; }
    A_long row_bytes() const { return row_bytes_; }
    static int pixel_bytes(int depth) { return depth == 8 ? 4 : depth == 16 ? 8 : 16; }

    // The record the effect sees: data, rowbytes, size, extent hint, flags
    // (PF_WorldFlag_DEEP for 16 bits).
    const PF_EffectWorld& def() const { return def_; }

    std::uint8_t* row(A_long y) { return storage_.data() + static_cast<std::size_t>(y) * row_bytes_; }
    const std::uint8_t* row(A_long y) const { return storage_.data() + static_cast<std::size_t>(y) * row_bytes_; }
    PF_Pixel8* pixel8(A_long x, A_long y) { return reinterpret_cast<PF_Pixel8*>(row(y)) + x; }
    PF_Pixel16* pixel16(A_long x, A_long y) { return reinterpret_cast<PF_Pixel16*>(row(y)) + x; }
    PF_PixelFloat* pixel32(A_long x, A_long y) { return reinterpret_cast<PF_PixelFloat*>(row(y)) + x; }
    const PF_Pixel8* pixel8(A_long x, A_long y) const { return reinterpret_cast<const PF_Pixel8*>(row(y)) + x; }
    const PF_Pixel16* pixel16(A_long x, A_long y) const { return reinterpret_cast<const PF_Pixel16*>(row(y)) + x; }
    const PF_PixelFloat* pixel32(A_long x, A_long y) const
    {
        return reinterpret_cast<const PF_PixelFloat*>(row(y)) + x;
    }

    // Every pixel byte set to `value` (the padding keeps its guard).
    void fill(std::uint8_t value);
    // The same pixels (sizes and depths must agree; padding may differ).
    void copy_pixels_from(const world& other);
    // False once anything wrote into the padding of a row.
    bool padding_intact() const;

private:
    A_long width_, height_, row_bytes_;
    int depth_;
    std::vector<std::uint8_t> storage_;
    PF_EffectWorld def_{};
};

// The depth a PF_EffectWorld record says it has: 16 with PF_WorldFlag_DEEP,
// else 8.
int depth_of(const PF_EffectWorld& w);

// A picture (16-bit RGBA) as a world: 8-bit samples rounded from 0..65535
// to 0..255, 16-bit to 0..32768, float to 0..1.
std::shared_ptr<world> world_from_picture(const stand_in::picture& image, int depth, A_long padding = 0);
// And back; 16-bit samples above 32768 count as 32768.
stand_in::picture picture_from_world(const world& w);

} // namespace ae_host
