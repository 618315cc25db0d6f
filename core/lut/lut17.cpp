// The 17-point table: its identity and its construction from static data.
// The lookup lives in lut17_lookup.cpp.
#include "core/lut/lut17.h"

#include <algorithm>

namespace kl1 {

namespace {

// k/16 as the 16-bit scale gives it: k x 4095.9375 (built by repeated exact
// additions), limited to [0, 65535], times 65537 / 2^32.
float grid_value(int k)
{
    float v = 0.0f;
    for (int i = 0; i < k; ++i)
        v += 4095.9375f;
    v = std::min(std::max(v, 0.0f), 65535.0f);
    return v * (65537.0f / 4294967296.0f);
}

} // namespace

void lut17_set_identity(lut17& table)
{
    float c[17];
    for (int k = 0; k < 17; ++k)
        c[k] = grid_value(k);
    for (int r = 0; r < 17; ++r)
        for (int g = 0; g < 17; ++g)
            for (int b = 0; b < 17; ++b)
                table.at(static_cast<std::size_t>(lut17_index(r, g, b))) = {1.0f, c[r], c[g], c[b]};
}

lut17 lut17_identity()
{
    lut17 table(lut17_size);
    lut17_set_identity(table);
    return table;
}

lut17 lut17_from_table(const float4 table[lut17_size]) { return lut17(table, table + lut17_size); }

} // namespace kl1
