// The modal editor through the render action of the probe file: frames of
// every depth and row layout reach the preview whole, a host without a
// main window of its own is told so and still gets its frame, a frame the
// preview cannot read opens no editor, and an editor that fails costs
// neither the frame nor the edits.
#include <gtest/gtest.h>

#include <cstring>

#include "core/framework/iparameter.h"
#include "ofx_session.h"
#include "session/editor_user.h"
#include "support/win32_helpers.h"
#include "tools/velora-host/picture.h"

namespace {

using velora_host::frame;
using velora_host::frame_sample;
using velora_test::ofx_session;
using velora_test::param;

void fill(frame& f, float r, float g, float b, float a)
{
    const float v[4] = {r, g, b, a};
    for (std::int64_t y = f.bounds.y1; y < f.bounds.y2; ++y)
        for (std::int64_t x = f.bounds.x1; x < f.bounds.x2; ++x)
            for (int c = 0; c < 4; ++c) {
                std::uint8_t* p = f.pixel(x, y);
                if (f.depth == "OfxBitDepthByte")
                    p[c] = static_cast<std::uint8_t>(v[c] * 255.0f + 0.5f);
                else if (f.depth == "OfxBitDepthShort") {
                    const auto s = static_cast<std::uint16_t>(v[c] * 65535.0f + 0.5f);
                    std::memcpy(p + 2 * c, &s, 2);
                } else
                    std::memcpy(p + 4 * c, &v[c], 4);
            }
}

struct editor_fixture : ::testing::Test {
    ofx_session s{VELORA_PROBE_BUNDLE};
    std::unique_ptr<velora_host::host_effect> e;
    void SetUp() override
    {
        ASSERT_TRUE(velora_test::have_display()) << "the editor needs an X display (Xvfb)";
        ASSERT_TRUE(s.start());
        e = s.create([](auto& fx) { param(fx, "Gain").value = {0.5}; });
        ASSERT_TRUE(e);
    }
};

TEST_F(editor_fixture, FramesOfEveryDepthAndRowLayoutReachThePreviewWhole)
{
    velora_test::host_main_window main_window;
    struct case_t {
        const char* depth;
        std::int64_t padding;
        bool upside_down;
    };
    const case_t cases[] = {
        {"OfxBitDepthFloat", 0, false}, {"OfxBitDepthFloat", 32, true}, {"OfxBitDepthShort", 8, false},
        {"OfxBitDepthShort", 0, true},  {"OfxBitDepthByte", 12, false}, {"OfxBitDepthByte", 4, true},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.depth) + " padding " + std::to_string(c.padding)
                                 + (c.upside_down ? " upside down" : "");
        frame src = frame::make(c.depth, {-4, 3, 33, 24}, c.padding, c.upside_down);
        fill(src, 0.8f, 0.4f, 0.2f, 1.0f);
        frame out = frame::make(c.depth, src.bounds);
        ASSERT_EQ(s.host.changed(*e, "Open GUI"), ofx::stat_ok);
        velora_test::editor_user user({velora_test::wait_for_previews(1)});
        ASSERT_EQ(s.host.render(*e, &src, &out, src.bounds), ofx::stat_ok) << what;
        user.finish();
        EXPECT_TRUE(user.all_steps_done()) << what;
        EXPECT_EQ(user.preview_size().cx, 37) << what;
        EXPECT_EQ(user.preview_size().cy, 21) << what;
        EXPECT_NEAR(frame_sample(out, 0, 10, 0), 0.4f, 0.005f) << what << ": the frame rendered after the editor";
    }
}

TEST_F(editor_fixture, WithoutAMainWindowTheHostIsToldAndTheFrameStillRenders)
{
    frame src = frame::make("OfxBitDepthFloat", {0, 0, 8, 4});
    fill(src, 0.8f, 0.4f, 0.2f, 1.0f);
    frame out = frame::make("OfxBitDepthFloat", src.bounds);
    ASSERT_EQ(s.host.changed(*e, "Open GUI"), ofx::stat_ok);
    std::wstring text;
    velora_test::dialog_answerer answer([&](HWND box) {
        text = velora_test::item_text(box, 0xFFFF);
        velora_test::press_dialog_button(box, IDOK);
    });
    ASSERT_EQ(s.host.render(*e, &src, &out, src.bounds), ofx::stat_ok);
    EXPECT_TRUE(answer.seen());
    EXPECT_EQ(text, L"Host main window not found!");
    EXPECT_TRUE(s.log.contains("No parent window handle."));
    EXPECT_FALSE(s.log.contains("probe view made"));
    EXPECT_FLOAT_EQ(frame_sample(out, 3, 2, 0), 0.4f);
    EXPECT_FALSE(param(*e, "binaryStateParam").writes.empty()) << "the state is stored all the same";
}

TEST_F(editor_fixture, AFrameThePreviewCannotReadOpensNoEditor)
{
    velora_test::host_main_window main_window;
    frame src = frame::make("OfxBitDepthFloat", {0, 0, 8, 4});
    src.components = "OfxImageComponentRGB";
    frame out = frame::make("OfxBitDepthFloat", src.bounds);
    ASSERT_EQ(s.host.changed(*e, "Open GUI"), ofx::stat_ok);
    EXPECT_EQ(s.host.render(*e, &src, &out, src.bounds), ofx::stat_failed) << "nor can the render read it";
    EXPECT_TRUE(s.log.contains("Unsupported source image type!"));
    EXPECT_FALSE(s.log.contains("probe view made"));
}

TEST_F(editor_fixture, AnEditorThatFailsCostsNeitherTheFrameNorTheEdits)
{
    velora_test::host_main_window main_window;
    frame src = frame::make("OfxBitDepthFloat", {0, 0, 8, 4});
    fill(src, 0.8f, 0.4f, 0.2f, 1.0f);
    frame out = frame::make("OfxBitDepthFloat", src.bounds);
    ASSERT_EQ(s.host.changed(*e, "Open GUI"), ofx::stat_ok);
    velora_test::editor_user user({velora_test::set_parameter("Gain", 1.5f), velora_test::break_view()});
    ASSERT_EQ(s.host.render(*e, &src, &out, src.bounds), ofx::stat_ok);
    user.finish();
    EXPECT_TRUE(user.all_steps_done());
    EXPECT_TRUE(s.log.contains("Exception: the view broke"));
    EXPECT_EQ(velora_test::find_editor_window(), nullptr) << "the window went with the editor";
    EXPECT_FLOAT_EQ(frame_sample(out, 3, 2, 0), 0.8f * 1.5f) << "rendered with the edit";
    EXPECT_EQ(param(*e, "Gain").value, std::vector<double>{1.5});
    const auto block = velora_test::unbase64(param(*e, "binaryStateParam").text);
    ASSERT_GE(block.size(), 5 + sizeof(kl1::parameter_value));
    kl1::parameter_value gain;
    std::memcpy(&gain, block.data() + 5, sizeof gain);
    EXPECT_EQ(gain.value.f, 1.5f);
}

} // namespace
