// The skin-tone stage that ends every rebuild of the render table, and its
// fixed data: two skin weight masks and two hue tables over the 17-point grid.
#pragma once

#include "core/lut/lut17.h"

namespace kl1 {

// Weight 0 marks a skin colour, 1 a colour far from skin.
extern const float skin_mask_a[lut17_size];
extern const float skin_mask_b[lut17_size];
extern const float4 skin_hue_table_negative[lut17_size];
extern const float4 skin_hue_table_positive[lut17_size];

// target += (other - identity) * amount, lane by lane, limited to [0, 1] on request.
void add_lut_delta(lut17& target, const lut17& other, float amount, bool clamp);

// Changes the chroma of every entry, weighted by mask (or 1 - mask).
void boost_saturation(lut17& table, int amount, const float mask[lut17_size], bool invert);

// out = t * b + (1 - t) * a; returns out.
float* blend_masks(const float a[lut17_size], float out[lut17_size], const float b[lut17_size], float t);

// protect 0..1, boost -1..1, hue -1..1.
void apply_skin_tones(lut17& render, float protect, float boost, float hue, const lut17& hue_negative,
                      const lut17& hue_positive);

} // namespace kl1
