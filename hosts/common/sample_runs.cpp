// The SSE2 runs (the one-pixel conversions, pixel after pixel) and the
// choice of runs among the instruction sets the kernel chooser found.
#include "hosts/common/sample_runs.h"

#include <string>

#include "core/lut/lut17_pass.h"
#include "hosts/common/pixel_samples.h"
#include "hosts/common/sample_runs_isa.h"

namespace kl1 {

namespace {

// The wider runs see float4 arrays as floats.
template <void (*F)(const std::uint8_t*, float*, std::size_t)>
void reads(const std::uint8_t* in, float4* out, std::size_t n)
{
    F(in, reinterpret_cast<float*>(out), n);
}
template <void (*F)(const float*, std::uint8_t*, std::size_t)>
void writes(const float4* in, std::uint8_t* out, std::size_t n)
{
    F(reinterpret_cast<const float*>(in), out, n);
}

constexpr sample_runs sse2{
    "sse2",
    read_each<byte_samples, 4>,    read_each<word_samples, 8>,    write_each<byte_samples, 4>,
    write_each<word_samples, 8>,   read_each<ae_byte_samples, 4>, read_each<ae_word_samples, 8>,
    write_each<ae_byte_samples, 4>, write_each<ae_word_samples, 8>,
};

namespace k = sample_run_kernels;

constexpr sample_runs avx2{
    "avx2",
    reads<k::avx2::read_rgba8>,   reads<k::avx2::read_rgba16>,  writes<k::avx2::write_rgba8>,
    writes<k::avx2::write_rgba16>, reads<k::avx2::read_argb8>,  reads<k::avx2::read_argb16>,
    writes<k::avx2::write_argb8>, writes<k::avx2::write_argb16>,
};

constexpr sample_runs avx512{
    "avx512",
    reads<k::avx512::read_rgba8>,   reads<k::avx512::read_rgba16>,  writes<k::avx512::write_rgba8>,
    writes<k::avx512::write_rgba16>, reads<k::avx512::read_argb8>,  reads<k::avx512::read_argb16>,
    writes<k::avx512::write_argb8>, writes<k::avx512::write_argb16>,
};

const sample_runs& runs_named(const std::string& name)
{
    if (name == "avx512")
        return avx512;
    if (name == "avx2")
        return avx2;
    return sse2;
}

} // namespace

std::vector<sample_runs> sample_run_paths()
{
    std::vector<sample_runs> paths;
    for (const auto& kernel : lut17_kernel_paths())
        paths.push_back(runs_named(kernel.name));
    return paths;
}

// The widest: unlike the lookup, whose AVX-512 kernel loses to AVX2 on its
// corner loads, the conversions gain from every lane (about 10 % of an
// 8-bit OpenFX render, measured with bench/ofx_render.sh).
const sample_runs& chosen_sample_runs()
{
    static const sample_runs& chosen = runs_named(lut17_kernel_paths().back().name);
    return chosen;
}

} // namespace kl1
