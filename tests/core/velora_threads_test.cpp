// One thread loads LUT files, sets parameters and sends render set-ups while
// others run pixel passes over the same component. Every table the
// component can publish is identity + s * d for one direction d, so a pixel
// looked up in any complete table moves by s * d: a pass that takes one
// table must see one s for all its pixels, and no pixel may ever see an s
// that no table had. Run under ThreadSanitizer this also shows that the two
// sides share no unguarded memory.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "velora_fixture.h"

namespace {

using kl1::float4;

constexpr float4 direction{0.0f, 0.1f, -0.1f, 0.05f};

// Every s the writer below can produce: file 1 or 2 times d, intensity
// 0..60 %, and the identity of the first table.
bool possible(float s)
{
    for (int file = 1; file <= 2; ++file)
        for (int step = 0; step < 7; ++step)
            if (std::fabs(s - static_cast<float>(file * step) / 10.0f) < 1e-4f)
                return true;
    return false;
}

float shift_of(const float4& in, const float4& out) { return (out.r - in.r) / direction.r; }

TEST(VeloraThreads, PixelPassesNeverSeeAHalfBuiltTable)
{
    velora_test::temp_folder folder;
    const std::string files[] = {folder.file("once.cube"), folder.file("twice.cube")};
    velora_test::write_cube(files[0], direction);
    velora_test::write_cube(files[1], direction * 2.0f);

    velora_test::attached<kl1::velora> c;
    auto intensity = c.param_as<kl1::cparameter_continuous_v1>("LUT 1 Intensity");

    // Inside the cells whose entries stay within [0, 1] for every table.
    std::vector<float4> pixels;
    for (int i = 0; i < 256; ++i)
        pixels.push_back({1.0f, 0.25f + 0.45f * static_cast<float>(i % 16) / 15.0f,
                          0.25f + 0.45f * static_cast<float>(i / 16) / 15.0f, 0.5f});

    std::atomic<bool> writing{true};
    std::atomic<int> torn_passes{0}, impossible_pixels{0}, passes{0};

    auto reader = [&](bool whole_pass_snapshot) {
        std::vector<float4> out(pixels.size());
        while (writing.load()) {
            if (whole_pass_snapshot) {
                const auto table = c.component->render_table();
                for (std::size_t i = 0; i < pixels.size(); ++i)
                    kl1::velora::lookup(*table, &pixels[i], &out[i]);
            } else {
                for (std::size_t i = 0; i < pixels.size(); ++i)
                    c.component->process_pixel(0, 0, &pixels[i], &out[i]);
            }
            const float first = shift_of(pixels[0], out[0]);
            for (std::size_t i = 0; i < pixels.size(); ++i) {
                const float s = shift_of(pixels[i], out[i]);
                if (!possible(s))
                    impossible_pixels.fetch_add(1);
                if (whole_pass_snapshot && std::fabs(s - first) > 1e-4f)
                    torn_passes.fetch_add(1);
            }
            passes.fetch_add(1);
        }
    };
    std::thread snapshot_reader(reader, true);
    std::thread pixel_reader(reader, false);

    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(c.component->load_lut(files[i % 2], 0));
        intensity->set(static_cast<float>((i * 3) % 7) * 10.0f, false);
        c.host->on_event(kl1::component_event(kl1::event_render_setup, kl1::invalid_id));
    }
    writing = false;
    snapshot_reader.join();
    pixel_reader.join();

    EXPECT_GT(passes.load(), 2);
    EXPECT_EQ(torn_passes.load(), 0);
    EXPECT_EQ(impossible_pixels.load(), 0);
}

} // namespace
