// Renders the whole editor, with two LUT files loaded and a graded preview
// of a test scene, into editor-sample.png in the build tree, so that the
// look can be checked by eye.
#include <algorithm>
#include <cmath>

#include "core/lut/lut_data.h"
#include "editor/cklimagepreview.h"
#include "editor/cklscrollview.h"
#include "editor_fixture.h"

namespace {

using namespace VSTGUI;
using velora_test::editor_fixture;

float clamp01(float v) { return std::min(1.f, std::max(0.f, v)); }
float mix(float a, float b, float t) { return a + (b - a) * t; }
float smooth(float e0, float e1, float x)
{
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// A dusk landscape over a lake, with a colour chart in the corner: skies,
// shadows, skin-like warm tones and saturated patches for the LUTs to work on.
std::shared_ptr<kl1::image> test_scene(int width, int height)
{
    auto picture = std::make_shared<kl1::image>(width, height, kl1::pixel_argb32f);
    // Approximate sRGB values of the classic 24-patch chart.
    static const float chart[24][3] = {
        {.45f, .32f, .26f}, {.76f, .59f, .51f}, {.38f, .48f, .61f}, {.35f, .42f, .26f}, {.51f, .50f, .69f},
        {.40f, .74f, .67f}, {.84f, .48f, .17f}, {.31f, .36f, .65f}, {.76f, .33f, .38f}, {.36f, .24f, .42f},
        {.62f, .74f, .25f}, {.88f, .64f, .18f}, {.22f, .24f, .59f}, {.27f, .58f, .29f}, {.69f, .20f, .23f},
        {.93f, .78f, .12f}, {.73f, .33f, .58f}, {.0f, .52f, .65f},  {.95f, .95f, .95f}, {.78f, .78f, .78f},
        {.63f, .63f, .63f}, {.47f, .47f, .47f}, {.33f, .33f, .33f}, {.2f, .2f, .2f}};
    const float horizon = 0.56f;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<kl1::float4*>(picture->row(y));
        const float v = float(y) / float(height);
        for (int x = 0; x < width; ++x) {
            const float u = float(x) / float(width);
            float r, g, b;
            auto sky = [&](float vv, float& sr, float& sg, float& sb) {
                const float t = smooth(0.f, horizon, vv);
                sr = mix(0.10f, 0.98f, t * t);
                sg = mix(0.16f, 0.58f, t * t);
                sb = mix(0.38f, 0.36f, t);
                // The sun low over the ridge, and its glow.
                const float dx = (u - 0.66f) * float(width) / float(height), dy = vv - 0.36f;
                const float d = std::sqrt(dx * dx + dy * dy);
                const float glow = std::exp(-d * 6.f) * 0.6f;
                sr += glow;
                sg += glow * 0.75f;
                sb += glow * 0.35f;
                if (d < 0.03f)
                    sr = 1.f, sg = 0.93f, sb = 0.72f;
            };
            // Two ridges in haze.
            const float far_ridge = 0.47f - 0.05f * std::sin(u * 9.f + 1.3f) - 0.03f * std::sin(u * 23.f);
            const float near_ridge = 0.53f - 0.07f * std::sin(u * 5.f + 0.4f) - 0.02f * std::sin(u * 31.f + 2.f);
            if (v < horizon) {
                sky(v, r, g, b);
                if (v > far_ridge) {
                    r = mix(r, 0.36f, 0.7f), g = mix(g, 0.27f, 0.7f), b = mix(b, 0.40f, 0.7f);
                }
                if (v > near_ridge) {
                    const float t = (v - near_ridge) / 0.1f;
                    r = mix(0.16f, 0.10f, clamp01(t)), g = mix(0.13f, 0.11f, clamp01(t)),
                    b = mix(0.20f, 0.12f, clamp01(t));
                }
            } else {
                // The lake mirrors the sky, darker and rippled.
                const float mirrored = horizon - (v - horizon) * 1.3f;
                const float ripple = 0.006f * std::sin(v * 420.f + std::sin(u * 40.f) * 2.f);
                sky(std::max(0.f, mirrored + ripple), r, g, b);
                const float depth = smooth(horizon, 1.f, v);
                r *= mix(0.8f, 0.25f, depth), g *= mix(0.82f, 0.3f, depth), b *= mix(0.9f, 0.38f, depth);
                if (v < horizon + 0.012f)
                    r *= 0.5f, g *= 0.5f, b *= 0.55f;
            }
            // The chart, bottom left, on a dark card.
            const float cx0 = 0.05f, cy0 = 0.68f, cw = 0.30f, ch = 0.27f;
            if (u > cx0 - 0.012f && u < cx0 + cw + 0.012f && v > cy0 - 0.02f && v < cy0 + ch + 0.02f) {
                r = g = b = 0.06f;
                const float pu = (u - cx0) / cw * 6.f, pv = (v - cy0) / ch * 4.f;
                const int col = int(std::floor(pu)), line = int(std::floor(pv));
                if (col >= 0 && col < 6 && line >= 0 && line < 4 && pu - col > 0.1f && pv - line > 0.12f) {
                    const float* p = chart[line * 6 + col];
                    r = p[0], g = p[1], b = p[2];
                }
            }
            row[x] = {1.f, clamp01(r), clamp01(g), clamp01(b)};
        }
    }
    return picture;
}

// A 17-point table of a colour function of red, green and blue.
template <class F>
kl1::lut_data table_of(F look)
{
    kl1::lut_data t(17);
    for (int r = 0; r < 17; ++r)
        for (int g = 0; g < 17; ++g)
            for (int b = 0; b < 17; ++b)
                t.points[std::size_t((r * 17 + g) * 17 + b)] = look(r / 16.f, g / 16.f, b / 16.f);
    return t;
}

// A teal-and-orange look: shadows pushed to teal, highlights to orange, a
// little contrast.
kl1::float4 teal_orange(float r, float g, float b)
{
    const float s = (0.2126f * r + 0.7152f * g + 0.0722f * b - 0.5f) * 0.3f;
    return {0, clamp01(0.5f + (r - 0.5f) * 1.1f + s), clamp01(0.5f + (g - 0.5f) * 1.1f + s * 0.25f),
            clamp01(0.5f + (b - 0.5f) * 1.1f - s)};
}

// A softer print look: lifted blacks and warm mids.
kl1::float4 warm_print(float r, float g, float b)
{
    auto curve = [](float x, float lift) { return lift + (1 - lift) * std::pow(x, 1.08f); };
    return {0, clamp01(curve(r, 0.04f) * 1.03f), clamp01(curve(g, 0.035f)), clamp01(curve(b, 0.05f) * 0.94f)};
}

class EditorSampleTest : public editor_fixture {};

TEST_F(EditorSampleTest, TheWholeEditorIsSavedAsAPicture)
{
    const std::string look = folder_file("Teal Orange.cube");
    const std::string print = folder_file("Warm Print.3dl");
    ASSERT_TRUE(table_of(teal_orange).write_cube(look, 17, "", ""));
    ASSERT_TRUE(table_of(warm_print).write_3dl(print, "", ""));
    ASSERT_TRUE(component->load_lut(look, 0));
    ASSERT_TRUE(component->load_lut(print, 1));
    set("LUT 1 Intensity", 85);
    set("LUT 2 Intensity", 60);
    set("LUT 2 Mix Mode", 1);
    set("LUT 4 Enabled", 0);
    set("Master All", 92);
    set("Protect Skin Tones", 35);
    set("Skin Tone Hue", -12);

    open_editor({1728, 923}, 1);
    // One preview pass as an adapter makes it.
    host->on_event(kl1::component_event(kl1::event_render_setup, kl1::invalid_id));
    const auto source = test_scene(1920, 1080);
    auto result = std::make_shared<kl1::image>(1920, 1080, kl1::pixel_argb32f);
    for (int y = 0; y < 1080; ++y) {
        const auto* in = reinterpret_cast<const kl1::float4*>(source->row(y));
        auto* out = reinterpret_cast<kl1::float4*>(result->row(y));
        for (int x = 0; x < 1920; ++x)
            component->process_pixel(x, y, in + x, out + x);
    }
    host->on_event(kl1::component_event(kl1::event_render, kl1::invalid_id, source, result));
    turn(100);
    ASSERT_NE(preview()->getBackground(), nullptr) << "the frame became the preview's bitmap";
    EXPECT_NEAR(preview_scroll()->getZoom(), 1234.0 / 1920.0 * 0.91, 1e-6);

    const auto shot = driver().render();
    ASSERT_EQ(shot.width, 1728);
    ASSERT_EQ(shot.height, 923);
    EXPECT_TRUE(shot.save_png("editor-sample.png"));

    // Spot checks: the picture in the preview's middle, the black margin
    // around it, the column's panels and a row label.
    const VSTGUI::CColor middle = shot.pixel(617, 461);
    EXPECT_GT(middle.red + middle.green + middle.blue, 60) << "the preview shows the graded scene";
    EXPECT_EQ(shot.pixel(617, 30), CColor(0, 0, 0, 255)) << "the fitted picture leaves a black margin";
    int label_pixels = 0;
    for (int y = 64 + 10; y < 64 + 24; ++y)
        for (int x = 1234 + 47; x < 1234 + 100; ++x)
            label_pixels += shot.pixel(x, y) == CColor(155, 155, 155, 255);
    EXPECT_GT(label_pixels, 20) << "the row label is drawn";
    EXPECT_EQ(name_field(0)->getText(), "Teal Orange.cube");
    EXPECT_EQ(name_field(1)->getText(), "Warm Print.3dl");
}

} // namespace
