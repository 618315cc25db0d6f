#include "tools/ae-host/world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace ae_host {

namespace {

constexpr std::uint8_t guard = 0xA5;

} // namespace

world::world(A_long width, A_long height, int depth, A_long padding)
    : width_(width), height_(height), depth_(depth)
{
    if (width < 0 || height < 0 || padding < 0 || (depth != 8 && depth != 16 && depth != 32))
        throw std::invalid_argument("a world of " + std::to_string(width) + " x " + std::to_string(height)
                                    + " pixels at depth " + std::to_string(depth) + " cannot be made");
    const std::int64_t bytes = std::int64_t{width} * pixel_bytes(depth) + padding;
    if (bytes > 0x7FFFFFFF || bytes * std::max<A_long>(height, 1) > (std::int64_t{1} << 34))
        throw std::invalid_argument("a world of " + std::to_string(width) + " x " + std::to_string(height)
                                    + " pixels is too large");
    row_bytes_ = static_cast<A_long>(bytes);
    storage_.assign(static_cast<std::size_t>(row_bytes_) * static_cast<std::size_t>(height), 0);
    for (A_long y = 0; y < height; ++y)
        std::memset(row(y) + static_cast<std::size_t>(width) * pixel_bytes(depth), guard,
                    static_cast<std::size_t>(padding));
    def_.world_flags = PF_WorldFlag_WRITEABLE | (depth == 16 ? PF_WorldFlag_DEEP : 0);
    def_.data = storage_.empty() ? nullptr : reinterpret_cast<PF_PixelPtr>(storage_.data());
    def_.rowbytes = row_bytes_;
    def_.width = width;
    def_.height = height;
    def_.extent_hint = {0, 0, width, height};
    def_.pix_aspect_ratio = {1, 1};
}

void world::fill(std::uint8_t value)
{
    for (A_long y = 0; y < height_; ++y)
        std::memset(row(y), value, static_cast<std::size_t>(width_) * pixel_bytes(depth_));
}

void world::copy_pixels_from(const world& other)
{
    if (other.width_ != width_ || other.height_ != height_ || other.depth_ != depth_)
        throw std::invalid_argument("worlds of different shapes");
    for (A_long y = 0; y < height_; ++y)
        std::memcpy(row(y), other.row(y), static_cast<std::size_t>(width_) * pixel_bytes(depth_));
}

bool world::padding_intact() const
{
    const std::size_t used = static_cast<std::size_t>(width_) * pixel_bytes(depth_);
    for (A_long y = 0; y < height_; ++y)
        for (std::size_t i = used; i < static_cast<std::size_t>(row_bytes_); ++i)
            if (row(y)[i] != guard)
                return false;
    return true;
}

int depth_of(const PF_EffectWorld& w) { return (w.world_flags & PF_WorldFlag_DEEP) != 0 ? 16 : 8; }

std::shared_ptr<world> world_from_picture(const stand_in::picture& image, int depth, A_long padding)
{
    auto w = std::make_shared<world>(image.width, image.height, depth, padding);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint16_t* s = image.at(x, y);   // red, green, blue, alpha
            const std::uint32_t argb[4] = {s[3], s[0], s[1], s[2]};
            if (depth == 8) {
                auto* d = reinterpret_cast<std::uint8_t*>(w->pixel8(x, y));
                for (int c = 0; c < 4; ++c)
                    d[c] = static_cast<std::uint8_t>((argb[c] * 255u + 32767u) / 65535u);
            } else if (depth == 16) {
                auto* d = reinterpret_cast<std::uint16_t*>(w->pixel16(x, y));
                for (int c = 0; c < 4; ++c)
                    d[c] = static_cast<std::uint16_t>((argb[c] * 32768u + 32767u) / 65535u);
            } else {
                auto* d = reinterpret_cast<float*>(w->pixel32(x, y));
                for (int c = 0; c < 4; ++c)
                    d[c] = static_cast<float>(argb[c]) / 65535.0f;
            }
        }
    return w;
}

stand_in::picture picture_from_world(const world& w)
{
    stand_in::picture image;
    image.width = w.width();
    image.height = w.height();
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t argb[4];
            if (w.depth() == 8) {
                const auto* s = reinterpret_cast<const std::uint8_t*>(w.pixel8(x, y));
                for (int c = 0; c < 4; ++c)
                    argb[c] = s[c] * 257u;
            } else if (w.depth() == 16) {
                const auto* s = reinterpret_cast<const std::uint16_t*>(w.pixel16(x, y));
                for (int c = 0; c < 4; ++c)
                    argb[c] = (std::min<std::uint32_t>(s[c], 32768u) * 65535u + 16384u) / 32768u;
            } else {
                const auto* s = reinterpret_cast<const float*>(w.pixel32(x, y));
                for (int c = 0; c < 4; ++c) {
                    const float v = s[c] > 0.0f ? std::min(s[c], 1.0f) : 0.0f;   // NaN too
                    argb[c] = static_cast<std::uint32_t>(std::lround(v * 65535.0f));
                }
            }
            std::uint16_t* d = image.at(x, y);
            d[0] = static_cast<std::uint16_t>(argb[1]);
            d[1] = static_cast<std::uint16_t>(argb[2]);
            d[2] = static_cast<std::uint16_t>(argb[3]);
            d[3] = static_cast<std::uint16_t>(argb[0]);
        }
    return image;
}

} // namespace ae_host
