// The preview worker and the editor's thread share a real LUT mixer, as
// they do while the OpenFX editor is open: the editor's thread turns the
// loop, sets parameters and loads LUT files while the worker rebuilds the
// render table at each pass's set-up and looks its pixels up. Every table
// the component can make here is identity + s * d for one direction d, so
// each delivered picture must show one s for all its pixels, and an s that
// some table had. Under ThreadSanitizer this also shows that the two
// threads share no unguarded memory.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/framework/chost.h"
#include "core/component/velora.h"
#include "core/component/velora_fixture.h"
#include "hosts/ofx/ofx_preview.h"

namespace {

using kl1::float4;
using namespace kl1::openfx;

constexpr float4 direction{0.0f, 0.1f, -0.1f, 0.05f};

// File 1 or 2 times d, intensity 0..60 %, "Master All" 100 % or 50 %, and
// the identity (bypass, slot switched off).
bool possible(float s)
{
    for (int file = 1; file <= 2; ++file)
        for (int step = 0; step <= 6; ++step)
            for (float master : {1.0f, 0.5f})
                if (std::fabs(s - static_cast<float>(file * step) * master / 10.0f) < 1e-4f)
                    return true;
    return false;
}

class checking_host : public kl1::chost_v1 {
public:
    using kl1::chost_v1::chost_v1;
    void on_event(kl1::component_event event) override
    {
        if (event.type == kl1::event_render) {
            auto source = event.source.lock();
            auto result = event.result.lock();
            if (source && result && source->width == result->width && source->height == result->height) {
                const auto* in = static_cast<const float4*>(source->pixels);
                const auto* out = static_cast<const float4*>(result->pixels);
                const std::int64_t n = source->width * source->height;
                const float first = (out[0].r - in[0].r) / direction.r;
                for (std::int64_t i = 0; i < n; ++i) {
                    const float s = (out[i].r - in[i].r) / direction.r;
                    impossible += possible(s) ? 0 : 1;
                    torn += std::fabs(s - first) > 1e-4f ? 1 : 0;
                }
                ++pictures;
            }
        }
        kl1::chost_v1::on_event(event);
    }
    int pictures = 0;
    int impossible = 0;
    int torn = 0;
};

TEST(PreviewThreads, TheEditorsChangesAndThePassesNeverMeetHalfWay)
{
    velora_test::temp_folder folder;
    const std::string files[] = {folder.file("once.cube"), folder.file("twice.cube")};
    velora_test::write_cube(files[0], direction);
    velora_test::write_cube(files[1], direction * 2.0f);

    auto component = std::make_shared<kl1::velora>();
    auto host = std::make_shared<checking_host>(component);
    component->set_host(host);
    ASSERT_TRUE(component->load_lut(files[0], 0));
    auto param = [&](const char* name) { return component->get_parameter_by_name(name); };
    auto intensity = std::dynamic_pointer_cast<kl1::cparameter_continuous_v1>(param("LUT 1 Intensity"));
    auto master_all = std::dynamic_pointer_cast<kl1::cparameter_continuous_v1>(param("Master All"));
    auto enabled = std::dynamic_pointer_cast<kl1::cparameter_boolean_v1>(param("LUT 1 Enabled"));
    auto bypass = std::dynamic_pointer_cast<kl1::cparameter_boolean_v1>(param("Global Bypass"));
    auto protect = std::dynamic_pointer_cast<kl1::cparameter_continuous_v1>(param("Protect Skin Tones"));
    auto hue = std::dynamic_pointer_cast<kl1::cparameter_continuous_v1>(param("Skin Tone Hue"));
    ASSERT_TRUE(intensity && master_all && enabled && bypass && protect && hue);

    // Inside the cells whose entries stay within [0, 1] for every table.
    constexpr int w = 48, h = 32;
    std::vector<float> frame(w * h * 4);
    for (int i = 0; i < w * h; ++i) {
        frame[static_cast<std::size_t>(i) * 4] = 0.25f + 0.45f * static_cast<float>(i % 16) / 15.0f;
        frame[static_cast<std::size_t>(i) * 4 + 1] = 0.25f + 0.45f * static_cast<float>((i / 16) % 16) / 15.0f;
        frame[static_cast<std::size_t>(i) * 4 + 2] = 0.5f;
        frame[static_cast<std::size_t>(i) * 4 + 3] = 1.0f;
    }
    source_description d;
    d.data = frame.data();
    d.bounds = {0, 0, w, h};
    d.row_bytes = w * 16;
    editor_state state(d, host, component);
    preview_worker worker(state);

    // The loop's thread: one change a turn, as a user dragging and clicking
    // through the controls would make them.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int turn = 0;
    for (; turn < 3000 || host->pictures < 40; ++turn) {
        if (std::chrono::steady_clock::now() > end)
            break;
        const bool editing = (turn / 40) % 2 == 1;
        WakePreviewWorker(state, turn == 0, editing);
        RunQueuedUiCallback(state.ui_callbacks, state.display_mutex);
        switch (turn % 6) {
        case 0: intensity->set(static_cast<float>((turn / 6) % 7) * 10.0f, false); break;
        case 1: master_all->set(turn % 12 == 1 ? 50.0f : 100.0f, false); break;
        case 2: enabled->set(turn % 60 != 2, false); break;
        case 3: bypass->set(turn % 90 == 3, false); break;
        case 4: protect->set(0.0f, false); break;
        case 5: hue->set(0.0f, false); break;
        }
        if (turn % 250 == 249) {
            ASSERT_TRUE(component->load_lut(files[(turn / 250) % 2], 0));
        }
    }
    worker.stop();

    EXPECT_GE(host->pictures, 40) << "in " << turn << " turns";
    EXPECT_EQ(host->torn, 0);
    EXPECT_EQ(host->impossible, 0);
}

} // namespace
