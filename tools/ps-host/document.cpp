#include "tools/ps-host/document.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "sdk/ps/ps_general.h"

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

template <typename Self, typename Piece>
void plane::for_each_tile_piece(Self& p, int x, int y, int count, Piece&& piece)
{
    const int tile = p.tile_;
    const int ty = y / tile;
    const std::size_t row = static_cast<std::size_t>(y % tile) * tile;
    for (int done = 0; done < count;) {
        const int inner = (x + done) % tile;
        const int n = std::min(count - done, tile - inner);
        piece(p.tile_at((x + done) / tile, ty) + row + inner, static_cast<std::size_t>(n), done);
        done += n;
    }
}

void plane::read_row(int x, int y, int count, std::uint16_t* out) const
{
    for_each_tile_piece(*this, x, y, count, [&](const std::uint16_t* samples, std::size_t n, int done) {
        std::memcpy(out + done, samples, n * 2);
    });
}

void plane::write_row(int x, int y, int count, const std::uint16_t* in)
{
    for_each_tile_piece(*this, x, y, count, [&](std::uint16_t* samples, std::size_t n, int done) {
        std::memcpy(samples, in + done, n * 2);
    });
}

document document::make(int width, int height, int depth, int tile, bool grey)
{
    if (depth != 8 && depth != 16)
        throw std::invalid_argument("a document has 8 or 16 bits a channel");
    document d;
    d.width = width;
    d.height = height;
    d.depth = depth;
    d.grey = grey;
    for (int c = 0; c < d.colour_planes(); ++c)
        d.channels[c] = plane(width, height, tile);
    return d;
}

int document::image_mode() const { return image_mode_for(grey, depth); }

int image_mode_for(bool grey, int depth)
{
    if (grey)
        return depth == 8 ? ps::plugInModeGrayScale : depth == 16 ? ps::plugInModeGray16 : ps::plugInModeGray32;
    return depth == 8 ? ps::plugInModeRGBColor : depth == 16 ? ps::plugInModeRGB48 : ps::plugInModeRGB96;
}

void document::add_selection() { selection = plane(width, height, channels[0].tile()); }

} // namespace ps_host
