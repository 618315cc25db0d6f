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

#include "core/component/velora_fixture.h"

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

// A host object that counts its events from any thread.
class counting_host : public kl1::chost_v1 {
public:
    using kl1::chost_v1::chost_v1;
    void on_event(kl1::component_event event) override
    {
        if (event.type == kl1::event_parameter_changed_by_host)
            ++from_host;
        else if (event.type == kl1::event_parameter_changed)
            ++from_plugin;
        kl1::chost_v1::on_event(event);
    }
    std::atomic<int> from_host{0}, from_plugin{0};
};

// A host's frame set-up copies its values into a parameter while its
// parameter command sets the same parameter on another thread: each set is
// one step (under ThreadSanitizer: no unguarded access), every set is
// heard, and the record is always one that a writer set, bounds and all.
TEST(VeloraThreads, TwoWritersOfOneParameterEachSetItWhole)
{
    auto component = std::make_shared<kl1::velora>();
    auto host = std::make_shared<counting_host>(component);
    component->set_host(host);
    auto intensity = std::dynamic_pointer_cast<kl1::cparameter_continuous_v1>(
        component->get_parameter_by_name("LUT 4 Intensity"));   // -150 .. 150
    ASSERT_NE(intensity, nullptr);

    constexpr int sets = 2000;
    std::atomic<bool> go{false};
    std::atomic<int> foreign{0};
    auto writer = [&](bool from_host, float base) {
        while (!go.load()) {
        }
        for (int i = 0; i < sets; ++i) {
            intensity->set(base + static_cast<float>(i % 50), from_host);
            // What a reader finds is a whole record: the value one writer
            // set, the parameter's own bounds.
            const kl1::parameter_value v = intensity->get_value();
            const float x = v.value.f;
            const bool ours = (x >= -120.0f && x < -70.0f) || (x >= 60.0f && x < 110.0f);
            if (!ours || v.min_value.f != -150.0f || v.max_value.f != 150.0f)
                ++foreign;
        }
    };
    std::thread host_thread(writer, true, -120.0f);
    std::thread command_thread(writer, false, 60.0f);
    go = true;
    host_thread.join();
    command_thread.join();

    EXPECT_EQ(foreign.load(), 0);
    EXPECT_EQ(host->from_host.load(), sets);
    EXPECT_EQ(host->from_plugin.load(), sets);
    EXPECT_FALSE(intensity->is_untouched());
    const kl1::parameter_value now = intensity->get_value(), before = intensity->get_previous_value();
    EXPECT_EQ(now.type, before.type);
    EXPECT_EQ(intensity->has_changed(), now.value.f != before.value.f);
}

} // namespace
