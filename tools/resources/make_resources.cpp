// Draws the editor's skin images and the window icon.
//   velora_make_resources <resources-folder>          writes them
//   velora_make_resources --check <resources-folder>  compares them
// One dark look: the editor's background is 47/47/47, labels 155/155/155,
// "on" states amber. Images used at scale factor 2 are drawn at twice the
// detail, so they stay crisp on high-density screens.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "png.h"
#include "raster.h"

using namespace skin;

namespace {

const rgba off_normal = grey(150), off_hover = grey(215);
const rgba on_normal = colour(240, 168, 64), on_hover = colour(255, 200, 120);

shape outline(shape s, float width)
{
    return [=](float x, float y) { return std::abs(s(x, y)) - width / 2; };
}

// Strokes of a few capital letters in a box of w × h at (x, y).
shape letter(char c, float x, float y, float w, float h, float s)
{
    const float b = y + h, m = y + h / 2;
    switch (c) {
    case 'V': return unite(segment(x, y, x + w / 2, b, s), segment(x + w / 2, b, x + w, y, s));
    case 'A':
        return unite(unite(segment(x, b, x + w / 2, y, s), segment(x + w / 2, y, x + w, b, s)),
                     segment(x + w * 0.22f, y + h * 0.66f, x + w * 0.78f, y + h * 0.66f, s));
    case 'E':
        return unite(unite(segment(x, y, x, b, s), segment(x, y, x + w, y, s)),
                     unite(segment(x, m, x + w * 0.8f, m, s), segment(x, b, x + w, b, s)));
    case 'L': return unite(segment(x, y, x, b, s), segment(x, b, x + w, b, s));
    case 'O': return outline(rounded_box(x, y, x + w, b, w / 2), s);
    case 'U':
        return unite(unite(segment(x, y, x, b - w / 2, s), segment(x + w, y, x + w, b - w / 2, s)),
                     intersect(ring(x + w / 2, b - w / 2, w / 2, s), half_plane(x, b - w / 2, x + w, b - w / 2)));
    case 'T': return unite(segment(x, y, x + w, y, s), segment(x + w / 2, y, x + w / 2, b, s));
    case 'R': {
        const float r = (m - y) / 2;
        shape bowl = intersect(outline(rounded_box(x - r, y, x + w * 0.85f, m, r), s), half_plane(x, b, x, y));
        return unite(unite(segment(x, y, x, b, s), bowl), segment(x + w * 0.45f, m, x + w, b, s));
    }
    case 'M':
        return unite(unite(segment(x, b, x, y, s), segment(x, y, x + w / 2, m + h * 0.1f, s)),
                     unite(segment(x + w / 2, m + h * 0.1f, x + w, y, s), segment(x + w, y, x + w, b, s)));
    case 'I': return segment(x + w / 2, y, x + w / 2, b, s);
    case 'X': return unite(segment(x, y, x + w, b, s), segment(x + w, y, x, b, s));
    default: return [](float, float) { return 1e9f; };
    }
}

shape word(const char* text, float x, float y, float w, float h, float s, float advance)
{
    shape all = [](float, float) { return 1e9f; };
    for (const char* p = text; *p; ++p, x += advance)
        if (*p != ' ')
            all = unite(all, letter(*p, x, y, w, h, s));
    return all;
}

// A 2 × 2 icon: columns normal / hover, rows off / on. draw paints one cell
// at its origin with the state's colour; kick icons look the same in both rows.
using cell_painter = std::function<void(canvas&, float ox, float oy, rgba c, bool on)>;
canvas icon_grid(int w, int h, const cell_painter& draw, bool toggles = true, const rgba* fixed = nullptr)
{
    canvas c(w, h);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) {
            const bool on = toggles && row == 1;
            rgba colour = on ? (col ? on_hover : on_normal) : (col ? off_hover : off_normal);
            if (fixed)
                colour = *fixed;
            draw(c, col * w / 2.f, row * h / 2.f, colour, on);
        }
    return c;
}

// Two button states stacked: normal above, pressed below.
canvas button_background(int w, int h)
{
    canvas c(w, h);
    const float half = h / 2.f;
    for (int state = 0; state < 2; ++state) {
        const float oy = state * half;
        shape body = rounded_box(0.5f, oy + 0.5f, w - 0.5f, oy + half - 0.5f, 3.5f);
        if (state == 0) {
            c.fill(body, vertical(grey(86), grey(64), oy, oy + half));
            c.fill(segment(3.5f, oy + 2.2f, w - 3.5f, oy + 2.2f, 1), grey(120, 0.7f));
        } else {
            c.fill(body, vertical(grey(44), grey(56), oy, oy + half));
            c.fill(segment(3.5f, oy + 2.2f, w - 3.5f, oy + 2.2f, 1), grey(28, 0.8f));
        }
        c.fill(outline(rounded_box(1, oy + 1, w - 1, oy + half - 1, 3), 1), grey(state ? 22 : 28));
    }
    return c;
}

canvas panel(rgba fill, rgba border, rgba top_line, rgba bottom_line)
{
    canvas c(9, 9);
    c.fill(rounded_box(0, 0, 9, 9, 2), fill);
    c.fill(outline(rounded_box(0.5f, 0.5f, 8.5f, 8.5f, 1.5f), 1), border);
    if (top_line.a > 0)
        c.fill(segment(2, 1.5f, 7, 1.5f, 1), top_line);
    if (bottom_line.a > 0)
        c.fill(segment(2, 7.5f, 7, 7.5f, 1), bottom_line);
    return c;
}

canvas preset_menu(bool clicked)
{
    const int w = 370, h = 44;
    canvas c(w, h);
    c.fill(rounded_box(1, 1, w - 1, h - 1, 6), grey(clicked ? 40 : 33));
    const rgba edge = clicked ? on_normal : grey(76);
    c.fill(outline(rounded_box(1.5f, 1.5f, w - 1.5f, h - 1.5f, 5.5f), 2), edge);
    c.fill(segment(w - 34.f, 8, w - 34.f, h - 8.f, 2), grey(clicked ? 90 : 66));
    const float cx = w - 17.f, cy = h / 2.f;
    c.fill(polygon({{cx - 7, cy - 4}, {cx + 7, cy - 4}, {cx, cy + 5}}), clicked ? on_normal : grey(155));
    return c;
}

canvas slider_handle()
{
    canvas c(35, 24);
    c.fill(rounded_box(1.5f, 3, 33.5f, 23, 4.5f), grey(0, 0.35f));
    c.fill(rounded_box(1.5f, 1.5f, 33.5f, 21.5f, 4.5f), vertical(grey(196), grey(146), 1.5f, 21.5f));
    c.fill(outline(rounded_box(2, 2, 33, 21, 4), 1), grey(44));
    for (float x : {13.5f, 17.5f, 21.5f})
        c.fill(segment(x, 7.5f, x, 15.5f, 1.2f), grey(92));
    return c;
}

canvas mix_switch()
{
    canvas c(46, 48);
    for (int state = 0; state < 2; ++state) {
        const float oy = state * 24.f;
        c.fill(rounded_box(1.5f, oy + 4, 44.5f, oy + 20, 8), grey(28));
        c.fill(outline(rounded_box(2, oy + 4.5f, 44, oy + 19.5f, 7.5f), 1), grey(18));
        const float kx = state ? 34.f : 12.f;
        c.fill(circle(kx, oy + 12.6f, 8), grey(0, 0.35f));
        c.fill(circle(kx, oy + 12, 8), vertical(grey(206), grey(150), oy + 4, oy + 20));
        c.fill(ring(kx, oy + 12, 7.5f, 1), grey(44));
    }
    return c;
}

canvas average_sum()
{
    canvas c(43, 13);
    const rgba label = grey(155);
    c.fill(unite(ring(6.5f, 6.5f, 4.2f, 1.5f), segment(2, 11, 11, 2, 1.5f)), label);
    shape sigma = unite(unite(segment(32, 1.5f, 41, 1.5f, 1.5f), segment(32.3f, 1.8f, 37, 6.5f, 1.5f)),
                        unite(segment(37, 6.5f, 32.3f, 11.2f, 1.5f), segment(32, 11.5f, 41, 11.5f, 1.5f)));
    c.fill(sigma, label);
    return c;
}

shape mix_mark(canvas& c, float cx, float cy, float r)
{
    c.fill(circle(cx, cy - r * 0.55f, r), colour(226, 74, 74, 0.8f));
    c.fill(circle(cx - r * 0.55f, cy + r * 0.4f, r), colour(72, 196, 100, 0.8f));
    c.fill(circle(cx + r * 0.55f, cy + r * 0.4f, r), colour(74, 128, 236, 0.8f));
    return circle(cx, cy, r * 1.6f);
}

canvas logo()
{
    canvas c(436, 48);
    mix_mark(c, 24, 24, 9);
    c.fill(word("VELORA", 52, 12, 20, 24, 3.4f, 30), grey(214));
    c.fill(word("LUT MIXER", 246, 18, 9, 12, 2, 15), grey(120));
    return c;
}

canvas app_icon(int size)
{
    canvas c(size, size);
    const float s = size / 256.f;
    c.fill(rounded_box(8 * s, 8 * s, 248 * s, 248 * s, 46 * s), vertical(grey(58), grey(34), 0, float(size)));
    if (size >= 32)
        c.fill(outline(rounded_box(9 * s, 9 * s, 247 * s, 247 * s, 45 * s), std::max(1.f, 3 * s)), grey(20));
    mix_mark(c, 128 * s, 132 * s, 58 * s);
    return c;
}

std::map<std::string, canvas> all_images()
{
    std::map<std::string, canvas> images;
    images.emplace("auge.png", icon_grid(32, 24, [](canvas& c, float ox, float oy, rgba col, bool on) {
        const float cx = ox + 8, cy = oy + 6;
        shape lens = intersect(circle(cx, cy + 5, 8), circle(cx, cy - 5, 8));
        c.fill(outline(lens, 1.3f), col);
        c.fill(circle(cx, cy, 1.8f), col);
        if (!on)
            c.fill(segment(ox + 3, oy + 10.5f, ox + 13, oy + 1.5f, 1.3f), col);
    }));
    images.emplace("open.png", icon_grid(26, 24, [](canvas& c, float ox, float oy, rgba col, bool) {
        c.fill(rounded_box(ox + 1.5f, oy + 2.5f, ox + 6, oy + 5, 0.8f), col);
        c.fill(rounded_box(ox + 1.5f, oy + 4, ox + 11.5f, oy + 10.5f, 1), col);
        c.fill(segment(ox + 2.5f, oy + 5.6f, ox + 10.5f, oy + 5.6f, 0.8f), grey(40, 0.6f));
    }, false));
    images.emplace("star.png", icon_grid(24, 22, [](canvas& c, float ox, float oy, rgba col, bool on) {
        std::vector<std::pair<float, float>> pts;
        for (int i = 0; i < 10; ++i) {
            const float a = -1.5707963f + i * 3.14159265f / 5, r = i % 2 ? 2.1f : 5.f;
            pts.emplace_back(ox + 6 + r * std::cos(a), oy + 5.9f + r * std::sin(a));
        }
        shape star = polygon(pts);
        c.fill(on ? star : outline(star, 1.1f), col);
    }));
    images.emplace("bypass.png", icon_grid(64, 48, [](canvas& c, float ox, float oy, rgba col, bool on) {
        const rgba power = on ? (col.r > 250 ? grey(240) : grey(200)) : col;
        const rgba warn = on ? power : (col.r > 200 && col.g > 190 ? on_hover : on_normal);
        const float cx = ox + 16, cy = oy + 13;
        shape arc = subtract(ring(cx, cy, 7, 2.4f), polygon({{cx, cy}, {cx - 6, cy - 12}, {cx + 6, cy - 12}}));
        c.fill(unite(arc, segment(cx, cy - 9.5f, cx, cy - 1.5f, 2.4f)), on ? power : warn);
    }));
    images.emplace("close.png", icon_grid(60, 48, [](canvas& c, float ox, float oy, rgba col, bool) {
        c.fill(outline(rounded_box(ox + 7.5f, oy + 4.5f, ox + 22.5f, oy + 19.5f, 2.5f), 1.6f), col);
        c.fill(unite(segment(ox + 11.5f, oy + 8.5f, ox + 18.5f, oy + 15.5f, 2),
                     segment(ox + 18.5f, oy + 8.5f, ox + 11.5f, oy + 15.5f, 2)), col);
    }, false));
    images.emplace("reset.png", icon_grid(60, 48, [](canvas& c, float ox, float oy, rgba col, bool) {
        const float cx = ox + 15, cy = oy + 12.5f;
        shape arc = subtract(ring(cx, cy, 6.5f, 2.2f), polygon({{cx, cy}, {cx + 2, cy - 12}, {cx + 12, cy - 6}}));
        c.fill(arc, col);
        c.fill(polygon({{cx + 1.5f, cy - 10.5f}, {cx + 6.5f, cy - 6.5f}, {cx + 0.5f, cy - 3.5f}}), col);
    }, false));
    const auto trash = [](canvas& c, float ox, float oy, rgba col, bool) {
        c.fill(segment(ox + 6.5f, oy + 8, ox + 19.5f, oy + 8, 2), col);
        c.fill(outline(rounded_box(ox + 10.5f, oy + 4.5f, ox + 15.5f, oy + 8, 1), 1.4f), col);
        c.fill(outline(polygon({{ox + 8, oy + 10.5f}, {ox + 18, oy + 10.5f}, {ox + 17, oy + 22.5f}, {ox + 9, oy + 22.5f}}),
                       1.6f), col);
        c.fill(unite(segment(ox + 11.5f, oy + 13, ox + 11.8f, oy + 20, 1.2f),
                     segment(ox + 14.5f, oy + 13, ox + 14.2f, oy + 20, 1.2f)), col);
    };
    images.emplace("delete.png", icon_grid(52, 56, trash, false));
    const rgba disabled = grey(82);
    images.emplace("delete_disabled.png", icon_grid(52, 56, trash, false, &disabled));
    images.emplace("help.png", icon_grid(20, 42, [](canvas& c, float ox, float oy, rgba col, bool) {
        const float cx = ox + 5, cy = oy + 7.5f;
        shape hook = subtract(ring(cx, cy, 3, 2), polygon({{cx, cy}, {cx - 5, cy}, {cx - 5, cy + 5}, {cx, cy + 5}}));
        c.fill(unite(hook, segment(cx, cy + 3, cx, cy + 5.5f, 2)), col);
        c.fill(circle(cx, oy + 16.5f, 1.3f), col);
    }, false));
    images.emplace("lut_export.png", icon_grid(127, 40, [](canvas& c, float ox, float oy, rgba col, bool) {
        c.fill(word("LUT", ox + 12, oy + 5, 8, 10, 2, 12), col);
        const float ax = ox + 50;
        c.fill(segment(ax, oy + 4, ax, oy + 12, 2.2f), col);
        c.fill(polygon({{ax - 4.5f, oy + 10}, {ax + 4.5f, oy + 10}, {ax, oy + 15.5f}}), col);
        c.fill(segment(ax - 5, oy + 16.8f, ax + 5, oy + 16.8f, 1.6f), col);
    }, false));
    images.emplace("save.png", icon_grid(56, 56, [](canvas& c, float ox, float oy, rgba col, bool) {
        c.fill(unite(unite(segment(ox + 6, oy + 17, ox + 6, oy + 22, 2), segment(ox + 6, oy + 22, ox + 22, oy + 22, 2)),
                     segment(ox + 22, oy + 22, ox + 22, oy + 17, 2)), col);
        c.fill(segment(ox + 14, oy + 5, ox + 14, oy + 13, 2.4f), col);
        c.fill(polygon({{ox + 9, oy + 11.5f}, {ox + 19, oy + 11.5f}, {ox + 14, oy + 18}}), col);
    }, false));
    const auto arrow = [](bool forward) {
        return [forward](canvas& c, float ox, float oy, rgba col, bool) {
            const auto fx = [&](float x) { return forward ? ox + 11 - x : ox + x; };
            c.fill(polygon({{fx(1.5f), oy + 3.5f}, {fx(5.2f), oy + 0.6f}, {fx(5.2f), oy + 6.4f}}), col);
            c.fill(segment(fx(4.5f), oy + 3.5f, fx(9.5f), oy + 3.5f, 1.6f), col);
        };
    };
    images.emplace("step_back.png", icon_grid(22, 14, arrow(false), false));
    images.emplace("step_forward.png", icon_grid(22, 14, arrow(true), false));
    images.emplace("button.png", button_background(23, 44));
    images.emplace("button_lut.png", button_background(46, 44));
    images.emplace("panel.png", panel(grey(54), grey(34), grey(0, 0), grey(0, 0)));
    images.emplace("panel_first.png", panel(grey(54), grey(34), grey(78), grey(0, 0)));
    images.emplace("panel_top.png", panel(grey(40), grey(28), grey(0, 0), grey(22)));
    images.emplace("preset_menu.png", preset_menu(false));
    images.emplace("preset_menu_clicked.png", preset_menu(true));
    images.emplace("slider_handle.png", slider_handle());
    images.emplace("switch.png", mix_switch());
    images.emplace("average_sum.png", average_sum());
    images.emplace("logo_small.png", logo());
    return images;
}

std::vector<icon_image> icon_images()
{
    std::vector<icon_image> images;
    for (int size : {256, 64, 48, 32, 16})
        images.push_back({size, app_icon(size).bytes()});
    return images;
}

// The icon file's images compared by their pixels (PNG) or bytes (bitmaps).
bool same_icon(const std::vector<std::uint8_t>& file, const std::vector<icon_image>& expected)
{
    const std::vector<std::uint8_t> fresh = encode_ico(expected);
    if (file.size() < 6 || fresh.size() < 6 || std::memcmp(file.data(), fresh.data(), 6) != 0)
        return false;
    const auto u32 = [](const std::vector<std::uint8_t>& v, std::size_t at) {
        return std::uint32_t(v[at]) | std::uint32_t(v[at + 1]) << 8 | std::uint32_t(v[at + 2]) << 16 |
               std::uint32_t(v[at + 3]) << 24;
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::size_t e = 6 + 16 * i;
        if (e + 16 > file.size())
            return false;
        const std::uint32_t size = u32(file, e + 8), at = u32(file, e + 12);
        if (at > file.size() || size > file.size() - at)
            return false;
        const std::vector<std::uint8_t> blob(file.begin() + at, file.begin() + at + size);
        if (expected[i].size >= 256) {
            int w = 0, h = 0;
            std::vector<std::uint8_t> px;
            if (!decode_own_png(blob, w, h, px) || w != 256 || h != 256 || px != expected[i].rgba)
                return false;
        } else {
            const std::uint32_t fsize = u32(fresh, e + 8), fat = u32(fresh, e + 12);
            if (std::vector<std::uint8_t>(fresh.begin() + fat, fresh.begin() + fat + fsize) != blob)
                return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (!(argc == 2 || check)) {
        std::fprintf(stderr, "usage: velora_make_resources [--check] <resources-folder>\n");
        return 2;
    }
    const std::string folder = argv[argc - 1];
    int failures = 0;
    for (const auto& [name, image] : all_images()) {
        const std::string path = folder + "/images/" + name;
        const std::vector<std::uint8_t> rgba = image.bytes();
        if (!check) {
            if (!write_file(path, encode_png(image.width, image.height, rgba))) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                ++failures;
            }
            continue;
        }
        std::vector<std::uint8_t> file, pixels;
        int w = 0, h = 0;
        if (!read_file(path, file) || !decode_own_png(file, w, h, pixels) || w != image.width || h != image.height ||
            pixels != rgba) {
            std::fprintf(stderr, "%s is not what the generator draws; run velora_make_resources %s\n", path.c_str(),
                         folder.c_str());
            ++failures;
        }
    }
    const std::string ico = folder + "/kl_icon.ico";
    const auto icons = icon_images();
    if (!check) {
        if (!write_file(ico, encode_ico(icons)))
            ++failures;
    } else {
        std::vector<std::uint8_t> file;
        if (!read_file(ico, file) || !same_icon(file, icons)) {
            std::fprintf(stderr, "%s is not what the generator draws\n", ico.c_str());
            ++failures;
        }
    }
    std::printf("%s %zu images and the icon: %d failed\n", check ? "checked" : "wrote", all_images().size(), failures);
    return failures ? 1 : 0;
}
