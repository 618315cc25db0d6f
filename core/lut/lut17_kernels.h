// Inside the core only: the kernels of lut17_pass, one source file per
// instruction set. The AVX files include nothing but this header, their
// shared loop (lut17_kernel_wide.h) and the intrinsics, so that no inline
// function of the rest of the program is compiled there with instructions
// an older processor lacks.
#pragma once

#include <cstddef>

namespace kl1::lut17_kernels {

// Tables, inputs and outputs as floats, four per pixel (alpha, red, green,
// blue); the table holds the whole grid.
void run_sse2(const float* table, const float* in, float* out, std::size_t n);
void run_avx2(const float* table, const float* in, float* out, std::size_t n);
void run_avx512(const float* table, const float* in, float* out, std::size_t n);

// One pixel with every corner checked (a pixel outside the grid); throws
// std::out_of_range as lut17_lookup does.
void lookup_checked(const float* table, const float* in, float* out);

} // namespace kl1::lut17_kernels
