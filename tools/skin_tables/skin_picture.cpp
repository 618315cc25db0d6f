// Draws the skin-tone masks and what the stages do to a set of colours, as
// one PNG picture (layout in README.md beside this file).
//
//   skin_picture output.png
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/lut/lut17.h"
#include "core/component/skin_tones.h"
#include "tools/skin_tables/png_writer.h"

namespace {

using kl1::float4;
using kl1::lut17;

struct rgb {
    float r, g, b;
};

rgb from_hsv(float hue, float s, float v)
{
    const float h = std::fmod(hue + 360.0f, 360.0f) / 60.0f;
    const float c = v * s;
    const float x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
    const float m = v - c;
    rgb out{0, 0, 0};
    switch (static_cast<int>(h)) {
    case 0: out = {c, x, 0}; break;
    case 1: out = {x, c, 0}; break;
    case 2: out = {0, c, x}; break;
    case 3: out = {0, x, c}; break;
    case 4: out = {x, 0, c}; break;
    default: out = {c, 0, x}; break;
    }
    return {out.r + m, out.g + m, out.b + m};
}

class canvas {
public:
    canvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3, 32) {}

    void put(int x, int y, rgb c)
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        auto* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3];
        for (float v : {c.r, c.g, c.b})
            *p++ = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }

    const int width, height;
    std::vector<std::uint8_t> pixels;
};

rgb look_up(const lut17& table, rgb c)
{
    const float4 out = kl1::lut17_lookup(table, {1.0f, c.r, c.g, c.b});
    return {out.r, out.g, out.b};
}

// A mask as a table whose every lane holds the weight, so that the lookup
// interpolates it like the render table.
lut17 mask_table(const float* mask)
{
    lut17 t(kl1::lut17_size);
    for (int i = 0; i < kl1::lut17_size; ++i)
        t[static_cast<std::size_t>(i)] = {1.0f, mask[i], mask[i], mask[i]};
    return t;
}

constexpr int panel_w = 240, panel_h = 80, gap = 8;

// Hue -180..180 across, saturation 1 at the top to 0 at the bottom.
template <typename Shade>
void hue_panel(canvas& c, int left, int top, float value, Shade shade)
{
    for (int y = 0; y < panel_h; ++y)
        for (int x = 0; x < panel_w; ++x) {
            const float hue = -180.0f + 360.0f * (static_cast<float>(x) + 0.5f) / panel_w;
            const float s = 1.0f - static_cast<float>(y) / (panel_h - 1);
            c.put(left + x, top + y, shade(from_hsv(hue, s, value)));
        }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: skin_picture output.png\n");
        return 2;
    }
    const lut17 negative = kl1::lut17_from_table(kl1::skin_hue_table_negative);
    const lut17 positive = kl1::lut17_from_table(kl1::skin_hue_table_positive);
    const lut17 mask_a = mask_table(kl1::skin_mask_a);
    const lut17 mask_b = mask_table(kl1::skin_mask_b);

    const rgb swatches[] = {
        {0.96f, 0.84f, 0.76f}, {0.92f, 0.74f, 0.62f}, {0.82f, 0.60f, 0.46f}, {0.72f, 0.50f, 0.36f},
        {0.70f, 0.56f, 0.40f}, {0.55f, 0.36f, 0.25f}, {0.38f, 0.24f, 0.16f}, {0.26f, 0.16f, 0.11f},
        {0.75f, 0.25f, 0.30f}, {1.00f, 0.55f, 0.10f}, {0.50f, 0.50f, 0.50f}, {0.45f, 0.65f, 0.90f},
        {0.30f, 0.55f, 0.25f},
    };
    constexpr int swatch_count = static_cast<int>(sizeof swatches / sizeof swatches[0]);
    constexpr int cell = 52, cell_h = 40;

    // A strong cool grade for the protection row.
    lut17 look = kl1::lut17_identity();
    for (auto& e : look)
        e = {1.0f, e.r * 0.75f, e.g * 0.95f + 0.03f, std::min(1.0f, e.b * 0.9f + 0.2f)};

    struct stage {
        float protect, boost, hue;
        bool with_look;
    };
    const stage stages[] = {
        {0.0f, 0.0f, -1.0f, false}, {0.0f, 0.0f, 1.0f, false}, {0.0f, 1.0f, 0.0f, false},
        {0.0f, -1.0f, 0.0f, false}, {1.0f, 0.0f, 0.0f, true},
    };
    constexpr int stage_count = static_cast<int>(sizeof stages / sizeof stages[0]);

    const int width = std::max(3 * panel_w + 4 * gap, swatch_count * cell + (swatch_count + 1) * gap);
    const int masks_h = 3 * (panel_h + gap) + gap;
    const int height = masks_h + gap + stage_count * (cell_h + gap) + gap;
    canvas picture(width, height);

    // The masks: at value 1, 0.75 and 0.5 the colours themselves, then each
    // mask letting a colour through as far as it protects it (weight 1 shows
    // a dark grey).
    const float values[] = {1.0f, 0.75f, 0.5f};
    for (int row = 0; row < 3; ++row) {
        const int top = gap + row * (panel_h + gap);
        const float v = values[row];
        hue_panel(picture, gap, top, v, [](rgb c) { return c; });
        for (int m = 0; m < 2; ++m) {
            const lut17& mask = m == 0 ? mask_a : mask_b;
            hue_panel(picture, gap + (m + 1) * (panel_w + gap), top, v, [&](rgb c) {
                const float w = look_up(mask, c).r;
                const float dark = 0.12f;
                return rgb{c.r * (1.0f - w) + dark * w, c.g * (1.0f - w) + dark * w, c.b * (1.0f - w) + dark * w};
            });
        }
    }

    // The stages: every swatch split, before on the left, after on the right.
    for (int s = 0; s < stage_count; ++s) {
        const stage& st = stages[s];
        lut17 before = st.with_look ? look : kl1::lut17_identity();
        lut17 after = before;
        kl1::apply_skin_tones(after, st.protect, st.boost, st.hue, negative, positive);
        const int top = masks_h + gap + s * (cell_h + gap);
        for (int k = 0; k < swatch_count; ++k) {
            const int left = gap + k * (cell + gap);
            const rgb was = look_up(before, swatches[k]);
            const rgb now = look_up(after, swatches[k]);
            for (int y = 0; y < cell_h; ++y)
                for (int x = 0; x < cell; ++x)
                    picture.put(left + x, top + y, x < cell / 2 ? was : now);
        }
    }

    if (!velora_tools::write_png(argv[1], picture.width, picture.height, picture.pixels)) {
        std::fprintf(stderr, "skin_picture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
