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
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_timing.h"
#include "core/framework/chost.h"
#include "core/lut/lut_data.h"
#include "core/component/velora.h"

namespace {

using kl1::float4;
using kl1::lut17;
using velora_bench::median;
using velora_bench::time_ms;

// A look of its own for every slot, written as a 33-point CUBE file so that
// loading goes through the reader and the resampling like a user's file.
std::string write_slot_look(const std::filesystem::path& folder, int n)
{
    kl1::lut_data look(33);
    look.set_identity();
    const float k = 0.1f * static_cast<float>(n + 1);
    for (auto& e : look.points) {
        const float r = e.r, g = e.g, b = e.b;
        e = {1.0f, std::min(1.0f, r * (1.0f - k) + g * k), g * g * (1.0f - k) + g * k, std::sqrt(b) * k + b * (1.0f - k)};
    }
    const std::string path = (folder / ("look" + std::to_string(n) + ".cube")).string();
    if (!look.write_cube(path, 32, "", ""))
        std::exit(2);
    return path;
}

void set(kl1::icomponent_v1& c, const char* name, float value)
{
    auto* p = dynamic_cast<kl1::cparameter_continuous_v1*>(c.get_parameter_by_name(name).get());
    p->set(value, false);
}

void set_mode(kl1::icomponent_v1& c, int slot, int mode)
{
    auto* p = dynamic_cast<kl1::cparameter_integral_v1*>(
        c.get_parameter_by_name("LUT " + std::to_string(slot) + " Mix Mode").get());
    p->set(mode, false);
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::shared_ptr<kl1::icomponent_v1> component(create_ccomponent());
    component->set_host(std::make_shared<kl1::chost_v1>(component));
    auto* mixer = dynamic_cast<kl1::velora*>(component.get());

    const auto folder = std::filesystem::temp_directory_path() / "velora-skin-bench";
    std::filesystem::create_directories(folder);
    for (int n = 0; n < 5; ++n)
        if (!mixer->load_lut(write_slot_look(folder, n), static_cast<std::size_t>(n)))
            return 2;
    std::filesystem::remove_all(folder);
    const float intensities[5] = {100, 50, 80, -60, 30};
    const int modes[5] = {1, 1, 0, 1, 0};
    for (int n = 0; n < 5; ++n) {
        set(*component, ("LUT " + std::to_string(n + 1) + " Intensity").c_str(), intensities[n]);
        set_mode(*component, n + 1, modes[n]);
    }
    set(*component, "Master All", 110);
    set(*component, "Protect Skin Tones", 75);
    set(*component, "Boost Skin Tones", 40);
    set(*component, "Skin Tone Hue", -60);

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
        const double one_rebuild = time_ms([&] {
            for (int k = 0; k < rebuilds_per_round; ++k)
                mixer->mix_luts();
        }) / rebuilds_per_round;

        const auto table = mixer->render_table();
        const double pass = time_ms([&] {
            for (std::size_t i = 0; i < frame.size(); ++i)
                kl1::velora::lookup(*table, &frame[i], &out[i]);
        });
        checksum += out[out.size() / 3].g + out[out.size() / 2].r;
        if (round > 0) {   // the first round warms caches and pages
            rebuild_times.push_back(one_rebuild);
            pass_times.push_back(pass);
        }
    }
    const double rebuild_s = median(rebuild_times), pass_s = median(pass_times);
    const double ratio = rebuild_s / pass_s;
    std::printf("render table rebuild (5 slots, protect, boost, hue): %.3f ms (median of %d rounds of %d)\n",
                rebuild_s, rounds, rebuilds_per_round);
    std::printf("lookup pass over %dx%d, one thread:                   %.1f ms (median of %d)\n", width, height,
                pass_s, rounds);
    std::printf("rebuild / pass: %.3f %% (limit 2 %%)   [checksum %.3f]\n", ratio * 100.0, checksum);
    return ratio < 0.02 ? 0 : 1;
}
