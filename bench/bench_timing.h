// Side-by-side timing for the benchmarks: two passes run in turn, A B A B,
// so that a machine whose speed drifts slows both alike; the medians and the
// ratio of the medians are reported.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace velora_bench {

struct pair_result {
    double a_ms, b_ms;
};

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

inline double time_ms(const std::function<void()>& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// One warm-up of each, then `rounds` turns of all of them in order; the
// median of each.
inline std::vector<double> in_turns(const std::vector<std::function<void()>>& passes, int rounds)
{
    for (const auto& p : passes)
        p();
    std::vector<std::vector<double>> times(passes.size());
    for (int i = 0; i < rounds; ++i)
        for (std::size_t k = 0; k < passes.size(); ++k)
            times[k].push_back(time_ms(passes[k]));
    std::vector<double> medians;
    for (const auto& t : times)
        medians.push_back(median(t));
    return medians;
}

inline pair_result side_by_side(const std::function<void()>& a, const std::function<void()>& b, int rounds)
{
    const auto m = in_turns({a, b}, rounds);
    return {m[0], m[1]};
}

} // namespace velora_bench
