// A host image as the OpenFX adapter touches it. The samples and the pass
// lookup are the adapters' shared ones; the render action and the editor's
// preview both read a host frame through them.
#pragma once

#include <cstdint>

#include "hosts/common/pass_lookup.h"
#include "hosts/common/pixel_samples.h"
#include "sdk/ofx/ofx_core.h"

namespace kl1::openfx {

enum class sample_kind { none, byte, word, real };

// A host image as far as the adapter may touch it: rows from bounds.y1
// upward, each `row_bytes` (possibly negative) after the one below, each
// holding width pixels. kind none marks an image nothing is read from or
// written to.
struct host_image {
    std::uint8_t* data = nullptr;
    ofx::rect_i bounds{0, 0, 0, 0};
    std::int64_t row_bytes = 0;
    sample_kind kind = sample_kind::none;
    std::int64_t pixel_bytes = 0;

    std::uint8_t* at(std::int64_t x, std::int64_t y) const
    {
        return data + (y - bounds.y1) * row_bytes + (x - bounds.x1) * pixel_bytes;
    }
};

} // namespace kl1::openfx
