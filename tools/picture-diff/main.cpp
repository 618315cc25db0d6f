// picture-diff: whether two pictures agree within a tolerance, as the main
// job compares what the three plug-in files made of the same chart.
//   picture-diff A.png B.png [TOLERANCE]
// TOLERANCE is in steps of 1/65535 (default 512, two 8-bit steps). Prints
// the largest difference and how many samples exceed the tolerance; exits
// 0 when none does, 1 when some do, 3 when a picture cannot be read or the
// sizes differ.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/host-common/host_error.h"
#include "tools/host-common/picture.h"

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: picture-diff A.png B.png [TOLERANCE]\n");
        return stand_in::exit_usage;
    }
    try {
        const auto a = stand_in::read_png(stand_in::path_of(argv[1]));
        const auto b = stand_in::read_png(stand_in::path_of(argv[2]));
        const long tolerance = argc == 4 ? std::strtol(argv[3], nullptr, 10) : 512;
        if (a.width != b.width || a.height != b.height) {
            std::fprintf(stderr, "picture-diff: %dx%d and %dx%d differ in size\n", a.width, a.height, b.width,
                         b.height);
            return stand_in::exit_bad_input;
        }
        long largest = 0;
        std::size_t over = 0;
        for (std::size_t i = 0; i < a.rgba.size(); ++i) {
            const long d = std::labs(static_cast<long>(a.rgba[i]) - static_cast<long>(b.rgba[i]));
            largest = std::max(largest, d);
            over += d > tolerance ? 1 : 0;
        }
        std::printf("largest difference %ld/65535 (%.2f in 8-bit steps); %zu of %zu samples above %ld\n", largest,
                    largest / 257.0, over, a.rgba.size(), tolerance);
        return over == 0 ? 0 : 1;
    } catch (const stand_in::host_error& e) {
        std::fprintf(stderr, "picture-diff: %s\n", e.what());
        return e.exit_code;
    }
}
