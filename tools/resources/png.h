// PNG files of 8-bit RGBA (no filtering, so the same image always gives the
// same bytes with the same zlib), their pixels read back, and icon files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace skin {

std::vector<std::uint8_t> encode_png(int width, int height, const std::vector<std::uint8_t>& rgba);
// Pixels of a PNG that encode_png wrote; false for anything else.
bool decode_own_png(const std::vector<std::uint8_t>& file, int& width, int& height, std::vector<std::uint8_t>& rgba);

struct icon_image {
    int size;
    std::vector<std::uint8_t> rgba;
};
// Images of 256 pixels are stored as PNG, the others as 32-bit bitmaps.
std::vector<std::uint8_t> encode_ico(const std::vector<icon_image>& images);

bool read_file(const std::string& path, std::vector<std::uint8_t>& data);
bool write_file(const std::string& path, const std::vector<std::uint8_t>& data);

} // namespace skin
