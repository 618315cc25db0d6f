// Renders of several instances on several host threads while an editor
// thread changes parameters, loads LUTs and rebuilds the render table, as
// the dialog's preview does: every frame comes from one complete table.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ae_session.h"

namespace {

using velora_test::ae_session;

using ae_threads = ae_session;

bool uniform(const ae_host::world& w)
{
    const PF_Pixel16 first = *w.pixel16(0, 0);
    for (A_long y = 0; y < w.height(); ++y)
        for (A_long x = 0; x < w.width(); ++x) {
            const PF_Pixel16 p = *w.pixel16(x, y);
            if (p.red != first.red || p.green != first.green || p.blue != first.blue || p.alpha != first.alpha)
                return false;
        }
    return true;
}

TEST_F(ae_threads, EveryFrameComesFromOneTableWhileTheEditorChangesIt)
{
    start();
    std::vector<ae_host::effect_instance*> instances;
    for (int k = 0; k < 2; ++k) {
        auto& i = add_instance();
        auto input = std::make_shared<ae_host::world>(96, 64, 16, 0);
        for (A_long y = 0; y < 64; ++y)
            for (A_long x = 0; x < 96; ++x)
                *input->pixel16(x, y) = {32768, 20000, 13000, 9000};   // one skin colour
        i.set_input(input);
        instances.push_back(&i);
    }
    mixer_of(*instances[0]).load_lut(VELORA_EXAMPLE_LUTS "/warm-film.cube", 0);

    std::atomic<bool> stop{false};
    std::atomic<int> frames{0}, mixed{0}, failed{0};
    std::thread editor([&] {
        for (int k = 0; !stop; ++k) {
            for (auto* i : instances) {
                edit(*i, "LUT 1 Intensity", static_cast<float>((k * 37) % 150));
                edit(*i, "Boost Skin Tones", static_cast<float>((k * 53) % 200 - 100));
                // The preview's rebuild, outside the render mutex.
                component_of(*i)->on_event(kl1::component_event(kl1::event_render_setup, kl1::invalid_id));
            }
            if (k % 5 == 0)
                mixer_of(*instances[1]).load_lut(VELORA_EXAMPLE_LUTS "/teal-orange.3dl", static_cast<std::size_t>(k % 5));
        }
    });
    std::vector<std::thread> renderers;
    for (int t = 0; t < 4; ++t)
        renderers.emplace_back([&, t] {
            ae_host::world output(96, 64, 16, 0);
            for (int n = 0; n < 15; ++n) {
                auto& i = *instances[static_cast<std::size_t>((t + n) % 2)];
                if (host->render_frame(i, output) != PF_Err_NONE)
                    ++failed;
                else if (!uniform(output))
                    ++mixed;
                ++frames;
            }
        });
    for (auto& r : renderers)
        r.join();
    stop = true;
    editor.join();
    EXPECT_EQ(frames.load(), 60);
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(mixed.load(), 0);
}

} // namespace
