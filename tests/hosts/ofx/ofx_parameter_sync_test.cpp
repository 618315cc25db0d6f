// Parameter values between host and component both ways, keys against
// plain values in the write-back, and the state in "binaryStateParam".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/framework/iparameter.h"
#include "ofx_session.h"
#include "session/editor_user.h"
#include "tools/velora-host/picture.h"

namespace {

using velora_host::frame;
using velora_host::frame_sample;
using velora_test::ofx_session;
using velora_test::param;

struct sync_fixture : ::testing::Test {
    ofx_session s{VELORA_PROBE_BUNDLE};
    frame src = frame::make("OfxBitDepthFloat", {0, 0, 2, 2});
    frame out = frame::make("OfxBitDepthFloat", {0, 0, 2, 2});

    void SetUp() override
    {
        ASSERT_TRUE(s.start());
        const float v[4] = {0.8f, 0.25f, 0.5f, 1.0f};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                std::memcpy(src.pixel(x, y), v, sizeof v);
    }

    float red_after_render(velora_host::host_effect& e, double time)
    {
        EXPECT_EQ(s.host.render(e, &src, &out, src.bounds, time), ofx::stat_ok);
        return frame_sample(out, 0, 0, 0);
    }
};

// A probe state block: "prb1", the own-change byte, the five records.
std::vector<std::uint8_t> probe_state(float gain, bool own_change, const float tint[4] = nullptr)
{
    std::vector<kl1::parameter_value> v(5);
    for (auto& r : v)
        std::memset(&r, 0, sizeof r);
    v[0].type = kl1::parameter_continuous;
    v[0].value.f = gain;
    v[0].min_value.f = 0;
    v[0].max_value.f = 2;
    v[1].type = kl1::parameter_integral;
    v[1].value.i = 4;
    v[1].max_value.i = 10;
    v[2].type = kl1::parameter_boolean;
    v[3].type = kl1::parameter_color;
    const float t[4] = {1.0f, 0.5f, 0.25f, 0.125f};
    std::memcpy(v[3].value.color, tint ? tint : t, 16);
    v[4].type = kl1::parameter_integral;
    v[4].max_value.i = 5;
    std::vector<std::uint8_t> blob = {'p', 'r', 'b', '1', static_cast<std::uint8_t>(own_change ? 1 : 0)};
    for (auto& r : v) {
        const auto* b = reinterpret_cast<const std::uint8_t*>(&r);
        blob.insert(blob.end(), b, b + sizeof r);
    }
    return blob;
}

TEST_F(sync_fixture, HostValuesAreCopiedAtTheRenderTimeAndCurrentOnesAtCreation)
{
    auto e = s.create([](auto& fx) { param(fx, "Gain").value = {2.0}; });
    ASSERT_TRUE(e);
    EXPECT_FLOAT_EQ(red_after_render(*e, 0.0), 1.6f) << "float results are not clamped";

    auto& gain = param(*e, "Gain");
    gain.keys = {{0.0, {0.5}}, {10.0, {1.5}}};
    EXPECT_FLOAT_EQ(red_after_render(*e, 5.0), 0.8f) << "gain 1.0 halfway between the keys";
    EXPECT_FLOAT_EQ(red_after_render(*e, 10.0), 0.8f * 1.5f);
}

TEST_F(sync_fixture, EditorChangesBecomeKeysWhereTheHostParameterHasKeysElsePlainValues)
{
    auto e = s.create();
    ASSERT_TRUE(e);
    auto& gain = param(*e, "Gain");
    auto& invert = param(*e, "Invert");
    gain.keys = {{0.0, {1.0}}, {20.0, {1.0}}};
    gain.writes.clear();
    invert.writes.clear();

    ASSERT_EQ(s.host.changed(*e, "Open GUI"), ofx::stat_ok);
    {
        velora_test::host_main_window main_window;
        velora_test::editor_user user(
            {velora_test::set_parameter("Gain", 0.5f), velora_test::set_parameter("Invert", 1.0f)});
        ASSERT_EQ(s.host.render(*e, &src, &out, src.bounds, 7.0), ofx::stat_ok);
        user.finish();
        ASSERT_TRUE(user.all_steps_done());
    }

    ASSERT_EQ(gain.writes.size(), 1u);
    EXPECT_TRUE(gain.writes[0].keyed);
    EXPECT_EQ(gain.writes[0].time, 7.0);
    EXPECT_EQ(gain.writes[0].numbers, std::vector<double>{0.5});
    EXPECT_EQ(gain.keys.count(7.0), 1u);
    ASSERT_EQ(invert.writes.size(), 1u);
    EXPECT_FALSE(invert.writes[0].keyed);
    EXPECT_EQ(invert.value, std::vector<double>{1.0});
    EXPECT_TRUE(s.log.contains("Setting keypoint, because parameter has keypoints activated!"));

    // The state block went to the host with the editor's values, as a plain
    // value; it decodes to exactly what the component writes.
    auto& state = param(*e, "binaryStateParam");
    ASSERT_EQ(state.writes.size(), 1u);
    EXPECT_FALSE(state.writes[0].keyed);
    const auto block = velora_test::unbase64(state.text);
    ASSERT_EQ(block.size(), 5 + 5 * sizeof(kl1::parameter_value));
    kl1::parameter_value g;
    std::memcpy(&g, block.data() + 5, sizeof g);
    EXPECT_EQ(g.value.f, 0.5f);
}

TEST_F(sync_fixture, ThePushBeforeEveryRenderWritesPlainValuesEvenWhereTheHostHasKeys)
{
    // A state whose values the component applies as its own change queues
    // every parameter; the push that follows the copy from the host runs
    // without a time.
    const float tint[4] = {0.8f, 0.2f, 0.4f, 0.6f};
    auto e = s.create([&](auto& fx) {
        param(fx, "binaryStateParam").text = velora_test::base64(probe_state(1.0f, true, tint));
        param(fx, "Steps").keys = {{0.0, {5.0}}, {9.0, {6.0}}};
        param(fx, "Tint").value = {0.2, 0.4, 0.6, 0.8};
    });
    ASSERT_TRUE(e);
    EXPECT_TRUE(s.log.contains("probe state restored"));
    for (const char* name : {"Gain", "Steps", "Invert", "Tint", "Secret Level"}) {
        auto& p = param(*e, name);
        ASSERT_EQ(p.writes.size(), 1u) << name;
        EXPECT_FALSE(p.writes[0].keyed) << name;
    }
    // The host's own colour came in and went out in red, green, blue, alpha.
    EXPECT_EQ(param(*e, "Tint").writes[0].numbers, (std::vector<double>{0.2f, 0.4f, 0.6f, 0.8f}));
    EXPECT_EQ(param(*e, "Steps").keys.size(), 2u) << "no key added";
}

TEST_F(sync_fixture, AStoredStateIsHandedToTheComponentAtCreation)
{
    auto e = s.create([](auto& fx) { param(fx, "binaryStateParam").text = velora_test::base64(probe_state(0.25f, false)); });
    ASSERT_TRUE(e);
    EXPECT_TRUE(s.log.contains("probe state restored"));
}

TEST_F(sync_fixture, AHostChangeOfTheStateAfterCreationReachesTheComponentOnce)
{
    auto restored = [&] {
        const auto lines = s.log.lines();
        return std::count(lines.begin(), lines.end(), "probe state restored");
    };
    auto e = s.create(
        [](auto& fx) { param(fx, "binaryStateParam").text = velora_test::base64(probe_state(0.25f, false)); });
    ASSERT_TRUE(e);
    ASSERT_EQ(restored(), 1);
    auto& state = param(*e, "binaryStateParam");

    // The host's undo, a preset, a paste: another text, told as the user's.
    state.text = velora_test::base64(probe_state(0.5f, false));
    ASSERT_EQ(s.host.changed(*e, "binaryStateParam"), ofx::stat_ok);
    EXPECT_EQ(restored(), 2);
    EXPECT_TRUE(s.log.contains("State changed by the host: applied."));
    ASSERT_EQ(s.host.changed(*e, "binaryStateParam"), ofx::stat_ok);
    EXPECT_EQ(restored(), 2) << "the same text again is nothing new";

    // What the host reports as the effect's own edit is not read back.
    state.text = velora_test::base64(probe_state(0.75f, false));
    ASSERT_EQ(s.host.changed(*e, "binaryStateParam", 0.0, ofx::change_plugin_edited), ofx::stat_ok);
    EXPECT_EQ(restored(), 2);

    // A text the component refuses leaves its state and is logged.
    state.text = "@@@not base64@@@";
    s.log.clear();
    ASSERT_EQ(s.host.changed(*e, "binaryStateParam"), ofx::stat_ok);
    EXPECT_TRUE(s.log.contains("Stored state refused: not Base64."));
    EXPECT_EQ(restored(), 0);

    // The effect's own write after the editor comes back from the host as a
    // plug-in edit, and a host that tells it as the user's edit repeats the
    // text the effect stored: neither is applied a second time.
    ASSERT_EQ(s.host.changed(*e, "Open GUI"), ofx::stat_ok);
    {
        velora_test::host_main_window main_window;
        velora_test::editor_user user({velora_test::set_parameter("Gain", 1.5f)});
        s.log.clear();
        ASSERT_EQ(s.host.render(*e, &src, &out, src.bounds), ofx::stat_ok);
        user.finish();
        ASSERT_TRUE(user.all_steps_done());
    }
    ASSERT_EQ(state.writes.size(), 1u);
    EXPECT_TRUE(s.log.contains("OFX action received: OfxActionInstanceChanged")) << "the host told of the write";
    ASSERT_EQ(s.host.changed(*e, "binaryStateParam"), ofx::stat_ok);
    EXPECT_EQ(restored(), 0);
    EXPECT_FALSE(s.log.contains("State changed by the host"));
}

TEST_F(sync_fixture, AStoredStateReadsTheSameWithAllPartOrNoneOfItsPadding)
{
    // The probe takes a block with a byte more than its own: 226 bytes, a
    // text with two "=" at its end.
    std::vector<std::uint8_t> block = probe_state(0.25f, false);
    block.push_back(7);
    const std::string text = velora_test::base64(block);
    ASSERT_EQ(text.substr(text.size() - 2), "==");
    for (const std::size_t cut : {0u, 1u, 2u}) {
        s.log.clear();
        auto e = s.create([&](auto& fx) { param(fx, "binaryStateParam").text = text.substr(0, text.size() - cut); });
        ASSERT_TRUE(e) << cut;
        EXPECT_TRUE(s.log.contains("probe state restored")) << cut;
        EXPECT_FALSE(s.log.contains("Stored state refused")) << cut;
        EXPECT_EQ(s.host.destroy(*e), ofx::stat_ok);
    }
}

TEST_F(sync_fixture, AnEmptyStateIsANewInstanceNotADamagedOne)
{
    auto e = s.create([](auto& fx) { param(fx, "binaryStateParam").text = ""; });
    ASSERT_TRUE(e);
    EXPECT_FALSE(s.log.contains("Stored state refused"));
    EXPECT_FLOAT_EQ(red_after_render(*e, 0.0), 0.8f);
}

TEST_F(sync_fixture, DamagedOrForeignStatesLeaveTheComponentAsItWas)
{
    struct case_t {
        const char* what;
        std::string text;
        const char* logged;
    };
    std::string long_text(17u << 20, 'A');
    const auto whole = probe_state(0.5f, false);
    const std::vector<std::uint8_t> truncated(whole.begin(), whole.begin() + 60);
    const case_t cases[] = {
        {"not Base64", "@@@not base64@@@", "Stored state refused: not Base64."},
        {"Base64 with a line break", "cHJi\nMQ==", "Stored state refused: not Base64."},
        {"too short to be a block", "QQ", "Stored state refused by the component"},
        {"a character changed", "cHJ@MQ==", "Stored state refused: not Base64."},
        {"foreign block", velora_test::base64({'H', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}),
         "Stored state refused by the component"},
        {"truncated block", velora_test::base64(truncated), "Stored state refused by the component"},
        {"huge text", long_text, "Stored state refused:"},
    };
    for (const auto& c : cases) {
        s.log.clear();
        auto e = s.create([&](auto& fx) { param(fx, "binaryStateParam").text = c.text; });
        ASSERT_TRUE(e) << c.what;
        EXPECT_TRUE(s.log.contains(c.logged)) << c.what;
        EXPECT_FLOAT_EQ(red_after_render(*e, 0.0), 0.8f) << "defaults: " << c.what;
        EXPECT_EQ(s.host.destroy(*e), ofx::stat_ok);
    }
}

} // namespace
