// The 18-step colour grid through which the Adobe hosts' display transforms
// are inverted for the editor's colour pickers: the grid colours, and the
// grid colour whose displayed appearance is nearest to a given colour.
#pragma once

#include <cstdint>

#include "core/framework/float4.h"

namespace kl1 {

inline constexpr int display_grid_steps = 18;
inline constexpr int display_grid_size = display_grid_steps * display_grid_steps * display_grid_steps;   // 5832

// Grid step k (0..17) as a colour value: k * 15 / 255.
inline float display_grid_value(int k) { return static_cast<float>(k * 15) * (1.0f / 255.0f); }

// table: display_grid_size entries (alpha, red, green, blue), entry
// (k_red * 18 + k_green) * 18 + k_blue holding how the grid colour shows.
// Replaces red, green and blue of colour (alpha, red, green, blue) by the
// grid colour whose entry is nearest (squared distance; the first of equal
// minima wins); alpha is left alone.
void nearest_grid_color(const float4* table, float colour[4]);

} // namespace kl1
