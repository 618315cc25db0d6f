// The kernel chooser: which instruction sets this processor has and the
// operating system saves, asked once; the widest kernel runs every pass.
#include "core/lut/lut17_pass.h"

#include <cstdint>
#include <string>

#include "core/lut/lut17_kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace kl1 {

namespace {

struct cpu_features {
    bool avx2 = false;
    bool avx512 = false;
};

cpu_features read_cpu_features()
{
    cpu_features f;
#if defined(__x86_64__) || defined(__i386__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0)
        return f;
    const bool osxsave = (c & bit_OSXSAVE) != 0, avx = (c & bit_AVX) != 0;
    if (!osxsave || !avx)
        return f;
    // Which register states the operating system saves on a switch.
    unsigned xcr0_low = 0, xcr0_high = 0;
    __asm__ volatile("xgetbv" : "=a"(xcr0_low), "=d"(xcr0_high) : "c"(0));
    const bool ymm_saved = (xcr0_low & 0x6u) == 0x6u;
    const bool zmm_saved = (xcr0_low & 0xE6u) == 0xE6u;
    if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0)
        return f;
    f.avx2 = ymm_saved && (b & bit_AVX2) != 0;
    f.avx512 = f.avx2 && zmm_saved && (b & bit_AVX512F) != 0;
#endif
    return f;
}

// Pixels as the kernels see them (an empty run may have no array at all).
const float* floats(const float4* p) { return reinterpret_cast<const float*>(p); }
float* floats(float4* p) { return reinterpret_cast<float*>(p); }

void run_sse2(const float4* table, const float4* in, float4* out, std::size_t n)
{
    lut17_kernels::run_sse2(floats(table), floats(in), floats(out), n);
}
void run_avx2(const float4* table, const float4* in, float4* out, std::size_t n)
{
    lut17_kernels::run_avx2(floats(table), floats(in), floats(out), n);
}
void run_avx512(const float4* table, const float4* in, float4* out, std::size_t n)
{
    lut17_kernels::run_avx512(floats(table), floats(in), floats(out), n);
}

} // namespace

std::vector<lut17_kernel_path> lut17_kernel_paths()
{
    static const cpu_features cpu = read_cpu_features();
    std::vector<lut17_kernel_path> paths{{"sse2", run_sse2}};
    if (cpu.avx2)
        paths.push_back({"avx2", run_avx2});
    if (cpu.avx512)
        paths.push_back({"avx512", run_avx512});
    return paths;
}

// AVX2 where the processor has it: the AVX-512 kernel gives the same bits
// but measured slower here (bench/lut_lookup_bench), its four-entry corner
// loads costing more than the wider arithmetic saves.
const lut17_kernel_path& lut17_chosen_path()
{
    static const lut17_kernel_path chosen = [] {
        const auto paths = lut17_kernel_paths();
        for (const auto& p : paths)
            if (std::string(p.name) == "avx2")
                return p;
        return paths.front();
    }();
    return chosen;
}

lut17_pass::lut17_pass(const lut17& table)
    : table_(&table), kernel_(table.size() == static_cast<std::size_t>(lut17_size) ? lut17_chosen_path().run : nullptr)
{
}

void lut17_pass::lookup(const float4* in, float4* out, std::size_t n) const
{
    if (kernel_ != nullptr) {
        kernel_(table_->data(), in, out, n);
        return;
    }
    for (std::size_t i = 0; i < n; ++i)
        out[i] = lut17_lookup(*table_, in[i]);
}

float4 lut17_pass::lookup(const float4& in) const
{
    if (kernel_ == nullptr)
        return lut17_lookup(*table_, in);
    float4 out;
    lut17_kernels::run_sse2(floats(table_->data()), floats(&in), floats(&out), 1);
    return out;
}

} // namespace kl1
