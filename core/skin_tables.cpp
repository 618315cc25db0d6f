// Placeholder until the generated skin-tone tables replace this file. The
// stage does not read them yet.
#include "core/skin_tones.h"

namespace kl1 {

extern const float skin_mask_a[lut17_size] = {};
extern const float skin_mask_b[lut17_size] = {};
extern const float4 skin_hue_table_negative[lut17_size] = {};
extern const float4 skin_hue_table_positive[lut17_size] = {};

} // namespace kl1
