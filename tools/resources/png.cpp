/*
 * Builds PNG and icon files in memory and reads such PNGs back into RGBA pixels. Big-endian
 * helpers serve the PNG parts and little-endian ones the icon tables. encode_ico calls encode_png
 * for its large images, and decode_own_png undoes exactly the layout that encode_png writes: 8-bit
 * RGBA, not interlaced, with filter byte 0 before each row. The two must change together. No state
 * is kept between calls.
 */
#include "png.h"

#include <zlib.h>

#include <cstring>
#include <fstream>

namespace skin {

namespace {

void put32(std::vector<std::uint8_t>& v, std::uint32_t x)
{
    for (int s = 24; s >= 0; s -= 8)
        v.push_back(static_cast<std::uint8_t>(x >> s));
}

// Writes the low bytes of x, least significant first: 0x0120 in 2 bytes becomes 20 01. Higher bits
// are dropped.
void put_le(std::vector<std::uint8_t>& v, std::uint32_t x, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}

std::uint32_t get32(const std::uint8_t* p) { return (p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }

void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data)
{
    put32(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, so those two are joined in one
    // buffer first.
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

} // namespace

// rgba must hold width * height * 4 bytes, rows from the top, because the row copies below don't
// check its size.
std::vector<std::uint8_t> encode_png(int width, int height, const std::vector<std::uint8_t>& rgba)
{
    std::vector<std::uint8_t> out(signature, signature + 8);
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    // Bit depth 8 and colour type 6 (RGBA), then zero for compression, filter method and
    // interlace. decode_own_png tests for these values.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    chunk(out, "IHDR", header);
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgba.begin() + std::ptrdiff_t(y) * width * 4, rgba.begin() + std::ptrdiff_t(y + 1) * width * 4);
    }
    // compressBound gives the worst case, so the buffer is allocated at that size and cut to the
    // real length afterwards.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(size);
    compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
    packed.resize(size);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

// On false the outputs may already be changed: width and height are set from the header, and rgba
// can hold the rows before a rejected one.
bool decode_own_png(const std::vector<std::uint8_t>& file, int& width, int& height, std::vector<std::uint8_t>& rgba)
{
    // 25 bytes is a whole IHDR chunk: 4 length, 4 type, 13 data, 4 CRC.
    if (file.size() < 8 + 25 || std::memcmp(file.data(), signature, 8) != 0)
        return false;
    std::vector<std::uint8_t> packed;
    std::size_t at = 8;
    width = height = 0;
    while (at + 12 <= file.size()) {
        const std::uint32_t len = get32(&file[at]);
        // The loop condition keeps this subtraction from wrapping, and the test keeps data + len
        // inside the file.
        if (len > file.size() - at - 12)
            return false;
        const char* type = reinterpret_cast<const char*>(&file[at + 4]);
        const std::uint8_t* data = &file[at + 8];
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (len != 13 || data[8] != 8 || data[9] != 6 || data[12] != 0)
                return false;
            width = static_cast<int>(get32(data));
            height = static_cast<int>(get32(data + 4));
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // Image data may be split over several IDAT chunks; together they form one zlib
            // stream, so they are joined before unpacking.
            packed.insert(packed.end(), data, data + len);
        }
        at += 12 + len;
    }
    // Also catches a file without IHDR, where both are still 0, and sizes that turned negative in
    // the cast. The upper limit bounds the allocation below to about 64 MiB.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return false;
    std::vector<std::uint8_t> raw(std::size_t(height) * (std::size_t(width) * 4 + 1));
    uLongf size = static_cast<uLongf>(raw.size());
    // The unpacked size must match exactly: a longer stream fails in uncompress, a shorter one
    // fails the size comparison.
    if (uncompress(raw.data(), &size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK || size != raw.size())
        return false;
    rgba.clear();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = &raw[std::size_t(y) * (std::size_t(width) * 4 + 1)];
        if (row[0] != 0)
            return false;
        rgba.insert(rgba.end(), row + 1, row + 1 + width * 4);
    }
    return true;
}

std::vector<std::uint8_t> encode_ico(const std::vector<icon_image>& images)
{
    std::vector<std::vector<std::uint8_t>> blobs;
    for (const icon_image& im : images) {
        if (im.size >= 256) {
            blobs.push_back(encode_png(im.size, im.size, im.rgba));
            continue;
        }
        std::vector<std::uint8_t> b;
        put_le(b, 40, 4);
        put_le(b, static_cast<std::uint32_t>(im.size), 4);
        put_le(b, static_cast<std::uint32_t>(im.size * 2), 4);   // colour and mask rows
        put_le(b, 1, 2);
        put_le(b, 32, 2);
        put_le(b, 0, 4);
        // The mask has one bit per pixel, and its rows are padded to 4 bytes: size 16 gives 4
        // bytes, size 48 gives 8.
        const int mask_row = ((im.size + 31) / 32) * 4;
        put_le(b, static_cast<std::uint32_t>(im.size * im.size * 4 + mask_row * im.size), 4);
        put_le(b, 0, 4);
        put_le(b, 0, 4);
        put_le(b, 0, 4);
        put_le(b, 0, 4);
        // Bitmap rows go bottom up and pixels are stored as BGRA, the reverse of the input's row
        // order and with red and blue swapped.
        for (int y = im.size - 1; y >= 0; --y)
            for (int x = 0; x < im.size; ++x) {
                const std::uint8_t* p = &im.rgba[(std::size_t(y) * im.size + x) * 4];
                b.insert(b.end(), {p[2], p[1], p[0], p[3]});
            }
        b.insert(b.end(), std::size_t(mask_row) * im.size, 0);
        blobs.push_back(std::move(b));
    }
    std::vector<std::uint8_t> out;
    put_le(out, 0, 2);
    put_le(out, 1, 2);
    put_le(out, static_cast<std::uint32_t>(images.size()), 2);
    // Image data starts after the 6-byte header and one 16-byte entry per image, so at 38 for two
    // images. The blobs are built first because every entry needs its length and offset.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int s = images[i].size;
        // The field is one byte wide, and 0 stands for 256.
        out.push_back(static_cast<std::uint8_t>(s >= 256 ? 0 : s));
        out.push_back(static_cast<std::uint8_t>(s >= 256 ? 0 : s));
        out.push_back(0);
        out.push_back(0);
        put_le(out, 1, 2);
        put_le(out, 32, 2);
        put_le(out, static_cast<std::uint32_t>(blobs[i].size()), 4);
        put_le(out, offset, 4);
        offset += static_cast<std::uint32_t>(blobs[i].size());
    }
    for (const auto& b : blobs)
        out.insert(out.end(), b.begin(), b.end());
    return out;
}

// Returns false, with data untouched, when the file can't be opened; otherwise the old contents
// are replaced.
bool read_file(const std::string& path, std::vector<std::uint8_t>& data)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool write_file(const std::string& path, const std::vector<std::uint8_t>& data)
{
    // A failed open leaves the stream in a failed state, so the write does nothing and the result
    // is false.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(out);
}

} // namespace skin
