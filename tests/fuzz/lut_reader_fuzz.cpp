// Fuzz target for one LUT reader (chosen at build time): any bytes must end
// in a table or in one of the readers' exceptions, never in a crash, a read
// out of bounds, a hang or a table that breaks its own rules.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/lut/lut_data.h"
#include "fuzz_input.h"

using velora_fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = velora_fuzz::write_input(data, size);

    try {
        bool ok = false;
        const kl1::lut_data lut = VELORA_FUZZ_READER(path, &ok);
        check(ok);
        const std::size_t e = lut.edge_length;
        check(e >= 2 && e <= kl1::lut_data::max_edge_length);
        check(lut.points.size() == e * e * e);
        for (const kl1::float4& p : lut.points)
            check(p.a == 1.0f && std::isfinite(p.r) && std::isfinite(p.g) && std::isfinite(p.b));
        // The resampling a loaded file goes through must hold as well.
        for (std::size_t k = 0; k <= 16; k += 4) {
            const kl1::float4 s = lut.sample_grid17(k, 16 - k, k / 2);
            check(std::isfinite(s.r) && std::isfinite(s.g) && std::isfinite(s.b));
        }
    } catch (const std::logic_error&) {
        // the damaged-file errors: logic_error, invalid_argument, out_of_range, length_error
    }
    return 0;
}
