#include "tools/velora-host/picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velora_host {

frame frame_from_picture(const picture& image, const std::string& depth, std::int64_t padding, bool upside_down)
{
    frame f = frame::make(depth, {0, 0, image.width, image.height}, padding, upside_down);
    for (int y = 0; y < image.height; ++y) {
        const int row = image.height - 1 - y;
        for (int x = 0; x < image.width; ++x) {
            const std::uint16_t* s = image.at(x, row);
            std::uint8_t* d = f.pixel(x, y);
            for (int c = 0; c < 4; ++c) {
                if (depth == "OfxBitDepthByte") {
                    d[c] = static_cast<std::uint8_t>((s[c] * 255u + 32767u) / 65535u);
                } else if (depth == "OfxBitDepthShort") {
                    std::memcpy(d + 2 * c, &s[c], 2);
                } else {
                    const float v = s[c] / 65535.0f;
                    std::memcpy(d + 4 * c, &v, 4);
                }
            }
        }
    }
    return f;
}

float frame_sample(frame& f, std::int64_t x, std::int64_t y, int channel)
{
    const std::uint8_t* p = f.pixel(x, y);
    if (f.depth == "OfxBitDepthByte")
        return p[channel] / 255.0f;
    if (f.depth == "OfxBitDepthShort") {
        std::uint16_t s;
        std::memcpy(&s, p + 2 * channel, 2);
        return s / 65535.0f;
    }
    float v;
    std::memcpy(&v, p + 4 * channel, 4);
    return v;
}

picture picture_from_frame(frame& f)
{
    picture image;
    image.width = static_cast<int>(f.width());
    image.height = static_cast<int>(f.height());
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            std::uint16_t* d = image.at(x, image.height - 1 - y);
            for (int c = 0; c < 4; ++c) {
                float v = frame_sample(f, f.bounds.x1 + x, f.bounds.y1 + y, c);
                v = v > 0.0f ? std::min(v, 1.0f) : 0.0f;   // NaN too
                d[c] = static_cast<std::uint16_t>(std::lround(v * 65535.0f));
            }
        }
    return image;
}

} // namespace velora_host
