// The state block the state fuzz targets start from: the component's own
// block with slots 1 and 4 loaded, the second with a name longer than its
// field holds, so edits reach the slot records and their names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/framework/icomponent.h"

namespace velora_fuzz {

inline void load_two_slots(kl1::state_bytes& block, std::size_t parameter_count)
{
    const std::size_t velora_section = 8 + 48 * parameter_count;
    constexpr std::size_t slot_size = 78876, name_length_at = 78616, name_at = 78620;
    for (std::size_t n : {0u, 3u}) {
        const std::size_t slot = velora_section + 8 + slot_size * n;
        block[slot + 4] = 1;
        for (std::size_t k = 0; k < 4913; ++k) {
            const float entry[4] = {1.0f, k % 17 / 16.0f, k / 17 % 17 / 16.0f, k / 289 / 16.0f};
            std::memcpy(&block[slot + 8 + 16 * k], entry, 16);
        }
        const std::int32_t length = n == 0 ? 12 : 300;
        std::memcpy(&block[slot + name_length_at], &length, 4);
        std::memset(&block[slot + name_at], 'a' + static_cast<int>(n), 254);
    }
}

} // namespace velora_fuzz
