// The lookups of one pixel pass: a render table checked once, and runs of
// pixels looked up by the fastest kernel this processor has. Every kernel
// gives the bits of lut17_lookup, pixel for pixel.
#pragma once

#include <cstddef>
#include <vector>

#include "core/framework/float4.h"
#include "core/lut/lut17.h"

namespace kl1 {

// Looks up n pixels of `in` in a table of lut17_size entries into `out`
// (the same array as `in`, or one apart from it). A pixel outside the grid
// takes the checked lookup, and so its result or its std::out_of_range.
using lut17_kernel = void (*)(const float4* table, const float4* in, float4* out, std::size_t n);

struct lut17_kernel_path {
    const char* name;   // "sse2", "avx2", "avx512"
    lut17_kernel run;
};

// Every path this processor and its operating system can run, the SSE2
// baseline first, then AVX2 and AVX-512.
std::vector<lut17_kernel_path> lut17_kernel_paths();

// The path passes use, chosen once per process: AVX2 when there is one
// (faster than the AVX-512 kernel as measured), else SSE2.
const lut17_kernel_path& lut17_chosen_path();

// A table for the length of one pass; the table must outlive it. A table
// of another size than the grid's is looked up pixel by pixel with every
// corner checked, as lut17_lookup does.
class lut17_pass {
public:
    explicit lut17_pass(const lut17& table);

    void lookup(const float4* in, float4* out, std::size_t n) const;
    float4 lookup(const float4& in) const;

private:
    const lut17* table_;
    lut17_kernel kernel_;   // null: the table is not of the grid's size
};

} // namespace kl1
