// The render action's pixel path: depths and their scales, clamping, the
// render window against both images, the host's row layout, and images the
// host does not deliver. The probe looks pixels up as
// out = {a, r * Gain, Invert ? 1 - g : g, b}.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include <windows.h>

#include "ofx_session.h"
#include "session/editor_user.h"
#include "tools/velora-host/picture.h"

namespace {

using velora_host::frame;
using velora_host::frame_sample;
using velora_test::ofx_session;
using velora_test::param;

// Fills every pixel from f(x, y, channel) in [0, 1], written at the depth.
template <typename F>
void fill(frame& fr, F f)
{
    for (std::int64_t y = fr.bounds.y1; y < fr.bounds.y2; ++y)
        for (std::int64_t x = fr.bounds.x1; x < fr.bounds.x2; ++x)
            for (int c = 0; c < 4; ++c) {
                const float v = f(x, y, c);
                std::uint8_t* p = fr.pixel(x, y);
                if (fr.depth == "OfxBitDepthByte")
                    p[c] = static_cast<std::uint8_t>(std::lround(v * 255.0f));
                else if (fr.depth == "OfxBitDepthShort") {
                    const auto s = static_cast<std::uint16_t>(std::lround(v * 65535.0f));
                    std::memcpy(p + 2 * c, &s, 2);
                } else
                    std::memcpy(p + 4 * c, &v, 4);
            }
}

float gradient(std::int64_t x, std::int64_t y, int c)
{
    return std::fmod(0.05f * static_cast<float>(x) + 0.11f * static_cast<float>(y) + 0.27f * c, 1.0f);
}

struct render_fixture : ::testing::Test {
    ofx_session s{VELORA_PROBE_BUNDLE};
    std::unique_ptr<velora_host::host_effect> e;

    void SetUp() override
    {
        ASSERT_TRUE(s.start());
        e = s.create([](auto& fx) {
            param(fx, "Gain").value = {0.5};
            param(fx, "Invert").value = {1.0};
        });
        ASSERT_TRUE(e);
    }
};

// What the probe makes of one sample at a depth: read, clamped, looked up,
// written back rounded.
float expected(const std::string& depth, float in, int channel)
{
    const float scale = depth == "OfxBitDepthByte" ? 255.0f : depth == "OfxBitDepthShort" ? 65535.0f : 1.0f;
    float v = depth == "OfxBitDepthFloat" ? in : std::round(in * scale) / scale;
    v = std::min(std::max(v, 0.0f), 1.0f);
    if (channel == 0)
        v *= 0.5f;
    if (channel == 1)
        v = 1.0f - v;
    return depth == "OfxBitDepthFloat" ? v : std::roundf(v * scale) / scale;
}

TEST_F(render_fixture, EachDepthIsReadScaledLookedUpAndWrittenBack)
{
    for (const char* depth : {"OfxBitDepthByte", "OfxBitDepthShort", "OfxBitDepthFloat"}) {
        frame src = frame::make(depth, {-3, 2, 21, 15});
        fill(src, gradient);
        frame out = frame::make(depth, src.bounds);
        ASSERT_EQ(s.host.render(*e, &src, &out, src.bounds), ofx::stat_ok) << depth;
        for (std::int64_t y = src.bounds.y1; y < src.bounds.y2; ++y)
            for (std::int64_t x = src.bounds.x1; x < src.bounds.x2; ++x)
                for (int c = 0; c < 4; ++c)
                    ASSERT_FLOAT_EQ(frame_sample(out, x, y, c), expected(depth, gradient(x, y, c), c))
                        << depth << " at " << x << "," << y << " channel " << c;
    }
}

TEST_F(render_fixture, SamplesAreClampedAndIntegerDepthsRoundToNearest)
{
    param(*e, "Invert").value = {0.0};
    param(*e, "Gain").value = {1.0};
    frame f = frame::make("OfxBitDepthFloat", {0, 0, 1, 1});
    const float hdr[4] = {1.7f, -0.2f, 0.3f, 0.4f};
    std::memcpy(f.pixel(0, 0), hdr, sizeof hdr);
    frame out = frame::make("OfxBitDepthFloat", f.bounds);
    ASSERT_EQ(s.host.render(*e, &f, &out, f.bounds), ofx::stat_ok);
    EXPECT_EQ(frame_sample(out, 0, 0, 0), 1.0f);
    EXPECT_EQ(frame_sample(out, 0, 0, 1), 0.0f);
    EXPECT_EQ(frame_sample(out, 0, 0, 2), 0.3f);
    EXPECT_EQ(frame_sample(out, 0, 0, 3), 0.4f);

    // 8 bits: (255, 128, 0, 255) at gain 0.5 gives red 0.5, written as 128.
    param(*e, "Gain").value = {0.5};
    frame b = frame::make("OfxBitDepthByte", {0, 0, 1, 1});
    const std::uint8_t px[4] = {255, 128, 0, 255};
    std::memcpy(b.pixel(0, 0), px, 4);
    frame bout = frame::make("OfxBitDepthByte", b.bounds);
    ASSERT_EQ(s.host.render(*e, &b, &bout, b.bounds), ofx::stat_ok);
    EXPECT_EQ(bout.pixel(0, 0)[0], 128);
    EXPECT_EQ(bout.pixel(0, 0)[1], 128);
    EXPECT_EQ(bout.pixel(0, 0)[2], 0);
    EXPECT_EQ(bout.pixel(0, 0)[3], 255);

    // 16 bits run over 0..65535: full red at gain 0.5 is 32767.5, rounded up.
    frame w = frame::make("OfxBitDepthShort", {0, 0, 1, 1});
    const std::uint16_t wpx[4] = {65535, 32768, 0, 65535};
    std::memcpy(w.pixel(0, 0), wpx, 8);
    frame wout = frame::make("OfxBitDepthShort", w.bounds);
    ASSERT_EQ(s.host.render(*e, &w, &wout, w.bounds), ofx::stat_ok);
    std::uint16_t got[4];
    std::memcpy(got, wout.pixel(0, 0), 8);
    EXPECT_EQ(got[0], 32768);
    EXPECT_EQ(got[1], 32768);
    EXPECT_EQ(got[3], 65535);
}

// Output frames start with this byte everywhere: what the plug-in must not
// touch still holds it afterwards.
constexpr std::uint8_t untouched = 0xA7;

frame sentinel_frame(const std::string& depth, ofx::rect_i bounds, std::int64_t padding = 0, bool upside_down = false)
{
    frame f = frame::make(depth, bounds, padding, upside_down);
    std::fill(f.storage.begin(), f.storage.end(), untouched);
    return f;
}

bool pixel_untouched(frame& f, std::int64_t x, std::int64_t y)
{
    const std::uint8_t* p = f.pixel(x, y);
    for (int i = 0; i < frame::pixel_bytes(f.depth); ++i)
        if (p[i] != untouched)
            return false;
    return true;
}

TEST_F(render_fixture, OnlyPixelsInsideTheWindowAndBothImagesAreWritten)
{
    struct case_t {
        const char* what;
        ofx::rect_i src, out, window;
    };
    const case_t cases[] = {
        {"window beyond both images", {0, 0, 8, 6}, {0, 0, 8, 6}, {-5, -5, 20, 20}},
        {"window inside", {0, 0, 8, 6}, {0, 0, 8, 6}, {2, 1, 5, 4}},
        {"source smaller than output", {2, 2, 6, 5}, {0, 0, 8, 6}, {0, 0, 8, 6}},
        {"images apart", {0, 0, 3, 3}, {5, 3, 8, 6}, {0, 0, 8, 6}},
        {"extreme window", {0, 0, 8, 6}, {-4, -4, 4, 4}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
    };
    for (const auto& c : cases) {
        frame src = frame::make("OfxBitDepthFloat", c.src);
        fill(src, gradient);
        frame out = sentinel_frame("OfxBitDepthFloat", c.out);
        ASSERT_EQ(s.host.render(*e, &src, &out, c.window), ofx::stat_ok) << c.what;
        for (std::int64_t y = c.out.y1; y < c.out.y2; ++y)
            for (std::int64_t x = c.out.x1; x < c.out.x2; ++x) {
                const auto inside = [&](const ofx::rect_i& r) { return x >= r.x1 && x < r.x2 && y >= r.y1 && y < r.y2; };
                if (inside(c.src) && inside(c.window))
                    EXPECT_FLOAT_EQ(frame_sample(out, x, y, 0), expected("OfxBitDepthFloat", gradient(x, y, 0), 0))
                        << c.what << " at " << x << "," << y;
                else
                    EXPECT_TRUE(pixel_untouched(out, x, y)) << c.what << " at " << x << "," << y;
            }
    }
}

TEST_F(render_fixture, RowsAreAddressedByTheHostsRowBytesWhateverTheirSign)
{
    struct case_t {
        const char* what;
        std::int64_t padding;
        bool upside_down;
        bool give_row_bytes;
    };
    const case_t cases[] = {
        {"packed", 0, false, true},
        {"padded rows", 20, false, true},
        {"rows running down in memory", 0, true, true},
        {"padded rows running down", 36, true, true},
        {"no row bytes given: packed", 0, false, false},
    };
    for (const char* depth : {"OfxBitDepthByte", "OfxBitDepthShort", "OfxBitDepthFloat"})
        for (const auto& c : cases) {
            frame src = sentinel_frame(depth, {1, 1, 10, 7}, c.padding, c.upside_down);
            fill(src, gradient);
            src.give_row_bytes = c.give_row_bytes;
            frame out = sentinel_frame(depth, src.bounds, c.padding, c.upside_down);
            out.give_row_bytes = c.give_row_bytes;
            ASSERT_EQ(s.host.render(*e, &src, &out, src.bounds), ofx::stat_ok) << c.what;
            for (std::int64_t y = 1; y < 7; ++y)
                for (std::int64_t x = 1; x < 10; ++x)
                    ASSERT_FLOAT_EQ(frame_sample(out, x, y, 2), expected(depth, gradient(x, y, 2), 2))
                        << depth << ", " << c.what << " at " << x << "," << y;
            // The padding at the end of each row is the host's.
            const std::int64_t row = std::abs(out.row_bytes), used = 9 * frame::pixel_bytes(depth);
            for (std::int64_t r = 0; r < 6; ++r)
                for (std::int64_t i = used; i < row; ++i)
                    ASSERT_EQ(out.storage[static_cast<std::size_t>(r * row + i)], untouched) << depth << ", " << c.what;
        }
}

TEST_F(render_fixture, ImagesItCannotProcessFailTheRenderAndAreLeftAlone)
{
    // Rows shorter than the bounds say, pixels other than RGBA or a depth it
    // does not know: nothing is read or written, and the host hears that the
    // frame was not rendered.
    struct case_t {
        const char* what;
        bool on_source;
        std::function<void(frame&)> spoil;
        const char* logged;
    };
    const case_t cases[] = {
        {"rows shorter than a row", false, [](frame& f) { f.row_bytes = 16 * 5; }, "Image rows of 80 bytes"},
        {"row bytes 0", false, [](frame& f) { f.row_bytes = 0; }, "Image rows of 0 bytes"},
        {"source rows of 0 bytes", true, [](frame& f) { f.row_bytes = 0; }, "Image rows of 0 bytes"},
        {"RGB pixels", false, [](frame& f) { f.components = "OfxImageComponentRGB"; },
         "components OfxImageComponentRGB"},
        {"alpha pixels", true, [](frame& f) { f.components = "OfxImageComponentAlpha"; },
         "components OfxImageComponentAlpha"},
        {"half floats", true, [](frame& f) { f.depth = "OfxBitDepthHalf"; }, "depth OfxBitDepthHalf"},
        {"an unknown output depth", false, [](frame& f) { f.depth = "OfxBitDepthSparkle"; },
         "depth OfxBitDepthSparkle"},
    };
    for (const auto& c : cases) {
        frame src = frame::make("OfxBitDepthFloat", {0, 0, 6, 4});
        fill(src, gradient);
        frame out = sentinel_frame("OfxBitDepthFloat", src.bounds);
        c.spoil(c.on_source ? src : out);
        s.log.clear();
        EXPECT_EQ(s.host.render(*e, &src, &out, src.bounds), ofx::stat_failed) << c.what;
        EXPECT_TRUE(s.log.contains(c.logged)) << c.what;
        EXPECT_FALSE(s.log.contains("probe event 5")) << "no render events: " << c.what;
        EXPECT_TRUE(std::all_of(out.storage.begin(), out.storage.end(), [](std::uint8_t b) { return b == untouched; }))
            << c.what;
    }
    EXPECT_EQ(velora_host::live_image_count(), 0);
}

TEST_F(render_fixture, NanAndInfiniteSamplesAreLimitedAndEveryPixelIsWritten)
{
    // NaN counts as 0, infinities as the nearer end, in every lane.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct case_t {
        int x, y;
        float in[4];    // red, green, blue, alpha
        float out[4];   // red * 0.5, 1 - green, blue, alpha
    };
    const case_t specials[] = {
        {0, 0, {nan, 0.25f, 0.5f, 0.75f}, {0.0f, 0.75f, 0.5f, 0.75f}},
        {3, 1, {inf, -inf, nan, 1.0f}, {0.5f, 1.0f, 0.0f, 1.0f}},
        {5, 3, {0.6f, 0.4f, 0.2f, nan}, {0.3f, 0.6f, 0.2f, 0.0f}},
        {2, 2, {nan, nan, nan, nan}, {0.0f, 1.0f, 0.0f, 0.0f}},
    };
    frame src = frame::make("OfxBitDepthFloat", {0, 0, 6, 4});
    fill(src, gradient);
    for (const auto& c : specials)
        std::memcpy(src.pixel(c.x, c.y), c.in, sizeof c.in);
    frame out = sentinel_frame("OfxBitDepthFloat", src.bounds);
    ASSERT_EQ(s.host.render(*e, &src, &out, src.bounds), ofx::stat_ok);
    for (std::int64_t y = 0; y < 4; ++y)
        for (std::int64_t x = 0; x < 6; ++x) {
            const case_t* special = nullptr;
            for (const auto& c : specials)
                if (c.x == x && c.y == y)
                    special = &c;
            for (int ch = 0; ch < 4; ++ch) {
                const float want = special ? special->out[ch] : expected("OfxBitDepthFloat", gradient(x, y, ch), ch);
                EXPECT_FLOAT_EQ(frame_sample(out, x, y, ch), want) << x << "," << y << " channel " << ch;
            }
        }
}

TEST(OfxRenderFailure, AnExceptionThatEndsThePixelPassFailsTheRender)
{
    // The probe's lookup throws at pixel (2, 1) on request.
    SetEnvironmentVariableW(L"VELORA_PROBE_FAIL", L"pixel");
    ofx_session s(VELORA_PROBE_BUNDLE);
    ASSERT_TRUE(s.start());
    auto e = s.create();
    SetEnvironmentVariableW(L"VELORA_PROBE_FAIL", nullptr);
    ASSERT_TRUE(e);
    frame src = frame::make("OfxBitDepthFloat", {0, 0, 4, 3});
    fill(src, gradient);
    frame out = sentinel_frame("OfxBitDepthFloat", src.bounds);
    EXPECT_EQ(s.host.render(*e, &src, &out, src.bounds), ofx::stat_failed);
    EXPECT_TRUE(s.log.contains("Exception: probe lookup failed at 2,1"));
    EXPECT_EQ(velora_host::live_image_count(), 0);
}

TEST_F(render_fixture, MissingImagesAndEmptyWindowsFailUnlessTheRenderWasAborted)
{
    frame src = frame::make("OfxBitDepthFloat", {0, 0, 4, 4});
    fill(src, gradient);
    frame out = sentinel_frame("OfxBitDepthFloat", src.bounds);

    struct case_t {
        const char* what;
        bool no_source, no_output;
        ofx::rect_i window;
    };
    const case_t cases[] = {
        {"no source image", true, false, {0, 0, 4, 4}},
        {"no output image", false, true, {0, 0, 4, 4}},
        {"empty window", false, false, {2, 0, 2, 4}},
        {"inverted window", false, false, {0, 4, 4, 0}},
    };
    for (bool aborted : {false, true})
        for (const auto& c : cases) {
            s.log.clear();
            e->aborted = aborted;
            const ofx::status st = s.host.render(*e, c.no_source ? nullptr : &src, c.no_output ? nullptr : &out, c.window);
            EXPECT_EQ(st, aborted ? ofx::stat_ok : ofx::stat_failed) << c.what << (aborted ? ", aborted" : "");
            EXPECT_FALSE(s.log.contains("probe event 5")) << "no render events: " << c.what;
            EXPECT_TRUE(std::all_of(out.storage.begin(), out.storage.end(), [](std::uint8_t b) { return b == untouched; }));
        }
    EXPECT_EQ(velora_host::live_image_count(), 0);
}

TEST_F(render_fixture, AnOpenGuiRequestWaitsForARenderThatGetsBothImages)
{
    frame src = frame::make("OfxBitDepthFloat", {0, 0, 2, 2});
    frame out = frame::make("OfxBitDepthFloat", src.bounds);
    velora_test::host_main_window main_window;
    ASSERT_EQ(s.host.changed(*e, "Open GUI"), ofx::stat_ok);
    EXPECT_EQ(s.host.render(*e, nullptr, &out, src.bounds), ofx::stat_failed);
    EXPECT_FALSE(s.log.contains("probe view made"));
    velora_test::editor_user user({});
    EXPECT_EQ(s.host.render(*e, &src, &out, src.bounds), ofx::stat_ok);
    user.finish();
    EXPECT_TRUE(user.saw_editor());
    EXPECT_TRUE(s.log.contains("GUI window: open."));
}

TEST_F(render_fixture, EveryRenderSendsTheThreeRenderEventsAroundThePixels)
{
    frame src = frame::make("OfxBitDepthFloat", {0, 0, 3, 2});
    frame out = frame::make("OfxBitDepthFloat", src.bounds);
    s.log.clear();
    ASSERT_EQ(s.host.render(*e, &src, &out, src.bounds), ofx::stat_ok);
    std::vector<std::string> events;
    for (const auto& l : s.log.lines())
        if (l == "probe event 5" || l == "probe event 6" || l == "probe event 7" || l.rfind("OFX Render", 0) == 0)
            events.push_back(l);
    EXPECT_EQ(events, (std::vector<std::string>{"probe event 5", "OFX Render 3 2 131079 ", "probe event 6",
                                                "probe event 7"}));
}

} // namespace
