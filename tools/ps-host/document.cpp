#include "tools/ps-host/document.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace ps_host {

plane::plane(int width, int height, int tile) : width_(width), height_(height), tile_(tile)
{
    if (width <= 0 || height <= 0 || tile <= 0)
        throw std::invalid_argument("a plane needs a size");
    tiles_x_ = (width + tile - 1) / tile;
    const int tiles_y = (height + tile - 1) / tile;
    tiles_.assign(static_cast<std::size_t>(tiles_x_) * tiles_y,
                  std::vector<std::uint16_t>(static_cast<std::size_t>(tile) * tile, 0));
}

std::uint16_t plane::get(int x, int y) const
{
    return tile_at(x / tile_, y / tile_)[static_cast<std::size_t>(y % tile_) * tile_ + x % tile_];
}

void plane::set(int x, int y, std::uint16_t v)
{
    tile_at(x / tile_, y / tile_)[static_cast<std::size_t>(y % tile_) * tile_ + x % tile_] = v;
}

void plane::read_row(int x, int y, int count, std::uint16_t* out) const
{
    const int ty = y / tile_;
    const std::size_t row = static_cast<std::size_t>(y % tile_) * tile_;
    while (count > 0) {
        const int tx = x / tile_;
        const int inner = x % tile_;
        const int n = std::min(count, tile_ - inner);
        std::memcpy(out, tile_at(tx, ty) + row + inner, static_cast<std::size_t>(n) * 2);
        out += n;
        x += n;
        count -= n;
    }
}

void plane::write_row(int x, int y, int count, const std::uint16_t* in)
{
    const int ty = y / tile_;
    const std::size_t row = static_cast<std::size_t>(y % tile_) * tile_;
    while (count > 0) {
        const int tx = x / tile_;
        const int inner = x % tile_;
        const int n = std::min(count, tile_ - inner);
        std::memcpy(tile_at(tx, ty) + row + inner, in, static_cast<std::size_t>(n) * 2);
        in += n;
        x += n;
        count -= n;
    }
}

document document::make(int width, int height, int depth, int tile)
{
    if (depth != 8 && depth != 16)
        throw std::invalid_argument("a document has 8 or 16 bits a channel");
    document d;
    d.width = width;
    d.height = height;
    d.depth = depth;
    for (auto& c : d.channels)
        c = plane(width, height, tile);
    return d;
}

void document::add_selection() { selection = plane(width, height, channels[0].tile()); }

} // namespace ps_host
