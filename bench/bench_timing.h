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

// One warm-up of each, then `rounds` timed pairs.
inline pair_result side_by_side(const std::function<void()>& a, const std::function<void()>& b, int rounds)
{
    a();
    b();
    std::vector<double> ta, tb;
    for (int i = 0; i < rounds; ++i) {
        ta.push_back(time_ms(a));
        tb.push_back(time_ms(b));
    }
    return {median(ta), median(tb)};
}

} // namespace velora_bench
