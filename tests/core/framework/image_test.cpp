#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/framework/component_event.h"
#include "core/framework/image.h"

namespace {

using kl1::image;

void fill_pattern(image& img)
{
    for (std::int64_t y = 0; y < img.height; ++y)
        for (std::int64_t x = 0; x < img.width * kl1::bytes_per_pixel(img.pixel_type); ++x)
            img.row(y)[x] = static_cast<std::uint8_t>(y * 31 + x);
}

bool same_picture(const image& a, const image& b)
{
    const auto bytes = a.width * kl1::bytes_per_pixel(a.pixel_type);
    for (std::int64_t y = 0; y < a.height; ++y)
        if (std::memcmp(a.row(y), b.row(y), static_cast<std::size_t>(bytes)) != 0)
            return false;
    return true;
}

TEST(Image, OwnBufferIsPackedAndZeroed)
{
    const std::pair<int, int> types[] = {{0, 4}, {1, 8}, {2, 8}, {3, 16}, {4, 4}, {5, 8}, {6, 16}};
    for (auto [type, bpp] : types) {
        image img(3, 2, type);
        EXPECT_TRUE(img.owns_pixels);
        EXPECT_FALSE(img.bottom_up);
        EXPECT_EQ(img.stride, 3 * bpp);
        const auto* p = static_cast<const std::uint8_t*>(img.pixels);
        EXPECT_TRUE(std::all_of(p, p + 6 * bpp, [](std::uint8_t v) { return v == 0; }));
    }
    EXPECT_THROW(image(1, 1, 7), std::invalid_argument);
    EXPECT_THROW(image(-1, 1, 3), std::invalid_argument);
    EXPECT_THROW(image(1LL << 40, 1LL << 40, 3), std::bad_alloc);
}

TEST(Image, CopyIntoEmptyRecordOwnsPackedCopy)
{
    image src(2, 3, kl1::pixel_argb32f);
    fill_pattern(src);
    src.bottom_up = true;
    image dst;
    image::copy_from(dst, src);
    EXPECT_TRUE(dst.owns_pixels);
    EXPECT_EQ(dst.width, 2);
    EXPECT_EQ(dst.height, 3);
    EXPECT_EQ(dst.stride, 32);
    EXPECT_TRUE(dst.bottom_up);
    EXPECT_NE(dst.pixels, src.pixels);
    EXPECT_TRUE(same_picture(dst, src));
}

TEST(Image, CopyKeepsMatchingBufferAndRepacksWideStrides)
{
    image src(2, 3, kl1::pixel_argb8);
    fill_pattern(src);
    image dst(2, 3, kl1::pixel_argb8);
    void* kept = dst.pixels;
    image::copy_from(dst, src);
    EXPECT_EQ(dst.pixels, kept);
    EXPECT_TRUE(same_picture(dst, src));

    // A foreign buffer with padding between rows.
    std::vector<std::uint8_t> host(5 * 20, 0xee);
    image wrapped;
    wrapped.pixels = host.data();
    wrapped.width = 3;
    wrapped.height = 5;
    wrapped.stride = 20;
    wrapped.pixel_type = kl1::pixel_argb8;
    fill_pattern(wrapped);
    image packed;
    image::copy_from(packed, wrapped);
    EXPECT_EQ(packed.stride, 12);
    EXPECT_TRUE(same_picture(packed, wrapped));
}

TEST(Image, CopyOntoSharedBufferGetsItsOwn)
{
    image src(2, 2, kl1::pixel_argb32f);
    fill_pattern(src);
    image alias;
    alias.pixels = src.pixels;
    alias.width = 2;
    alias.height = 2;
    alias.stride = src.stride;
    alias.pixel_type = src.pixel_type;
    image::copy_from(alias, src);
    EXPECT_TRUE(alias.owns_pixels);
    EXPECT_NE(alias.pixels, src.pixels);
    EXPECT_TRUE(same_picture(alias, src));
}

TEST(ComponentEvent, KeepsImagesOnlyWeakly)
{
    kl1::component_event empty(kl1::event_render, kl1::invalid_id, nullptr, nullptr);
    EXPECT_EQ(empty.source.lock(), nullptr);
    EXPECT_EQ(empty.result.lock(), nullptr);

    auto result = std::make_shared<image>(1, 1, kl1::pixel_argb32f);
    kl1::component_event e(kl1::event_render, kl1::invalid_id, nullptr, result);
    kl1::component_event copy = e;
    EXPECT_EQ(copy.result.lock(), result);
    result.reset();
    EXPECT_EQ(copy.result.lock(), nullptr);   // the event never keeps it alive
}

} // namespace
