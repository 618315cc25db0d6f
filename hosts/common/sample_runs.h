// Runs of host samples read into and written from float4, several pixels a
// register with the widest instruction set the lookup kernels found.
// Every pixel gets exactly the bits of the one-pixel conversions of
// pixel_samples.h; the pixel passes convert a run, look it up, convert it
// back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/framework/float4.h"

namespace kl1 {

struct sample_runs {
    const char* name;   // the kernel's: "sse2", "avx2", "avx512"
    // OpenFX, red first (byte_samples, word_samples): n pixels in or out.
    void (*read_rgba8)(const std::uint8_t* in, float4* out, std::size_t n);
    void (*read_rgba16)(const std::uint8_t* in, float4* out, std::size_t n);
    void (*write_rgba8)(const float4* in, std::uint8_t* out, std::size_t n);
    void (*write_rgba16)(const float4* in, std::uint8_t* out, std::size_t n);
    // After Effects, alpha first (ae_byte_samples, ae_word_samples).
    void (*read_argb8)(const std::uint8_t* in, float4* out, std::size_t n);
    void (*read_argb16)(const std::uint8_t* in, float4* out, std::size_t n);
    void (*write_argb8)(const float4* in, std::uint8_t* out, std::size_t n);
    void (*write_argb16)(const float4* in, std::uint8_t* out, std::size_t n);
};

// A run through the one-pixel conversions of a layout of pixel_samples.h
// (pixels `Bytes` apart): the SSE2 runs, and what the others must equal.
template <typename Samples, std::size_t Bytes>
void read_each(const std::uint8_t* in, float4* out, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        Samples::read(in + Bytes * i, out[i]);
}

template <typename Samples, std::size_t Bytes>
void write_each(const float4* in, std::uint8_t* out, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        Samples::write(out + Bytes * i, in[i]);
}

// The runs of every kernel path this processor has (lut17_kernel_paths),
// in the same order.
std::vector<sample_runs> sample_run_paths();

// The runs the passes use, chosen once: those of the widest kernel path.
const sample_runs& chosen_sample_runs();

} // namespace kl1
