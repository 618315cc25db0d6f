// Compiled without floating-point contraction (see cmake/velora.cmake): the
// stage mixes single precision, double precision and integer steps on
// purpose, and every one of them must round where it is written.
#include "core/component/skin_tones.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace kl1 {

namespace {

using weights = std::array<float, lut17_size>;

// The identity point {1, r/16, g/16, b/16} of flat index i.
float4 identity_point(int i)
{
    const int r = i / 289;
    const int g = (i / 17) % 17;
    const int b = i % 17;
    return {1.0f, r * 0.0625f, g * 0.0625f, b * 0.0625f};
}

// Hue in thousandths of a degree, by the case that picked the largest and
// smallest channel; 0 for a neutral colour.
enum class extreme { red_min_blue, red_min_green, green, blue };

double hue_thousandths(extreme top, double r, double g, double b, double delta)
{
    if (delta == 0.0)
        return 0.0;
    switch (top) {
    case extreme::green:
        return (b - r) * 60000.0 / delta + 120000.0;
    case extreme::blue:
        return (r - g) * 60000.0 / delta + 240000.0;
    case extreme::red_min_blue:
        return (g - b) * 60000.0 / delta;
    case extreme::red_min_green: {
        const double h = (g - b) * 60000.0 / delta + 360000.0;
        return h >= 360000.0 ? h - 360000.0 : h;
    }
    }
    return 0.0;
}

// Truncates toward zero into [0, 100000] (a percentage in thousandths).
std::int64_t thousandths(double percent)
{
    const double v = std::trunc(percent * 1000.0);
    return static_cast<std::int64_t>(std::min(std::max(v, 0.0), 100000.0));
}

float4 change_chroma(const float4& entry, float k)
{
    const float4 c = entry * 255.0f;
    const double r = c.r;
    const double g = c.g;
    const double b = c.b;

    // This order of tests decides ties, and with them the hue of colours
    // with two equal channels.
    double hi_v = 0.0;
    double lo_v = 0.0;
    extreme top = extreme::red_min_green;
    if (b > r) {
        if (g > b) {
            hi_v = g, lo_v = r, top = extreme::green;
        } else if (g > r) {
            hi_v = b, lo_v = r, top = extreme::blue;
        } else {
            hi_v = b, lo_v = g, top = extreme::blue;
        }
    } else {
        if (g > r) {
            hi_v = g, lo_v = b, top = extreme::green;
        } else if (g > b) {
            hi_v = r, lo_v = b, top = extreme::red_min_blue;
        } else {
            hi_v = r, lo_v = g, top = extreme::red_min_green;
        }
    }
    const double delta = hi_v - lo_v;
    const double sum = hi_v + lo_v;

    double h = hue_thousandths(top, r, g, b, delta);
    const double chroma = delta * 0.39215686274509803;   // 100 / 255
    const double lightness = sum * 0.19607843137254902;  // 50 / 255

    // The round trip through radians truncates: part of the stage's result.
    std::int64_t hue = static_cast<std::int64_t>(std::trunc(h * 1.7453292519943296e-05 * 180000.0 / 3.141592653589793));

    // Nearly neutral colours are not made colourful: the change fades in
    // between 1 % and 7 % chroma.
    float ramp = 1.0f;
    if (chroma <= 1.0)
        ramp = 0.0f;
    else if (chroma <= 7.0)
        ramp = (static_cast<float>(chroma) - 1.0f) / 6.0f;
    const double chroma2 = std::min(std::max(static_cast<double>(ramp * k) + chroma, 0.0), 100.0);

    const std::int64_t lq = thousandths(lightness);
    std::int64_t cq = thousandths(chroma2);
    const std::int64_t d = 2 * (lq > 50000 ? lq - 50000 : 50000 - lq);
    if (cq + d > 100000)
        cq = 100000 - d;
    const std::int64_t half = cq / 2;
    const std::int64_t hi = lq + half;
    const std::int64_t lo = lq - half;

    if (hue < 0)
        hue = hue % 360000 + 360000;
    hue -= (hue / 360000) * 360000;

    const std::int64_t sector = hue / 60000;
    const std::int64_t f = hue - sector * 60000;
    const std::int64_t mid = sector % 2 == 0 ? (60000 - f) * lo + f * hi : (60000 - f) * hi + f * lo;

    // 2.56, not 2.55: a mid grey with no chroma change comes back as 128/255.
    const std::int64_t HI = hi * 256000 / 100000;
    const std::int64_t LO = lo * 256000 / 100000;
    const std::int64_t MID = (mid / 60000) * 256000 / 100000;

    std::int64_t red = HI, green = LO, blue = MID;
    if (hue <= 60000)
        red = HI, green = MID, blue = LO;
    else if (hue <= 120000)
        red = MID, green = HI, blue = LO;
    else if (hue <= 180000)
        red = LO, green = HI, blue = MID;
    else if (hue <= 240000)
        red = LO, green = MID, blue = HI;
    else if (hue <= 300000)
        red = MID, green = LO, blue = HI;

    auto lane = [](std::int64_t channel) {
        return static_cast<float>(std::min(255.0, static_cast<double>(channel) * 0.001) / 255.0);
    };
    return {c.a / 255.0f, lane(red), lane(green), lane(blue)};
}

} // namespace

void add_lut_delta(lut17& target, const lut17& other, float amount, bool clamp)
{
    for (int r = 0; r < 17; ++r)
        for (int g = 0; g < 17; ++g)
            for (int b = 0; b < 17; ++b) {
                const auto i = static_cast<std::size_t>(lut17_index(r, g, b));
                const float4 e{1.0f, r * 0.0625f, g * 0.0625f, b * 0.0625f};
                float4 v = target[i] + (other[i] - e) * amount;
                if (clamp)
                    for (int lane = 0; lane < 4; ++lane)
                        v[lane] = std::min(std::max(v[lane], 0.0f), 1.0f);
                target[i] = v;
            }
}

void boost_saturation(lut17& table, int amount, const float mask[lut17_size], bool invert)
{
    for (int i = 0; i < lut17_size; ++i) {
        const float w = invert ? 1.0f - mask[i] : mask[i];
        const float k = static_cast<float>(amount) * w;
        auto& entry = table[static_cast<std::size_t>(i)];
        entry = change_chroma(entry, k);
    }
}

float* blend_masks(const float a[lut17_size], float out[lut17_size], const float b[lut17_size], float t)
{
    const float u = 1.0f - t;
    for (int i = 0; i < lut17_size; ++i) {
        const float from_b = t * b[i];
        const float from_a = u * a[i];
        out[i] = from_b + from_a;
    }
    return out;
}

void apply_skin_tones(lut17& render, float protect, float boost, float hue, const lut17& hue_negative,
                      const lut17& hue_positive)
{
    const bool boost_active = std::fabs(boost) >= 0.001f;
    const bool hue_active = std::fabs(hue) >= 0.001f;
    const bool protect_active = protect >= 0.001f;
    if (!boost_active && !hue_active && !protect_active)
        return;

    lut17 skin = lut17_identity();
    if (boost_active) {
        lut17 tmp = lut17_identity();
        boost_saturation(tmp, static_cast<int>(boost * 40.0f), skin_mask_b, true);
        add_lut_delta(skin, tmp, 1.0f, true);
    }
    if (hue_active) {
        const lut17& target = hue < 0.0f ? hue_negative : hue_positive;
        lut17 tmp(lut17_size);
        for (int i = 0; i < lut17_size; ++i) {
            const auto n = static_cast<std::size_t>(i);
            const float4 e = identity_point(i);
            tmp[n] = (target[n] - e) * (1.0f - skin_mask_b[i]) + e;
        }
        add_lut_delta(skin, tmp, std::fabs(hue), true);
    }
    add_lut_delta(render, skin, 1.0f, true);

    if (protect_active) {
        weights m;
        if (protect <= 0.5f) {
            weights ones;
            ones.fill(1.0f);
            blend_masks(ones.data(), m.data(), skin_mask_a, 2.0f * protect);
        } else {
            blend_masks(skin_mask_a, m.data(), skin_mask_b, 2.0f * (protect - 0.5f));
        }
        for (int i = 0; i < lut17_size; ++i) {
            const auto n = static_cast<std::size_t>(i);
            render[n] = (skin[n] - render[n]) * (1.0f - m[i]) + render[n];
        }
    }
}

} // namespace kl1
