// The preview copies every adapter's editor works on: a host frame of any
// pixel type, box-filtered down to a float4 image.
#pragma once

#include <cstdint>
#include <memory>

#include "core/framework/image.h"

namespace kl1 {

// A float4 image (type 3) of the source, box-filtered down so that its
// longer side is at most max_side (never enlarged), each lane clamped to
// [0, 1]; the source's orientation flag is kept. Reads any pixel type.
std::shared_ptr<image> DownscaleToFit(const image& source, std::int64_t max_side);

// Row j of a picture counted from its top, whatever its order in memory.
std::uint8_t* picture_row(const image& im, std::int64_t j);

} // namespace kl1
