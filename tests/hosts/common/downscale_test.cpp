// The preview downscale every adapter's editor works on: sizes, box
// averages, row order and every source pixel type.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/framework/float4.h"
#include "hosts/common/downscale.h"
#include "support/pixel_checks.h"

namespace {

using kl1::DownscaleToFit;
using kl1::float4;
using kl1::image;

using test_support::expect_pixel;
using test_support::pixel;

// An image over memory the test owns.
std::shared_ptr<image> wrap(void* pixels, std::int64_t w, std::int64_t h, std::int64_t stride, std::int32_t type,
                            bool bottom_up = false)
{
    auto im = std::make_shared<image>();
    im->pixels = pixels;
    im->width = w;
    im->height = h;
    im->stride = stride;
    im->pixel_type = type;
    im->bottom_up = bottom_up;
    return im;
}

TEST(Downscale, TheLongerSideFitsAndNothingGrows)
{
    struct case_t {
        std::int64_t w, h, max, want_w, want_h;
    };
    const case_t cases[] = {
        {7680, 4320, 3840, 3840, 2160}, {1000, 4000, 3840, 960, 3840}, {800, 600, 3840, 800, 600},
        {4096, 2160, 3840, 3840, 2025}, {4096, 2160, 1600, 1600, 843}, {4, 2, 2, 2, 1},
        {600, 600, 256, 256, 256},      {3, 9000, 3840, 1, 3840},
    };
    for (const auto& c : cases) {
        // Every row is the same row in memory: the sizes cost no memory.
        std::vector<std::uint8_t> row(static_cast<std::size_t>(c.w) * 4, 128);
        const auto dst = DownscaleToFit(*wrap(row.data(), c.w, c.h, 0, kl1::pixel_rgba8), c.max);
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.max);
        EXPECT_EQ(dst->width, c.want_w) << what;
        EXPECT_EQ(dst->height, c.want_h) << what;
        EXPECT_EQ(dst->pixel_type, kl1::pixel_argb32f) << what;
        EXPECT_EQ(dst->stride, c.want_w * 16) << what;
        EXPECT_TRUE(dst->owns_pixels) << what;
        expect_pixel(pixel(*dst, dst->width - 1, dst->height - 1), {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 128 / 255.0f},
                     what);
    }
}

TEST(Downscale, EachBoxIsAveragedAndClampedIntoFloat4Order)
{
    // 4 x 2, red first; left box: red 0.1 .. 0.4, right box: HDR red 3.0,
    // green below 0.
    const float rgba[2][4][4] = {
        {{0.1f, 0.2f, 0.3f, 1.0f}, {0.2f, 0.2f, 0.3f, 1.0f}, {3.0f, -0.5f, 0.5f, 0.5f}, {3.0f, -0.5f, 0.5f, 0.5f}},
        {{0.3f, 0.2f, 0.3f, 1.0f}, {0.4f, 0.2f, 0.3f, 1.0f}, {3.0f, -0.5f, 0.7f, 0.5f}, {3.0f, -0.5f, 0.7f, 0.5f}},
    };
    const auto dst = DownscaleToFit(*wrap(const_cast<float*>(&rgba[0][0][0]), 4, 2, 64, kl1::pixel_rgba32f), 2);
    ASSERT_EQ(dst->width, 2);
    ASSERT_EQ(dst->height, 1);
    expect_pixel(pixel(*dst, 0, 0), {1.0f, 0.25f, 0.2f, 0.3f}, "left box");
    expect_pixel(pixel(*dst, 1, 0), {0.5f, 1.0f, 0.0f, 0.6f}, "right box, clamped");
}

TEST(Downscale, RowsAreTakenFromTheTopWhateverTheOrderInMemory)
{
    // 4 x 5 to 1 x 2: the upper output row averages picture rows 0-1, the
    // lower one rows 2-4; picture row k has red k / 10.
    auto make = [](bool bottom_up) {
        std::vector<float> buffer(4 * 5 * 4, 1.0f);
        for (int k = 0; k < 5; ++k)
            for (int x = 0; x < 4; ++x)
                buffer[static_cast<std::size_t>(((bottom_up ? 4 - k : k) * 4 + x) * 4)] = static_cast<float>(k) / 10.0f;
        return buffer;
    };
    for (bool bottom_up : {false, true}) {
        std::vector<float> buffer = make(bottom_up);
        const auto dst = DownscaleToFit(*wrap(buffer.data(), 4, 5, 64, kl1::pixel_rgba32f, bottom_up), 2);
        ASSERT_EQ(dst->width, 1);
        ASSERT_EQ(dst->height, 2);
        EXPECT_EQ(dst->bottom_up, bottom_up);
        EXPECT_NEAR(pixel(*dst, 0, 0).r, 0.05f, 1e-6) << bottom_up;
        EXPECT_NEAR(pixel(*dst, 0, 1).r, 0.3f, 1e-6) << bottom_up;
    }
}

TEST(Downscale, EverySourceTypeIsReadInItsOwnOrderAndScale)
{
    struct case_t {
        std::int32_t type;
        std::vector<std::uint8_t> bytes;
        float4 want;
    };
    auto bytes_of = [](const auto& values) {
        std::vector<std::uint8_t> b(sizeof values);
        std::memcpy(b.data(), &values, sizeof values);
        return b;
    };
    const std::uint16_t ae[4] = {32767, 16384, 0, 32767};
    const std::uint16_t full[4] = {65535, 32768, 0, 65535};
    const float floats[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    const case_t cases[] = {
        {kl1::pixel_argb8, {255, 51, 0, 102}, {1.0f, 0.2f, 0.0f, 0.4f}},
        {kl1::pixel_argb16, bytes_of(full), {1.0f, 32768 / 65535.0f, 0.0f, 1.0f}},
        {kl1::pixel_argb16_ae, bytes_of(ae), {1.0f, 16384 / 32767.0f, 0.0f, 1.0f}},
        {kl1::pixel_argb32f, bytes_of(floats), {0.25f, 0.5f, 0.75f, 1.0f}},
        {kl1::pixel_rgba8, {255, 51, 0, 102}, {0.4f, 1.0f, 0.2f, 0.0f}},
        {kl1::pixel_rgba16, bytes_of(full), {1.0f, 1.0f, 32768 / 65535.0f, 0.0f}},
        {kl1::pixel_rgba32f, bytes_of(floats), {1.0f, 0.25f, 0.5f, 0.75f}},
    };
    for (auto c : cases) {
        const auto dst = DownscaleToFit(*wrap(c.bytes.data(), 1, 1, static_cast<std::int64_t>(c.bytes.size()), c.type), 3840);
        ASSERT_EQ(dst->width * dst->height, 1) << c.type;
        expect_pixel(pixel(*dst, 0, 0), c.want, "type " + std::to_string(c.type));
    }
}

TEST(Downscale, NothingToReadGivesAnEmptyPicture)
{
    std::vector<float> one(4, 0.5f);
    for (const auto& src : {wrap(one.data(), 0, 5, 0, kl1::pixel_rgba32f), wrap(one.data(), 5, 0, 80, kl1::pixel_rgba32f),
                            wrap(nullptr, 2, 2, 32, kl1::pixel_rgba32f), wrap(one.data(), 1, 1, 16, 9)}) {
        const auto dst = DownscaleToFit(*src, 3840);
        EXPECT_EQ(dst->width * dst->height, 0);
        EXPECT_EQ(dst->pixel_type, kl1::pixel_argb32f);
    }
}

} // namespace
