// Inside hosts/common only: the sample runs of the wider instruction sets,
// one source file each. Those files include nothing but this header and
// the intrinsics, so that no inline function of the rest of the program is
// compiled there with instructions an older processor lacks. Pixels are
// float arrays, four per pixel (alpha, red, green, blue).
#pragma once

#include <cstddef>
#include <cstdint>

namespace kl1::sample_run_kernels {

#define VELORA_SAMPLE_RUNS(isa)                                                                                        \
    namespace isa {                                                                                                    \
    void read_rgba8(const std::uint8_t* in, float* out, std::size_t n);                                               \
    void read_rgba16(const std::uint8_t* in, float* out, std::size_t n);                                              \
    void write_rgba8(const float* in, std::uint8_t* out, std::size_t n);                                              \
    void write_rgba16(const float* in, std::uint8_t* out, std::size_t n);                                             \
    void read_argb8(const std::uint8_t* in, float* out, std::size_t n);                                               \
    void read_argb16(const std::uint8_t* in, float* out, std::size_t n);                                              \
    void write_argb8(const float* in, std::uint8_t* out, std::size_t n);                                              \
    void write_argb16(const float* in, std::uint8_t* out, std::size_t n);                                             \
    }

VELORA_SAMPLE_RUNS(avx2)
VELORA_SAMPLE_RUNS(avx512)

#undef VELORA_SAMPLE_RUNS

} // namespace kl1::sample_run_kernels
