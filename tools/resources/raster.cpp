/*
 * Paints shapes into a float canvas and turns the result into bytes. The shape functions return
 * closures over their parameters, which can be nested through unite, subtract, intersect and
 * offset; canvas::fill then calls the final closure for the pixels and takes the colour from a
 * paint. Later fills blend over earlier ones, so the order of calls matters.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>

namespace skin {

void canvas::fill(const shape& s, const paint& p)
{
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float cx = x + 0.5f, cy = y + 0.5f;
            const float d = s(cx, cy);
            // The samples lie within about 0.53 pixel of the centre, so past 1.5 none can cross
            // the edge. This holds as long as a shape's value changes no faster than the distance
            // moved.
            if (d > 1.5f)
                continue;
            // 4 × 4 samples where the edge passes, the distance elsewhere.
            float cover;
            if (d < -1.5f) {
                cover = 1;
            } else {
                int inside = 0;
                for (int j = 0; j < 4; ++j)
                    for (int i = 0; i < 4; ++i)
                        if (s(x + (i + 0.5f) / 4, y + (j + 0.5f) / 4) < 0)
                            ++inside;
                // With 8 of 16 samples inside, cover is 0.5 and halves the paint's alpha below.
                cover = inside / 16.f;
            }
            if (cover <= 0)
                continue;
            // The paint is asked once, at the pixel centre, even for edge pixels.
            rgba src = p(cx, cy);
            src.a *= cover;
            rgba& dst = px[std::size_t(y) * width + x];
            const float a = src.a + dst.a * (1 - src.a);
            // Nothing visible results here, and the divisions below would be by zero.
            if (a <= 0) {
                dst = {};
                continue;
            }
            // Colours aren't premultiplied, so each is weighted by its alpha and the sum divided
            // by the new alpha.
            dst.r = (src.r * src.a + dst.r * dst.a * (1 - src.a)) / a;
            dst.g = (src.g * src.a + dst.g * dst.a * (1 - src.a)) / a;
            dst.b = (src.b * src.a + dst.b * dst.a * (1 - src.a)) / a;
            dst.a = a;
        }
    }
}

// Replaces pixels, alpha included, without blending. Parts outside this canvas are clipped, so x0
// and y0 may be negative.
void canvas::blit(const canvas& c, int x0, int y0)
{
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (x + x0 >= 0 && x + x0 < width && y + y0 >= 0 && y + y0 < height)
                px[std::size_t(y + y0) * width + x + x0] = c.px[std::size_t(y) * c.width + x];
}

std::vector<std::uint8_t> canvas::bytes() const
{
    std::vector<std::uint8_t> out;
    out.reserve(px.size() * 4);
    const auto q = [](float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    for (const rgba& p : px) {
        // Alpha that would round to 0 is written with black, so invisible pixels don't carry
        // leftover colours into the output.
        if (p.a <= 0.5f / 255) {
            out.insert(out.end(), {0, 0, 0, 0});
            continue;
        }
        out.push_back(q(p.r));
        out.push_back(q(p.g));
        out.push_back(q(p.b));
        out.push_back(q(p.a * 255));
    }
    return out;
}

shape rounded_box(float x0, float y0, float x1, float y1, float radius)
{
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // Half extents of the box shrunk by the radius, which is subtracted again at the end. For 0 to
    // 10 with radius 2, hx is 3; at x = 10 on the middle row qx is 2, and 2 - 2 puts the edge at
    // 0.
    const float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    return [=](float x, float y) {
        const float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
        const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
    };
}

shape circle(float cx, float cy, float r)
{
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

// r is the middle of the band: r 10 and width 4 cover radii 8 to 12.
shape ring(float cx, float cy, float r, float width)
{
    return [=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - r) - width / 2; };
}

shape segment(float ax, float ay, float bx, float by, float width)
{
    return [=](float x, float y) {
        const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
        const float len2 = dx * dx + dy * dy;
        // Clamping t to the ends gives round caps. When both ends coincide, t is 0 and the shape
        // is a disc of diameter width.
        const float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.f, 1.f) : 0.f;
        return std::hypot(px - dx * t, py - dy * t) - width / 2;
    };
}

shape polygon(std::vector<std::pair<float, float>> pts)
{
    return [pts](float x, float y) {
        float d = 1e9f;
        bool inside = false;
        // j trails i, starting at the last point, so the outline closes itself. Without points the
        // loop doesn't run and the large distance paints nothing.
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const auto [xi, yi] = pts[i];
            const auto [xj, yj] = pts[j];
            const float ex = xj - xi, ey = yj - yi, wx = x - xi, wy = y - yi;
            const float len2 = ex * ex + ey * ey;
            const float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.f, 1.f) : 0.f;
            d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
            // Each edge crossed to the right of the point flips inside, the even-odd rule. The
            // first test also rules out horizontal edges, whose yj - yi would be zero.
            if (((yi > y) != (yj > y)) && (x < (xj - xi) * (y - yi) / (yj - yi) + xi))
                inside = !inside;
        }
        return inside ? -d : d;
    };
}

shape unite(shape a, shape b)
{
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

shape subtract(shape a, shape b)
{
    // Negating b turns it inside out, so what remains is inside a and outside b.
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

shape intersect(shape a, shape b)
{
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

shape offset(shape s, float dx, float dy)
{
    // The point is moved back, which moves the shape forward by dx, dy.
    return [=](float x, float y) { return s(x - dx, y - dy); };
}

shape half_plane(float ax, float ay, float bx, float by)
{
    // a and b must differ, as len is the divisor that makes the result a distance in pixels.
    const float dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy);
    return [=](float x, float y) { return ((x - ax) * dy - (y - ay) * dx) / len; };
}

// Holds the end colours beyond y0 and y1, which must differ.
paint vertical(rgba top, rgba bottom, float y0, float y1)
{
    return [=](float, float y) {
        const float t = std::clamp((y - y0) / (y1 - y0), 0.f, 1.f);
        return rgba{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
                    top.a + (bottom.a - top.a) * t};
    };
}

} // namespace skin
