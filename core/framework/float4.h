// Four single-precision lanes in the order alpha, red, green, blue: the unit
// of every pixel handed to the component and of every LUT entry.
#pragma once

namespace kl1 {

struct alignas(16) float4 {
    float a = 0.0f;
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;

    float& operator[](int lane) noexcept { return (&a)[lane]; }
    float operator[](int lane) const noexcept { return (&a)[lane]; }
};
static_assert(sizeof(float4) == 16);

inline float4 operator+(const float4& x, const float4& y) noexcept
{
    return {x.a + y.a, x.r + y.r, x.g + y.g, x.b + y.b};
}
inline float4 operator-(const float4& x, const float4& y) noexcept
{
    return {x.a - y.a, x.r - y.r, x.g - y.g, x.b - y.b};
}
inline float4 operator*(const float4& x, float s) noexcept
{
    return {x.a * s, x.r * s, x.g * s, x.b * s};
}
inline bool operator==(const float4& x, const float4& y) noexcept
{
    return x.a == y.a && x.r == y.r && x.g == y.g && x.b == y.b;
}
inline bool operator!=(const float4& x, const float4& y) noexcept { return !(x == y); }

} // namespace kl1
