#include "core/skin_tones.h"

#include <algorithm>

namespace kl1 {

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

// Not written yet: the stage leaves the render table as it is.
void apply_skin_tones(lut17&, float, float, float, const lut17&, const lut17&) {}

} // namespace kl1
