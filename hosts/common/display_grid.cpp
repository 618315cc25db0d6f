#include "hosts/common/display_grid.h"

namespace kl1 {

void nearest_grid_color(const float4* table, float colour[4])
{
    const float r = colour[1];
    const float g = colour[2];
    const float b = colour[3];
    float best = 3.4028235e38f;
    int winner = 0;
    for (int i = 0; i < display_grid_size; ++i) {
        const float dg = g - table[i].g;
        const float dr = r - table[i].r;
        const float db = b - table[i].b;
        const float d = dg * dg + dr * dr + db * db;
        if (d < best) {
            best = d;
            winner = i;
        }
    }
    colour[1] = display_grid_value(winner / (display_grid_steps * display_grid_steps));
    colour[2] = display_grid_value(winner / display_grid_steps % display_grid_steps);
    colour[3] = display_grid_value(winner % display_grid_steps);
}

} // namespace kl1
