// The render's pixel pass. Where the host offers iterate_generic (After
// Effects), bands of rows go through the lookup kernel on the host's own
// threads; otherwise (Premiere Pro, or a component without a published
// render table) the host's iterate and iterate16 call the per-pixel
// callbacks below. Both give the same bytes.
#pragma once

#include "hosts/common/pass_lookup.h"
#include "sdk/ae/ae_effect.h"

namespace kl1::aex {

// refcon: the pass_lookup of this render, made once for the frame (the
// component's render table taken once, so that a table rebuilt meanwhile
// never shows half-way through a frame). 8-bit lanes in by 1/255 and out
// by 255, 16-bit by 1/32767 and 32767, truncated; a failure of the lookup
// is the callback's error, never an exception into the host's iterate.
PF_Err ProcessPixel8(void* refcon, A_long x, A_long y, PF_Pixel8* in, PF_Pixel8* out);
PF_Err ProcessPixel16(void* refcon, A_long x, A_long y, PF_Pixel16* in, PF_Pixel16* out);

} // namespace kl1::aex
