// A Photoshop document as ps-host holds it: RGB (three colour planes) or
// grey (one) at 8 or 16 bits a channel (16 bits on Photoshop's 0..32768
// scale), and an optional selection of the same depth, each stored in
// square tiles as Photoshop stores its channels. Portable.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace ps_host {

class plane {
public:
    plane() = default;
    plane(int width, int height, int tile);

    int width() const { return width_; }
    int height() const { return height_; }
    int tile() const { return tile_; }

    std::uint16_t get(int x, int y) const;
    void set(int x, int y, std::uint16_t v);
    // count samples of row y from x on (all inside the plane).
    void read_row(int x, int y, int count, std::uint16_t* out) const;
    void write_row(int x, int y, int count, const std::uint16_t* in);

private:
    // The pieces of a row run that lie in one tile each, left to right:
    // piece(samples of the tile, how many, how far into the run).
    template <typename Self, typename Piece>
    static void for_each_tile_piece(Self& p, int x, int y, int count, Piece&& piece);
    std::uint16_t* tile_at(int tx, int ty) { return tiles_[static_cast<std::size_t>(ty) * tiles_x_ + tx].data(); }
    const std::uint16_t* tile_at(int tx, int ty) const
    {
        return tiles_[static_cast<std::size_t>(ty) * tiles_x_ + tx].data();
    }

    int width_ = 0;
    int height_ = 0;
    int tile_ = 256;
    int tiles_x_ = 0;
    std::vector<std::vector<std::uint16_t>> tiles_;
};

struct document {
    int width = 0;
    int height = 0;
    int depth = 8;                  // 8 or 16
    bool grey = false;
    plane channels[3];              // red, green, blue; grey has the first only
    std::optional<plane> selection; // 0 outside .. 255 or 32768 inside

    // The largest sample of the document's depth: 255 or 32768.
    int white() const { return depth == 16 ? 32768 : 255; }
    int colour_planes() const { return grey ? 1 : 3; }
    // Photoshop's image mode of the document (ps::plugInMode...).
    int image_mode() const;

    static document make(int width, int height, int depth, int tile = 256, bool grey = false);
    void add_selection();
};

// The image mode Photoshop gives a document of that kind and depth (8, 16
// or 32): Grayscale, Gray16 or Gray32, RGB, RGB48 or RGB96.
int image_mode_for(bool grey, int depth);

// Photoshop's 16-bit scale from and to the full 16-bit range of files.
inline std::uint16_t to_photoshop_16(std::uint16_t v) { return static_cast<std::uint16_t>((v * 32768u + 32767u) / 65535u); }
inline std::uint16_t from_photoshop_16(std::uint16_t v)
{
    return static_cast<std::uint16_t>((std::min<unsigned>(v, 32768u) * 65535u + 16384u) / 32768u);
}

} // namespace ps_host
