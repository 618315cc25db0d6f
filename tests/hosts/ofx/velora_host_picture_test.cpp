// The stand-in host's pictures: PNG files of other programs read as they
// are, its own files readable by them, and the built-in chart.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include <windows.h>

#include "tools/velora-host/picture.h"
#include "tools/velora-host/stand_in_host.h"

namespace {

namespace fs = std::filesystem;

std::uint32_t crc32(const std::vector<std::uint8_t>& bytes, std::size_t from)
{
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        c ^= bytes[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> s));
}

void chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data)
{
    put32(png, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    put32(png, crc32(body, 0));
}

// A 16-bit PNG written by hand, byte for byte as the format says (samples
// big-endian, the image data as one stored deflate block): RGBA (colour
// type 6), grey (0) or grey and alpha (4).
std::vector<std::uint8_t> handmade_png(int w, int h, const std::vector<std::uint16_t>& samples,
                                       std::uint8_t colour_type = 6)
{
    const int channels = colour_type == 6 ? 4 : colour_type == 4 ? 2 : colour_type == 2 ? 3 : 1;
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        for (int i = 0; i < w * channels; ++i) {
            const std::uint16_t v = samples[static_cast<std::size_t>(y * w * channels + i)];
            raw.push_back(static_cast<std::uint8_t>(v >> 8));
            raw.push_back(static_cast<std::uint8_t>(v));
        }
    }
    std::vector<std::uint8_t> z = {0x78, 0x01, 0x01, static_cast<std::uint8_t>(raw.size()),
                                   static_cast<std::uint8_t>(raw.size() >> 8),
                                   static_cast<std::uint8_t>(~raw.size()), static_cast<std::uint8_t>(~raw.size() >> 8)};
    z.insert(z.end(), raw.begin(), raw.end());
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(w));
    put32(header, static_cast<std::uint32_t>(h));
    header.insert(header.end(), {16, colour_type, 0, 0, 0});
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});
    return png;
}

TEST(HostPicture, SixteenBitFilesKeepEverySampleThroughReadAndWrite)
{
    const std::vector<std::uint16_t> samples = {0x1234, 0x5678, 0x9abc, 0xffff, 0x0001, 0x0100, 0x8000, 0x7fff,
                                                0,      65535,  0x00ff, 0xff00, 0x0102, 0x0304, 0x0506, 0x0708};
    const fs::path dir = fs::temp_directory_path() / ("velora-picture-" + std::to_string(GetCurrentProcessId()));
    fs::create_directories(dir);
    {
        const auto png = handmade_png(2, 2, samples);
        std::ofstream(dir / "in.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                                static_cast<std::streamsize>(png.size()));
    }
    const velora_host::picture in = velora_host::read_png(dir / "in.png");
    ASSERT_EQ(in.width, 2);
    ASSERT_EQ(in.height, 2);
    EXPECT_EQ(in.rgba, samples) << "read as the file holds them";

    velora_host::write_png(dir / "out.png", in, 16);
    EXPECT_EQ(velora_host::read_png(dir / "out.png").rgba, samples) << "written in the file's byte order";

    velora_host::write_png(dir / "out8.png", in, 8);
    const velora_host::picture eight = velora_host::read_png(dir / "out8.png");
    EXPECT_EQ(eight.rgba[0], 0x1212) << "0x1234 as 8 bits is 0x12, read back times 257";
    EXPECT_EQ(eight.rgba[3], 0xffff);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

TEST(HostPicture, SixteenBitGreyFilesAreReadAsSixteenBits)
{
    // Values whose low bytes differ from their high bytes: an 8-bit read
    // (or a swapped one) cannot give them back.
    const std::vector<std::uint16_t> grey = {0x1234, 0x0001, 0xfffe, 0x8000, 0x00ff, 0x7f80};
    const fs::path dir = fs::temp_directory_path() / ("velora-grey-" + std::to_string(GetCurrentProcessId()));
    fs::create_directories(dir);
    auto write = [&](const char* file, const std::vector<std::uint8_t>& png) {
        std::ofstream(dir / file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                          static_cast<std::streamsize>(png.size()));
        return velora_host::read_png(dir / file);
    };
    const velora_host::picture plain = write("grey.png", handmade_png(3, 2, grey, 0));
    std::vector<std::uint16_t> with_alpha;
    for (std::size_t i = 0; i < grey.size(); ++i)
        with_alpha.insert(with_alpha.end(), {grey[i], static_cast<std::uint16_t>(0x0102 * (i + 1))});
    const velora_host::picture alpha = write("grey-alpha.png", handmade_png(3, 2, with_alpha, 4));
    ASSERT_EQ(plain.rgba.size(), 6u * 4u);
    ASSERT_EQ(alpha.rgba.size(), 6u * 4u);
    for (std::size_t i = 0; i < grey.size(); ++i) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(plain.rgba[i * 4 + c], grey[i]) << "pixel " << i;
            EXPECT_EQ(alpha.rgba[i * 4 + c], grey[i]) << "pixel " << i;
        }
        EXPECT_EQ(plain.rgba[i * 4 + 3], 65535);
        EXPECT_EQ(alpha.rgba[i * 4 + 3], with_alpha[i * 2 + 1]);
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

TEST(HostPicture, UnreadableFilesAreReportedWithTheirName)
{
    const fs::path missing = fs::temp_directory_path() / "velora-no-such-picture.png";
    try {
        velora_host::read_png(missing);
        ADD_FAILURE();
    } catch (const velora_host::host_error& e) {
        EXPECT_EQ(e.exit_code, velora_host::exit_bad_input);
        EXPECT_NE(std::string(e.what()).find("velora-no-such-picture.png"), std::string::npos) << e.what();
    }
}

TEST(HostPicture, TheChartHoldsRampsAndPatches)
{
    const velora_host::picture chart = velora_host::make_test_chart();
    ASSERT_EQ(chart.width, 960);
    ASSERT_EQ(chart.height, 540);
    // The smooth grey ramp rises from left to right.
    const int ramp = 540 * 4 / 10 + 10;
    for (int x = 1; x < 960; ++x)
        ASSERT_GE(chart.at(x, ramp)[0], chart.at(x - 1, ramp)[0]);
    EXPECT_LT(chart.at(0, ramp)[0], 256);
    EXPECT_GT(chart.at(959, ramp)[0], 65000);
    // The palest skin patch: red above green above blue.
    const std::uint16_t* skin = chart.at(60, 380);
    EXPECT_GT(skin[0], skin[1]);
    EXPECT_GT(skin[1], skin[2]);
    EXPECT_EQ(skin[3], 65535);
}

} // namespace
