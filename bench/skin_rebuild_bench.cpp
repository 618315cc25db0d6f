// How much a rebuild of the render table costs beside the per-pixel work it
// serves: five loaded slots mixed (average and sum modes, both masters), the
// limit to [0, 1], and all three skin-tone stages active, against one
// single-threaded lookup pass over a 3840 x 2160 frame, timed in the same
// run. The rebuild must stay under 2 % of the pass.
//
//   skin_rebuild_bench [rounds]
//
// Prints the median times and their ratio; exits 1 when the ratio is 2 % or
// more.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/lut17.h"
#include "core/skin_tones.h"

namespace {

using kl1::float4;
using kl1::lut17;
using clock_type = std::chrono::steady_clock;

// A loaded slot: a look of its own, different for every slot.
lut17 slot_look(int n)
{
    lut17 t = kl1::lut17_identity();
    const float k = 0.1f * static_cast<float>(n + 1);
    for (auto& e : t) {
        const float r = e.r, g = e.g, b = e.b;
        e = {1.0f, std::min(1.0f, r * (1.0f - k) + g * k), g * g * (1.0f - k) + g * k, std::sqrt(b) * k + b * (1.0f - k)};
    }
    return t;
}

struct slot {
    lut17 table;
    float intensity;   // / 100
    int mix_mode;      // 1 average, 0 sum
};

// The render table as the component rebuilds it: the identity plus every
// slot's difference weighted by its intensity and the masters, limited to
// [0, 1], then the skin-tone stage.
void rebuild(lut17& render, const lut17& identity, const std::array<slot, 5>& slots, float master_average,
             float master_all, float protect, float boost, float hue, const lut17& negative, const lut17& positive)
{
    render = identity;
    auto accumulate = [&](const lut17& table, float w) {
        for (std::size_t k = 0; k < render.size(); ++k)
            render[k] = render[k] + (table[k] - identity[k]) * w;
    };
    float sum = 0.0f;
    for (const auto& s : slots)
        if (s.mix_mode == 1)
            sum += std::fabs(s.intensity);
    if (sum > 0.0f) {
        const float c = master_all * master_average / sum;
        for (const auto& s : slots)
            if (s.mix_mode == 1 && s.intensity * c != 0.0f)
                accumulate(s.table, s.intensity * c);
    }
    for (const auto& s : slots)
        if (s.mix_mode == 0 && s.intensity * master_all != 0.0f)
            accumulate(s.table, s.intensity * master_all);
    for (auto& e : render)
        for (int lane = 0; lane < 4; ++lane)
            e[lane] = std::min(std::max(e[lane], 0.0f), 1.0f);
    kl1::apply_skin_tones(render, protect, boost, hue, negative, positive);
}

double seconds(clock_type::duration d) { return std::chrono::duration<double>(d).count(); }

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const lut17 identity = kl1::lut17_identity();
    const lut17 negative = kl1::lut17_from_table(kl1::skin_hue_table_negative);
    const lut17 positive = kl1::lut17_from_table(kl1::skin_hue_table_positive);
    const std::array<slot, 5> slots = {{
        {slot_look(0), 1.0f, 1}, {slot_look(1), 0.5f, 1}, {slot_look(2), 0.8f, 0},
        {slot_look(3), -0.6f, 1}, {slot_look(4), 0.3f, 0},
    }};
    lut17 render = identity;

    // A frame of every colour ramp, in [0, 1].
    constexpr int width = 3840, height = 2160;
    std::vector<float4> frame(static_cast<std::size_t>(width) * height);
    std::vector<float4> out(frame.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)] = {
                1.0f, static_cast<float>(x) / (width - 1), static_cast<float>(y) / (height - 1),
                static_cast<float>((x * 7 + y * 13) % 1024) / 1023.0f};

    constexpr int rebuilds_per_round = 50;
    std::vector<double> rebuild_times, pass_times;
    double checksum = 0.0;
    for (int round = 0; round < rounds + 1; ++round) {
        auto start = clock_type::now();
        for (int k = 0; k < rebuilds_per_round; ++k)
            rebuild(render, identity, slots, 1.0f, 1.1f, 0.75f, 0.4f, -0.6f, negative, positive);
        const double one_rebuild = seconds(clock_type::now() - start) / rebuilds_per_round;

        start = clock_type::now();
        for (std::size_t i = 0; i < frame.size(); ++i) {
            const float4 in = frame[i];   // the component copies the pixel before the lookup
            out[i] = kl1::lut17_lookup(render, in);
        }
        const double pass = seconds(clock_type::now() - start);
        checksum += out[out.size() / 3].g + out[out.size() / 2].r;
        if (round > 0) {   // the first round warms caches and pages
            rebuild_times.push_back(one_rebuild);
            pass_times.push_back(pass);
        }
    }
    const double rebuild_s = median(rebuild_times), pass_s = median(pass_times);
    const double ratio = rebuild_s / pass_s;
    std::printf("render table rebuild (5 slots, protect, boost, hue): %.3f ms (median of %d rounds of %d)\n",
                rebuild_s * 1e3, rounds, rebuilds_per_round);
    std::printf("lookup pass over %dx%d, one thread:                   %.1f ms (median of %d)\n", width, height,
                pass_s * 1e3, rounds);
    std::printf("rebuild / pass: %.3f %% (limit 2 %%)   [checksum %.3f]\n", ratio * 100.0, checksum);
    return ratio < 0.02 ? 0 : 1;
}
