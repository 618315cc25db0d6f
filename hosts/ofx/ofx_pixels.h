// Pixels as the adapter touches them: a host image's layout, its samples
// read into and written from float4, and the lookup a pixel pass makes.
// Shared by the render action and the editor's preview, so both read a
// host frame the same way.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "core/float4.h"
#include "core/icomponent.h"
#include "core/lut17.h"
#include "sdk/ofx/ofx_core.h"

namespace kl1::openfx {

enum class sample_kind { none, byte, word, real };

// A host image as far as the adapter may touch it: rows from bounds.y1
// upward, each `row_bytes` (possibly negative) after the one below, each
// holding width pixels. kind none marks an image nothing is read from or
// written to.
struct host_image {
    std::uint8_t* data = nullptr;
    ofx::rect_i bounds{0, 0, 0, 0};
    std::int64_t row_bytes = 0;
    sample_kind kind = sample_kind::none;
    std::int64_t pixel_bytes = 0;

    std::uint8_t* at(std::int64_t x, std::int64_t y) const
    {
        return data + (y - bounds.y1) * row_bytes + (x - bounds.x1) * pixel_bytes;
    }
};

inline float clamp_unit(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }   // NaN stays NaN

// Integer samples and preview pixels: NaN becomes 0, never an integer.
inline float saturate(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

// OpenFX samples, red, green, blue, alpha.
struct byte_samples {
    static void read(const std::uint8_t* p, float4& px)
    {
        px.r = p[0] / 255.0f;
        px.g = p[1] / 255.0f;
        px.b = p[2] / 255.0f;
        px.a = p[3] / 255.0f;
    }
    static void write(std::uint8_t* p, const float4& px)
    {
        p[0] = static_cast<std::uint8_t>(std::roundf(saturate(px.r) * 255.0f));
        p[1] = static_cast<std::uint8_t>(std::roundf(saturate(px.g) * 255.0f));
        p[2] = static_cast<std::uint8_t>(std::roundf(saturate(px.b) * 255.0f));
        p[3] = static_cast<std::uint8_t>(std::roundf(saturate(px.a) * 255.0f));
    }
};

// 16-bit samples run over the whole unsigned range, 0 to 65535.
struct word_samples {
    static void read(const std::uint8_t* p, float4& px)
    {
        std::uint16_t s[4];
        std::memcpy(s, p, sizeof s);
        px.r = s[0] / 65535.0f;
        px.g = s[1] / 65535.0f;
        px.b = s[2] / 65535.0f;
        px.a = s[3] / 65535.0f;
    }
    static void write(std::uint8_t* p, const float4& px)
    {
        const std::uint16_t s[4] = {
            static_cast<std::uint16_t>(std::roundf(saturate(px.r) * 65535.0f)),
            static_cast<std::uint16_t>(std::roundf(saturate(px.g) * 65535.0f)),
            static_cast<std::uint16_t>(std::roundf(saturate(px.b) * 65535.0f)),
            static_cast<std::uint16_t>(std::roundf(saturate(px.a) * 65535.0f)),
        };
        std::memcpy(p, s, sizeof s);
    }
};

struct real_samples {
    static void read(const std::uint8_t* p, float4& px)
    {
        float s[4];
        std::memcpy(s, p, sizeof s);
        px.r = s[0];
        px.g = s[1];
        px.b = s[2];
        px.a = s[3];
    }
    static void write(std::uint8_t* p, const float4& px)
    {
        const float s[4] = {px.r, px.g, px.b, px.a};
        std::memcpy(p, s, sizeof s);
    }
};

// Alpha-first layouts (the other hosts' frames and float4 itself), read only.
template <typename Sample, int Scale>
struct alpha_first_samples {
    static void read(const std::uint8_t* p, float4& px)
    {
        Sample s[4];
        std::memcpy(s, p, sizeof s);
        px.a = static_cast<float>(s[0]) / static_cast<float>(Scale);
        px.r = static_cast<float>(s[1]) / static_cast<float>(Scale);
        px.g = static_cast<float>(s[2]) / static_cast<float>(Scale);
        px.b = static_cast<float>(s[3]) / static_cast<float>(Scale);
    }
};

struct float4_samples {
    static void read(const std::uint8_t* p, float4& px) { std::memcpy(&px, p, sizeof px); }
};

// Each pixel through the component's own operation.
struct component_lookup {
    icomponent_v1& component;
    void operator()(std::int64_t x, std::int64_t y, const float4& in, float4& out) const
    {
        component.process_pixel(static_cast<int>(x), static_cast<int>(y), &in, &out);
    }
};

// Each pixel through the render table the component handed out for this
// pass: the lookup its process_pixel makes, without a virtual call and a
// table fetch per pixel.
struct table_lookup {
    const lut17& table;
    void operator()(std::int64_t, std::int64_t, const float4& in, float4& out) const { out = lut17_lookup(table, in); }
};

// The LUT mixer hands out its render table: one copy per pass, looked up
// inline. Empty for a component that does not.
std::optional<lut17> render_table_of(icomponent_v1& component);

// Runs pass(lookup) with the lookup one pixel pass of the component makes:
// through its render table when it hands one out, else process_pixel.
template <typename Pass>
void with_pass_lookup(icomponent_v1& component, Pass&& pass)
{
    if (const auto table = render_table_of(component))
        pass(table_lookup{*table});
    else
        pass(component_lookup{component});
}

} // namespace kl1::openfx
