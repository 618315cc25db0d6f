// Every kernel of the pass against lut17_lookup, to the bit: millions of
// pixels in and around the grid, every edge value the adapters' scalings
// produce, runs of every length, pixels outside the table, and the pass's
// choice of kernel. A path this processor lacks is skipped, and says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/lut/lut17.h"
#include "core/lut/lut17_pass.h"
#include "support/pixel_checks.h"

namespace {

using kl1::float4;
using test_support::same_bits;



kl1::lut17 random_table(std::mt19937& rng)
{
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    kl1::lut17 t(kl1::lut17_size);
    for (auto& p : t)
        p = {value(rng), value(rng), value(rng), value(rng)};
    return t;
}

// Every value a lane takes at a cell's edge or from the adapters' sample
// scalings: the grid points and their neighbouring floats, the ends of the
// range the lookup holds or extrapolates, and every 8-bit and 16-bit
// sample as the OpenFX, After Effects and Photoshop paths scale it.
std::vector<float> edge_values()
{
    std::vector<float> v;
    for (int k = 0; k <= 16; ++k) {
        const float x = static_cast<float>(k) / 16.0f;
        v.insert(v.end(), {x, std::nextafter(x, -1.0f), std::nextafter(x, 2.0f)});
    }
    v.insert(v.end(), {-0.0f, std::nextafter(-0.0625f, 0.0f), std::nextafter(1.0625f, 0.0f),
                       std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min()});
    for (int s = 0; s <= 255; ++s)
        v.push_back(static_cast<float>(s) / 255.0f);
    for (int s = 0; s <= 65535; ++s)
        v.push_back(static_cast<float>(s) / 65535.0f);
    for (int s = 0; s <= 32768; ++s) {
        v.push_back(static_cast<float>(s) * (1.0f / 32767.0f));
        v.push_back((static_cast<float>(s) - 0.5f) / 32767.5f);
    }
    return v;
}

std::vector<float4> reference(const kl1::lut17& t, const std::vector<float4>& in)
{
    std::vector<float4> out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i)
        out[i] = kl1::lut17_lookup(t, in[i]);
    return out;
}

std::string describe(const float4& p)
{
    char text[96];
    std::snprintf(text, sizeof text, "{%a, %a, %a, %a}", p.a, p.r, p.g, p.b);
    return text;
}

void expect_same(const std::vector<float4>& got, const std::vector<float4>& want, const std::vector<float4>& in)
{
    ASSERT_EQ(got.size(), want.size());
    std::size_t differing = 0, first = 0;
    for (std::size_t i = 0; i < got.size(); ++i)
        if (!same_bits(got[i], want[i]) && differing++ == 0)
            first = i;
    EXPECT_EQ(differing, 0u) << "first at " << first << ": input " << describe(in[first]) << " gave "
                             << describe(got[first]) << " for " << describe(want[first]);
}

class KernelPath : public ::testing::TestWithParam<const char*> {
protected:
    kl1::lut17_kernel kernel = nullptr;

    void SetUp() override
    {
        for (const auto& path : kl1::lut17_kernel_paths())
            if (std::string(path.name) == GetParam())
                kernel = path.run;
        if (kernel == nullptr)
            GTEST_SKIP() << "this processor (or its operating system) has no " << GetParam() << " path";
    }

    std::vector<float4> run(const kl1::lut17& t, const std::vector<float4>& in) const
    {
        std::vector<float4> out(in.size());
        kernel(t.data(), in.data(), out.data(), in.size());
        return out;
    }
};

TEST_P(KernelPath, GivesTheLookupsBitsForMillionsOfPixelsInAndAroundTheGrid)
{
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> around(-0.0624f, 1.0624f);
    std::uniform_real_distribution<float> anything(-4.0f, 4.0f);
    for (int table = 0; table < 4; ++table) {
        const kl1::lut17 t = random_table(rng);
        std::vector<float4> in(1 << 20);
        for (auto& p : in)
            p = {anything(rng), around(rng), around(rng), around(rng)};
        expect_same(run(t, in), reference(t, in), in);
    }
}

TEST_P(KernelPath, GivesTheLookupsBitsForEveryEdgeValueInEachLane)
{
    std::mt19937 rng(18);
    const kl1::lut17 t = random_table(rng);
    const std::vector<float> edges = edge_values();
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<float4> in;
    for (float e : edges) {
        in.push_back({unit(rng), e, unit(rng), unit(rng)});
        in.push_back({unit(rng), unit(rng), e, unit(rng)});
        in.push_back({unit(rng), unit(rng), unit(rng), e});
        in.push_back({e, e, e, e});
    }
    // Neighbouring pixels from far apart in the list, so that a register's
    // pixels sit in different cells.
    std::shuffle(in.begin(), in.end(), rng);
    expect_same(run(t, in), reference(t, in), in);
}

TEST_P(KernelPath, HandlesRunsOfAnyLengthInPlaceAndPixelsOutsideTheGrid)
{
    std::mt19937 rng(19);
    const kl1::lut17 t = random_table(rng);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Outside the grid the corners may still lie in the table: the
    // lookup's values then, or its refusal.
    const float4 outside_in_table{0.5f, 0.5f, 1.1f, 0.5f};
    const float4 outside_the_table{0.5f, 2.0f, 2.0f, 2.0f};
    const float4 not_a_number{0.5f, 0.5f, nan, 0.5f};
    for (std::size_t n = 0; n <= 11; ++n) {
        std::vector<float4> in(n);
        for (auto& p : in)
            p = {unit(rng), unit(rng), unit(rng), unit(rng)};
        expect_same(run(t, in), reference(t, in), in);
        std::vector<float4> same = in;
        kernel(t.data(), same.data(), same.data(), n);
        expect_same(same, reference(t, in), in);
        for (std::size_t at = 0; at < n; ++at) {
            std::vector<float4> odd = in;
            odd[at] = outside_in_table;
            expect_same(run(t, odd), reference(t, odd), odd);
            for (const float4& refused : {outside_the_table, not_a_number}) {
                odd[at] = refused;
                std::vector<float4> out(n);
                EXPECT_THROW(kernel(t.data(), odd.data(), out.data(), n), std::out_of_range) << n << " " << at;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lut17Kernels, KernelPath, ::testing::Values("sse2", "avx2", "avx512"),
                         [](const auto& info) { return std::string(info.param); });

TEST(Lut17Pass, UsesAvx2WhereThereIsAnyAndChecksTheTablesSizeOnce)
{
    const auto paths = kl1::lut17_kernel_paths();
    ASSERT_FALSE(paths.empty());
    EXPECT_STREQ(paths.front().name, "sse2");
    EXPECT_STREQ(kl1::lut17_chosen_path().name, paths.size() > 1 ? "avx2" : "sse2");
    std::printf("kernel paths of this processor:");
    for (const auto& p : paths)
        std::printf(" %s", p.name);
    std::printf("; passes use %s\n", kl1::lut17_chosen_path().name);

    std::mt19937 rng(20);
    const kl1::lut17 t = random_table(rng);
    const kl1::lut17_pass pass(t);
    const std::vector<float4> in{{1, 0.1f, 0.2f, 0.3f}, {0.5f, 1.0f, 1.0f, 1.0f}, {0, 0, 0, 0}};
    std::vector<float4> out(in.size());
    pass.lookup(in.data(), out.data(), in.size());
    expect_same(out, reference(t, in), in);
    for (const float4& p : in)
        EXPECT_TRUE(same_bits(pass.lookup(p), kl1::lut17_lookup(t, p)));

    // A table shorter than the grid goes pixel by pixel through the checks.
    kl1::lut17 shorter = t;
    shorter.resize(4912);
    const kl1::lut17_pass short_pass(shorter);
    EXPECT_TRUE(same_bits(short_pass.lookup(in[0]), kl1::lut17_lookup(shorter, in[0])));
    EXPECT_THROW(short_pass.lookup(in[1]), std::out_of_range);
    EXPECT_THROW(short_pass.lookup(in.data(), out.data(), in.size()), std::out_of_range);
}

} // namespace
