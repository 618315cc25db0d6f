// What taking the newest render table costs per pixel: one single-threaded
// pass over a 3840 x 2160 frame through the component's process_pixel (a
// virtual call that checks the table's generation and keeps it per thread)
// against the same pass over one table taken for the whole pass
// (render_table and velora::lookup), timed in the same run. Measured here:
// 1.6 to 2.5 times (a plain virtual call to the lookup costs about 1.15
// times; the per-thread cache goes through mingw's emulated thread-local
// storage). That is why the adapters take the table once per pass.
//
//   pixel_path_bench [rounds]
//
// Prints the median times and their ratio.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/bench_timing.h"
#include "core/framework/chost.h"
#include "core/component/velora.h"

namespace {

using kl1::float4;
using velora_bench::median;
using velora_bench::time_ms;

constexpr std::size_t frame_pixels = 3840u * 2160u;

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::shared_ptr<kl1::icomponent_v1> component(create_ccomponent());
    component->set_host(std::make_shared<kl1::chost_v1>(component));
    auto* mixer = dynamic_cast<kl1::velora*>(component.get());

    std::vector<float4> source(frame_pixels), result(frame_pixels);
    for (std::size_t i = 0; i < frame_pixels; ++i)
        source[i] = {1.0f, static_cast<float>(i % 3840) / 3839.0f, static_cast<float>(i / 3840) / 2159.0f,
                     static_cast<float>(i % 977) / 976.0f};

    std::vector<double> through_component, one_table;
    float sink = 0.0f;
    for (int round = 0; round < rounds; ++round) {
        through_component.push_back(time_ms([&] {
            kl1::icomponent_v1* c = component.get();
            for (std::size_t i = 0; i < frame_pixels; ++i)
                c->process_pixel(static_cast<int>(i % 3840), static_cast<int>(i / 3840), &source[i], &result[i]);
        }));
        sink += result[frame_pixels / 2].g;
        one_table.push_back(time_ms([&] {
            const auto table = mixer->render_table();
            for (std::size_t i = 0; i < frame_pixels; ++i)
                kl1::velora::lookup(*table, &source[i], &result[i]);
        }));
        sink += result[frame_pixels / 3].g;
    }
    const double a = median(through_component), b = median(one_table), ratio = a / b;
    std::printf("process_pixel pass: %.1f ms, one-table pass: %.1f ms, ratio %.3f [%g]\n", a, b, ratio,
                static_cast<double>(sink));
    return 0;
}
