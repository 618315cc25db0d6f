#include "hosts/ps/ps_pixels.h"

#include <cstring>

namespace kl1::photoshop {

namespace {

template <typename Sample>
void average(const std::uint8_t* twice, std::uint8_t* out, std::int64_t w, std::int64_t h)
{
    const std::int64_t stride = 2 * w;
    for (std::int64_t y = 0; y < h; ++y) {
        const std::uint8_t* top = twice + (2 * y) * stride * static_cast<std::int64_t>(sizeof(Sample));
        const std::uint8_t* bottom = top + stride * static_cast<std::int64_t>(sizeof(Sample));
        std::uint8_t* row = out + y * w * static_cast<std::int64_t>(sizeof(Sample));
        for (std::int64_t x = 0; x < w; ++x) {
            Sample a, b, c, d;
            std::memcpy(&a, top + (2 * x) * sizeof(Sample), sizeof a);
            std::memcpy(&b, top + (2 * x + 1) * sizeof(Sample), sizeof b);
            std::memcpy(&c, bottom + (2 * x) * sizeof(Sample), sizeof c);
            std::memcpy(&d, bottom + (2 * x + 1) * sizeof(Sample), sizeof d);
            const auto v = static_cast<Sample>((std::uint32_t{a} + b + c + d) >> 2);
            std::memcpy(row + x * sizeof(Sample), &v, sizeof v);
        }
    }
}

} // namespace

void average_2x2(const std::uint8_t* twice, std::uint8_t* out, std::int64_t w, std::int64_t h, int bytes)
{
    if (bytes == 2)
        average<std::uint16_t>(twice, out, w, h);
    else
        average<std::uint8_t>(twice, out, w, h);
}

} // namespace kl1::photoshop
