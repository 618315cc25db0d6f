// The image path through PluginMain: the document's channels read into
// floats on Photoshop's scales, every pixel through the component under the
// selection, written back, with progress; the reduced preview read; and the
// display colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <cstring>

#include "core/component/lut_mixer.h"
#include "core/framework/chost.h"
#include "core/lut/lut17.h"
#include "hosts/common/display_grid.h"
#include "hosts/ps/ps_pixels.h"
#include "ps_fixture.h"
#include "support/pixel_checks.h"
#include "tools/ps-host/settings.h"

namespace {

using namespace kl1::photoshop;
using ps_host::code;
using ps_test::linked_filter;

ps_host::descriptor state_script(const kl1::state_bytes& block)
{
    ps_host::descriptor d;
    d.put(ps_host::state_text_key, ps_host::value::of_text(ps_test::hex_text(block)));
    return d;
}

// The render table a component with this state renders with.
std::shared_ptr<const kl1::lut17> table_of(const kl1::state_bytes& block)
{
    std::shared_ptr<kl1::icomponent_v1> c(new kl1::velora());
    c->set_host(std::make_shared<kl1::chost_v1>(c));
    EXPECT_TRUE(c->set_state(block, true));
    c->on_event(kl1::component_event(kl1::event_render_setup, kl1::invalid_id));
    return kl1::published_render_table(*c);
}

float read_sample(int v, int depth) { return depth == 16 ? from_16bit(static_cast<std::uint16_t>(v)) : from_8bit(static_cast<std::uint8_t>(v)); }
int write_sample(float v, int depth) { return depth == 16 ? to_16bit(v) : to_8bit(v); }

// What the filter must write for a pixel of the source under weight m.
std::array<int, 3> expected(const kl1::lut17& table, const ps_host::document& source, int x, int y, float m)
{
    const kl1::float4 in{m, read_sample(source.channels[0].get(x, y), source.depth),
                         read_sample(source.channels[1].get(x, y), source.depth),
                         read_sample(source.channels[2].get(x, y), source.depth)};
    const float lowest = -1.0f / 65535.0f;
    const auto hold = [&](float v) { return v > lowest ? (v < 1.0f ? v : 1.0f) : lowest; };
    const kl1::float4 out = kl1::lut17_lookup(table, {hold(in.a), hold(in.r), hold(in.g), hold(in.b)});
    if (m == 1.0f)
        return {write_sample(out.r, source.depth), write_sample(out.g, source.depth), write_sample(out.b, source.depth)};
    return {write_sample(in.r + (out.r - in.r) * m, source.depth), write_sample(in.g + (out.g - in.g) * m, source.depth),
            write_sample(in.b + (out.b - in.b) * m, source.depth)};
}

void expect_filtered(const ps_host::document& before, const ps_host::document& after, const kl1::lut17& table,
                     const std::function<float(int, int)>& weight, const std::string& what)
{
    int wrong = 0;
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x) {
            const auto want = expected(table, before, x, y, weight(x, y));
            for (int c = 0; c < 3; ++c)
                if (after.channels[c].get(x, y) != want[static_cast<std::size_t>(c)] && ++wrong <= 5)
                    ADD_FAILURE() << what << ": pixel " << x << "," << y << " channel " << c << " is "
                                  << after.channels[c].get(x, y) << ", want " << want[static_cast<std::size_t>(c)];
        }
    EXPECT_EQ(wrong, 0) << what;
}

TEST(ImagePath, WithoutASelectionEveryPixelIsTheComponentsOutput)
{
    for (int depth : {8, 16}) {
        linked_filter f;
        const kl1::state_bytes state = ps_test::example_state(80.0f);
        auto doc = ps_test::pattern_document(37, 23, depth, 16);
        const auto before = doc;
        const auto r = f.run(doc, state_script(state));
        ASSERT_EQ(r.result, 0) << depth;
        expect_filtered(before, doc, *table_of(state), [](int, int) { return 1.0f; }, std::to_string(depth) + " bits");
        EXPECT_EQ(f.host.plane_writes, 3);
        // Without a selection every mask value and every source alpha is 1.
        const auto& host = f.host_object();
        ASSERT_TRUE(host.mask_image && host.source_image);
        const kl1::float4 m = test_support::pixel(*host.mask_image, 5, 5);
        const kl1::float4 s = test_support::pixel(*host.source_image, 5, 5);
        EXPECT_EQ(m.a, 1.0f);
        EXPECT_EQ(m.b, 1.0f);
        EXPECT_EQ(s.a, 1.0f);
    }
}

TEST(ImagePath, UnderAHalfSelectionThePixelLiesHalfWay)
{
    for (int depth : {8, 16}) {
        linked_filter f;
        const kl1::state_bytes state = ps_test::example_state(100.0f);
        auto doc = ps_test::pattern_document(16, 9, depth, 8);
        doc.add_selection();
        const int half = depth == 16 ? 16384 : 128;
        for (int y = 0; y < doc.height; ++y)
            for (int x = 0; x < doc.width; ++x)
                doc.selection->set(x, y, static_cast<std::uint16_t>(half));
        const auto before = doc;
        ASSERT_EQ(f.run(doc, state_script(state)).result, 0);
        const float m = depth == 16 ? 0.5f : 128.0f / 255.0f;
        expect_filtered(before, doc, *table_of(state), [&](int, int) { return m; }, std::to_string(depth) + " bits");
        EXPECT_EQ(test_support::pixel(*f.host_object().mask_image, 3, 3).g, m);
        EXPECT_EQ(test_support::pixel(*f.host_object().source_image, 3, 3).a, m);
    }
}

TEST(ImagePath, AFeatheredSelectionBlendsEachPixelByItsOwnWeight)
{
    linked_filter f;
    const kl1::state_bytes state = ps_test::example_state(100.0f);
    auto doc = ps_test::pattern_document(64, 8, 8, 32);
    doc.add_selection();
    for (int y = 0; y < doc.height; ++y)
        for (int x = 0; x < doc.width; ++x)
            doc.selection->set(x, y, static_cast<std::uint16_t>(x * 255 / 63));
    const auto before = doc;
    ASSERT_EQ(f.run(doc, state_script(state)).result, 0);
    expect_filtered(before, doc, *table_of(state), [](int x, int) { return mask_from_8bit(static_cast<std::uint8_t>(x * 255 / 63)); },
                    "a ramp from unselected to selected");
    for (int y = 0; y < doc.height; ++y)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(doc.channels[c].get(0, y), before.channels[c].get(0, y)) << "unselected pixels keep their value";
}

TEST(ImagePath, EverySixteenBitValueComesBackUnchangedOutsideTheSelection)
{
    linked_filter f;
    auto doc = ps_host::document::make(32769, 1, 16, 256);
    for (int x = 0; x <= 32768; ++x)
        for (int c = 0; c < 3; ++c)
            doc.channels[c].set(x, 0, static_cast<std::uint16_t>(c == 1 ? 32768 - x : x));
    doc.add_selection();   // all zero: nothing selected
    const auto before = ps_test::samples_of(doc);
    ASSERT_EQ(f.run(doc, state_script(ps_test::example_state(100.0f))).result, 0);
    EXPECT_TRUE(ps_test::samples_of(doc) == before);
    // The values as the filter read them.
    const auto& s = *f.host_object().source_image;
    EXPECT_EQ(test_support::pixel(s, 0, 0).r, -1.0f / 65535.0f);
    EXPECT_EQ(test_support::pixel(s, 32768, 0).r, 1.0f);
    EXPECT_EQ(test_support::pixel(s, 0, 0).g, 1.0f);
}

TEST(ImagePath, ProgressComesAfterRowsZeroEightAndSixteenOfSeventeen)
{
    linked_filter f;
    auto doc = ps_test::pattern_document(5, 17, 8);
    const auto r = f.run(doc);
    ASSERT_EQ(r.result, 0);
    EXPECT_EQ(r.progress, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 2}, {1, 2}, {2, 2}}));
}

TEST(ImagePath, TheUserStoppingTheFilterCancelsTheRunAndWritesNothing)
{
    ps_host::session_options o;
    o.abort_after_progress = 2;
    linked_filter f(o);
    auto doc = ps_test::pattern_document(5, 40, 16);
    const auto before = ps_test::samples_of(doc);
    const auto r = f.run(doc);
    EXPECT_EQ(r.result, ps::userCanceledErr);
    EXPECT_EQ(r.progress.size(), 2u);
    EXPECT_EQ(f.host.plane_writes, 0);
    EXPECT_TRUE(ps_test::samples_of(doc) == before);
}

// read_source of a preview, by hand between selectors.
struct preview : ::testing::Test {
    linked_filter f;
    ps::int16 result = 0;
    void read(ps_host::document& doc)
    {
        f.host.begin(doc, {});
        ASSERT_EQ(f.host.call(ps::filterSelectorPrepare), 0);
        globals->filter_record = &f.host.record();
        globals->result = &result;
        globals->document_info = f.host.record().documentInfo;
        EXPECT_TRUE(f.host_object().read_source(globals, true));
        EXPECT_EQ(result, 0);
        globals->filter_record = nullptr;
        globals->result = nullptr;
    }
    void TearDown() override { f.host.end(); }
};

TEST_F(preview, A4000By3000DocumentIsReadAt2800By2100AndAveragedTo1400By1050)
{
    auto doc = ps_test::pattern_document(4000, 3000, 16, 256);
    read(doc);
    const auto& s = *f.host_object().source_image;
    EXPECT_EQ(s.width, 1400);
    EXPECT_EQ(s.height, 1050);
    ASSERT_EQ(f.host.scaled_reads.size(), 3u) << "the three colour channels; no selection";
    for (const auto& r : f.host.scaled_reads) {
        EXPECT_EQ(r.destination.right, 2800);
        EXPECT_EQ(r.destination.bottom, 2100);
        EXPECT_EQ(r.source.right, 4000);
        EXPECT_EQ(r.source.bottom, 3000);
    }
    // Pixel (x, y) is the integer mean of the scaled read's 2 x 2 block.
    const auto* ports = globals->channel_ports;
    std::vector<std::uint16_t> twice(2800u * 2100u);
    ps::VRect rect{0, 0, 2100, 2800};
    const ps::PSScaling scaling{{0, 0, 3000, 4000}, rect};
    const ps::PixelMemoryDesc memory{twice.data(), 2800 * 16, 16, 0, 16};
    ASSERT_EQ(ports->ReadScaledPixels(f.host.target_channels()[1].port, &rect, &scaling, &memory), 0);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{1399, 1049}, std::pair{700, 300}, std::pair{13, 1000}}) {
        const auto at = [&](int i, int j) { return std::uint32_t{twice[static_cast<std::size_t>(j) * 2800 + i]}; };
        const auto mean = static_cast<std::uint16_t>((at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1)
                                                      + at(2 * x + 1, 2 * y + 1)) >> 2);
        EXPECT_EQ(test_support::pixel(s, x, y).g, from_16bit(mean)) << x << "," << y;
    }
}

TEST_F(preview, APortraitDocumentKeepsItsShape)
{
    auto doc = ps_test::pattern_document(1500, 2000, 8, 256);
    read(doc);
    EXPECT_EQ(f.host_object().source_image->width, 1050);
    EXPECT_EQ(f.host_object().source_image->height, 1400);
}

TEST_F(preview, A1400By1000DocumentIsReadAtFullSize)
{
    auto doc = ps_test::pattern_document(1400, 1000, 8, 256);
    read(doc);
    EXPECT_EQ(f.host_object().source_image->width, 1400);
    EXPECT_EQ(f.host_object().source_image->height, 1000);
    EXPECT_TRUE(f.host.scaled_reads.empty());
    EXPECT_EQ(f.host.full_reads, 3);
    EXPECT_EQ(test_support::pixel(*f.host_object().source_image, 10, 20).b, from_8bit(static_cast<std::uint8_t>(doc.channels[2].get(10, 20))));
}

TEST_F(preview, AThinDocumentKeepsOneRow)
{
    auto doc = ps_test::pattern_document(5000, 2, 8, 256);
    read(doc);
    EXPECT_EQ(f.host_object().source_image->width, 1400);
    EXPECT_EQ(f.host_object().source_image->height, 1);
}

// A read takes over the buffers of the images it replaces only when no one
// else holds them, and what it gives is what new images would hold: the
// document's pixels and a cleared result.
TEST_F(preview, ASecondReadGivesNewImagesWithACleanResult)
{
    auto doc = ps_test::pattern_document(300, 200, 16, 64);
    read(doc);
    std::vector<std::uint8_t> source_pixels(static_cast<std::size_t>(300 * 200 * 16));
    std::memcpy(source_pixels.data(), f.host_object().source_image->pixels, source_pixels.size());
    std::memset(f.host_object().result_image->pixels, 0x5a, source_pixels.size());   // as a render leaves it
    const void* const first_result = f.host_object().result_image.get();
    f.host.end();

    read(doc);
    const auto& host = f.host_object();
    EXPECT_NE(static_cast<const void*>(host.result_image.get()), first_result) << "a new image";
    EXPECT_EQ(std::memcmp(host.source_image->pixels, source_pixels.data(), source_pixels.size()), 0);
    const auto* r = static_cast<const std::uint8_t*>(host.result_image->pixels);
    EXPECT_TRUE(std::all_of(r, r + source_pixels.size(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(test_support::pixel(*host.mask_image, 299, 199).a, 1.0f);
    f.host.end();

    // An image someone else holds keeps its pixels.
    const auto held = host.result_image;
    std::memset(held->pixels, 0x33, source_pixels.size());
    read(doc);
    EXPECT_NE(f.host_object().result_image, held);
    const auto* h = static_cast<const std::uint8_t*>(held->pixels);
    EXPECT_TRUE(std::all_of(h, h + source_pixels.size(), [](std::uint8_t b) { return b == 0x33; }));
}

TEST(ImagePath, ARunAfterARunRendersOnlyItsOwnDocument)
{
    linked_filter f;
    const kl1::state_bytes state = ps_test::example_state(90.0f);
    auto first = ps_test::pattern_document(37, 23, 16, 16);
    first.add_selection();
    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x)
            first.selection->set(x, y, static_cast<std::uint16_t>(x * 32768 / 36));
    ASSERT_EQ(f.run(first, state_script(state)).result, 0);
    auto second = ps_test::pattern_document(37, 23, 16, 16);
    for (auto& c : second.channels)
        for (int y = 0; y < second.height; ++y)
            for (int x = 0; x < second.width; ++x)
                c.set(x, y, static_cast<std::uint16_t>(32768 - c.get(x, y)));
    const auto before = second;
    ASSERT_EQ(f.run(second, state_script(state)).result, 0);
    expect_filtered(before, second, *table_of(state), [](int, int) { return 1.0f; }, "the second run");
}

TEST(DisplayColours, PreviewRowsGoThroughTheColourSpaceSuite)
{
    linked_filter f;
    auto doc = ps_test::pattern_document(2, 2, 8);
    f.host.begin(doc, {});
    ASSERT_EQ(f.host.call(ps::filterSelectorPrepare), 0);
    kl1::image picture(40000, 2, kl1::pixel_argb32f);
    const kl1::float4 p{1.0f, 0.5f, 0.25f, 1.0f};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 40000; ++x)
            std::memcpy(picture.row(y) + 16 * x, &p, 16);
    EXPECT_TRUE(f.host_object().to_display_colors(picture));
    EXPECT_EQ(f.host.color_conversions, 4) << "two rows in two pieces each";
    const kl1::float4 q = test_support::pixel(picture, 39999, 1);
    EXPECT_EQ(q.r, 127.0f / 255.0f);
    EXPECT_EQ(q.g, 63.0f / 255.0f);
    EXPECT_EQ(q.a, 1.0f);
    float colour[4] = {0.3f, 0.49f, 0.5f, 1.0f};
    EXPECT_TRUE(f.host_object().from_display_color(colour));
    EXPECT_EQ(colour[0], 0.3f) << "alpha is kept";
    EXPECT_EQ(colour[1], kl1::display_grid_value(8)) << "the nearest grid value, 120 / 255";
    EXPECT_EQ(colour[3], kl1::display_grid_value(17));
    f.host.end();
    EXPECT_TRUE(f.host.suites_held.count(ps::kPSColorSpaceSuite) == 0) << "released after use";
}

TEST(DisplayColours, WithoutTheSuiteThePreviewIsShownUnconverted)
{
    ps_host::session_options o;
    o.offer_color_space_suite = false;
    linked_filter f(o);
    auto doc = ps_test::pattern_document(2, 2, 8);
    f.host.begin(doc, {});
    ASSERT_EQ(f.host.call(ps::filterSelectorPrepare), 0);
    kl1::image picture(3, 1, kl1::pixel_argb32f);
    EXPECT_FALSE(f.host_object().to_display_colors(picture));
    float colour[4] = {1, 0.5f, 0.5f, 0.5f};
    EXPECT_FALSE(f.host_object().from_display_color(colour));
    EXPECT_EQ(colour[1], 0.5f);
    f.host.end();
}

} // namespace
