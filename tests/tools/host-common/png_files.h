// PNG files made byte for byte for the tests of the hosts' picture reading:
// any header over any image data, compressed as hard as zlib can.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velora_test {

inline void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

inline void put_chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data)
{
    put_u32(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t body = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put_u32(png, static_cast<std::uint32_t>(crc32(0, png.data() + body, static_cast<uInt>(png.size() - body))));
}

// `raw` is the image data before compression: each row its filter byte and
// its samples, or whatever a test wants the file to hold.
inline std::vector<std::uint8_t> png_file(std::uint32_t width, std::uint32_t height, std::uint8_t bit_depth,
                                          std::uint8_t colour_type, const std::vector<std::uint8_t>& raw)
{
    std::vector<std::uint8_t> packed(compressBound(static_cast<uLong>(raw.size())));
    uLongf packed_size = static_cast<uLongf>(packed.size());
    compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION);
    packed.resize(packed_size);
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    put_u32(header, width);
    put_u32(header, height);
    header.insert(header.end(), {bit_depth, colour_type, 0, 0, 0});
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", packed);
    put_chunk(png, "IEND", {});
    return png;
}

// A small file whose header claims 32768 x 32768 pixels of 8-bit RGBA: 8 GiB
// once decoded, over one row's worth of nothing.
inline std::vector<std::uint8_t> lying_png() { return png_file(32768, 32768, 8, 6, {0}); }

inline void save_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace velora_test
