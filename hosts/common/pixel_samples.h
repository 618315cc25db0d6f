// Host samples read into and written from float4: the layouts the three
// adapters and the editor preview meet, each in its own order and scale.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/framework/float4.h"

namespace kl1 {

// Into [0, 1], NaN to 0: what every sample goes through before the lookup
// and before it becomes an integer.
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

} // namespace kl1
