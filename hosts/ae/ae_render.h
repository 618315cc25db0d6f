// The render's pixel pass: the per-pixel callbacks the host's iterate and
// iterate16 call, and what they get as their refcon.
#pragma once

#include <optional>

#include "core/framework/icomponent.h"
#include "core/lut/lut17.h"
#include "sdk/ae/ae_effect.h"

namespace kl1::aex {

// The component, and the render table of this pass when the component
// hands one out, so that a table rebuilt meanwhile never shows half-way
// through a frame.
struct pixel_pass {
    icomponent_v1* component;
    std::optional<lut17> table;

    void lookup(int x, int y, const float4& in, float4& out) const
    {
        if (table)
            out = lut17_lookup(*table, in);
        else
            component->process_pixel(x, y, &in, &out);
    }
};

// refcon: a pixel_pass. 8-bit lanes in by 1/255 and out by 255, 16-bit by
// 1/32767 and 32767, truncated; a failure of the lookup is the callback's
// error, never an exception into the host's iterate.
PF_Err ProcessPixel8(void* refcon, A_long x, A_long y, PF_Pixel8* in, PF_Pixel8* out);
PF_Err ProcessPixel16(void* refcon, A_long x, A_long y, PF_Pixel16* in, PF_Pixel16* out);

} // namespace kl1::aex
