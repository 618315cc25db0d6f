// A small anti-aliased painter for the skin images: shapes are signed
// distance functions (negative inside, in pixels), painted over an RGBA
// canvas with straight alpha.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace skin {

struct rgba {
    float r = 0, g = 0, b = 0, a = 0;   // 0 … 255, a 0 … 1
};

inline rgba grey(float v, float a = 1) { return {v, v, v, a}; }
inline rgba colour(float r, float g, float b, float a = 1) { return {r, g, b, a}; }

using shape = std::function<float(float x, float y)>;
using paint = std::function<rgba(float x, float y)>;

struct canvas {
    int width = 0, height = 0;
    std::vector<rgba> px;
    canvas(int w, int h) : width(w), height(h), px(std::size_t(w) * h) {}
    // Paints where the shape covers the pixel, blended over what is there.
    void fill(const shape& s, const paint& p);
    void fill(const shape& s, rgba c) { fill(s, [c](float, float) { return c; }); }
    // Copies another canvas in at (x, y).
    void blit(const canvas& c, int x, int y);
    std::vector<std::uint8_t> bytes() const;   // RGBA, 8 bits, rows top first
};

// Shapes; coordinates are pixel positions (pixel i covers i … i + 1).
shape rounded_box(float x0, float y0, float x1, float y1, float radius);
shape circle(float cx, float cy, float r);
shape ring(float cx, float cy, float r, float width);
shape segment(float ax, float ay, float bx, float by, float width);
shape polygon(std::vector<std::pair<float, float>> points);
shape unite(shape a, shape b);
shape subtract(shape a, shape b);
shape intersect(shape a, shape b);
shape offset(shape s, float dx, float dy);
// The part of s on the left of the directed line a → b.
shape half_plane(float ax, float ay, float bx, float by);

// A vertical gradient between two colours from y0 to y1.
paint vertical(rgba top, rgba bottom, float y0, float y1);

} // namespace skin
