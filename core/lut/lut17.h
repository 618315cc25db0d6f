// The 17-point colour table every colour operation of the component ends in,
// and the trilinear lookup that runs once per rendered pixel.
#pragma once

#include <vector>

#include "core/framework/float4.h"

namespace kl1 {

inline constexpr int lut17_edge = 17;
inline constexpr int lut17_size = 17 * 17 * 17;   // 4913

// Entry (r, g, b) at r * 289 + g * 17 + b: red outermost, blue innermost.
using lut17 = std::vector<float4>;

inline constexpr int lut17_index(int r, int g, int b) { return r * 289 + g * 17 + b; }

// Every entry becomes {1, r/16, g/16, b/16}; the table already holds 4913 entries.
void lut17_set_identity(lut17& table);
lut17 lut17_identity();
lut17 lut17_from_table(const float4 table[lut17_size]);

// Trilinear lookup of red, green and blue; alpha passes through bit for bit.
float4 lut17_lookup(const lut17& table, const float4& in);

} // namespace kl1
