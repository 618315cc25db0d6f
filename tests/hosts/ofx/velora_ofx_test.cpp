// The real Velora.ofx in the stand-in host: its description, renders of
// each depth against the component's own lookup, and its state in
// "binaryStateParam".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/component/lut_mixer.h"
#include "core/framework/chost.h"
#include "core/component/velora.h"
#include "ofx_session.h"
#include "session/editor_user.h"
#include "tools/velora-host/host_suites.h"
#include "tools/velora-host/picture.h"
#include "tools/velora-host/state_author.h"

namespace {

using velora_host::frame;
using velora_host::frame_sample;
using velora_test::ofx_session;
using velora_test::param;

const std::string luts = VELORA_EXAMPLE_LUTS;

TEST(VeloraOfx, DescribesTheLutMixerWithItsTwentyThreeParameters)
{
    ofx_session s(VELORA_OFX_BUNDLE);
    ofx::plugin_record* record = s.host.plugin(0);
    EXPECT_STREQ(record->plugin_identifier, "com.korvanelabs.veloraofx");
    EXPECT_EQ(record->plugin_version_major, 3u);
    EXPECT_EQ(record->plugin_version_minor, 2u);
    ASSERT_TRUE(s.start());
    EXPECT_EQ(s.host.descriptor.props.get_string("OfxPropLabel"), "Velora");
    EXPECT_EQ(s.host.descriptor.props.get_string("OfxImageEffectPluginPropGrouping"), "Korvane Labs");

    struct expected_t {
        std::string name;
        const char* type;
        bool secret;
    };
    std::vector<expected_t> expected = {
        {"Open GUI", "OfxParamTypePushButton", false},
        {"binaryStateParam", "OfxParamTypeCustom", true},
        {"Global Bypass", "OfxParamTypeBoolean", true},
    };
    for (int n = 1; n <= 5; ++n) {
        const std::string slot = "LUT " + std::to_string(n);
        expected.push_back({slot + " Intensity", "OfxParamTypeDouble", false});
        expected.push_back({slot + " Enabled", "OfxParamTypeBoolean", false});
        expected.push_back({slot + " Mix Mode", "OfxParamTypeInteger", true});
    }
    for (const char* hidden : {"Solo Selector", "Saved Mute State"})
        expected.push_back({hidden, "OfxParamTypeInteger", true});
    for (const char* shown : {"Master Average", "Master All", "Protect Skin Tones", "Boost Skin Tones", "Skin Tone Hue"})
        expected.push_back({shown, "OfxParamTypeDouble", false});

    auto& params = s.host.context.parameters.parameters;
    ASSERT_EQ(params.size(), expected.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
        EXPECT_EQ(params[i]->name, expected[i].name);
        EXPECT_EQ(params[i]->type, expected[i].type) << expected[i].name;
        EXPECT_EQ(params[i]->props.get_int("OfxParamPropSecret") != 0, expected[i].secret) << expected[i].name;
    }
    auto& lut4 = param(s.host.context, "LUT 4 Intensity");
    EXPECT_EQ(lut4.props.get_real("OfxParamPropMin"), -150.0);
    EXPECT_EQ(lut4.props.get_real("OfxParamPropMax"), 150.0);
    EXPECT_EQ(lut4.props.get_real("OfxParamPropDefault"), 100.0);
    auto& solo = param(s.host.context, "Solo Selector");
    EXPECT_EQ(solo.props.get_int("OfxParamPropMin"), -1);
    EXPECT_EQ(solo.props.get_int("OfxParamPropDisplayMax"), 4);
}

TEST(VeloraOfx, DescribesCreatesAndRendersInAStrictHostWithOnlyTheButtonsPropertyRefused)
{
    velora_host::clear_unlisted_property_uses();
    ofx_session s(VELORA_OFX_BUNDLE);
    ASSERT_TRUE(s.start());
    auto e = s.create([](auto& fx) {
        param(fx, "binaryStateParam").text = velora_host::author_state("", {{1, luts + "/warm-film.cube"}});
    });
    ASSERT_TRUE(e);
    const velora_host::picture chart = velora_host::make_test_chart(64, 36);
    frame in = velora_host::frame_from_picture(chart, "OfxBitDepthFloat");
    frame out = frame::make("OfxBitDepthFloat", in.bounds);
    ASSERT_EQ(s.host.render(*e, &in, &out, in.bounds), ofx::stat_ok);
    EXPECT_NE(frame_sample(out, 10, 10, 0), frame_sample(in, 10, 10, 0)) << "graded";
    EXPECT_EQ(s.host.destroy(*e), ofx::stat_ok);
    // Every property the effect touched is one the reference lists on that
    // object, but for the one optional property the host may refuse.
    EXPECT_EQ(velora_host::unlisted_property_uses(),
              std::vector<std::string>{"set OfxParamPropEvaluateOnChange on the OfxParamTypePushButton descriptor"});
    EXPECT_TRUE(s.log.contains("The host refused the optional property OfxParamPropEvaluateOnChange"));
}

// A component of the test's own, set up as the instance is: the same LUTs
// and values, so each output pixel can be checked against its lookup.
struct reference {
    std::shared_ptr<kl1::icomponent_v1> component{create_ccomponent()};

    reference(float intensity1, float intensity2)
    {
        component->set_host(std::make_shared<kl1::chost_v1>(component));
        EXPECT_TRUE(kl1::load_lut(*component, luts + "/warm-film.cube", 0));
        EXPECT_TRUE(kl1::load_lut(*component, luts + "/teal-orange.3dl", 1));
        set("LUT 1 Intensity", intensity1);
        set("LUT 2 Intensity", intensity2);
        component->on_event(kl1::component_event(kl1::event_render_setup, kl1::invalid_id));
    }
    void set(const char* name, float v)
    {
        auto p = component->get_parameter_by_name(name);
        kl1::parameter_value r = p->get_value();
        r.value.f = v;
        p->set_value(r, true);
    }
    // The adapter's rule: each lane into [0, 1], NaN as 0.
    kl1::float4 lookup(kl1::float4 in)
    {
        for (int lane = 0; lane < 4; ++lane)
            in[lane] = in[lane] > 0.0f ? std::min(in[lane], 1.0f) : 0.0f;
        kl1::float4 out;
        component->process_pixel(0, 0, &in, &out);
        return out;
    }
};

struct instance_fixture : ::testing::Test {
    ofx_session s{VELORA_OFX_BUNDLE};
    std::unique_ptr<velora_host::host_effect> e;

    void create(const std::string& state, float intensity1 = 70.0f, float intensity2 = 60.0f)
    {
        ASSERT_TRUE(s.start());
        e = s.create([&](auto& fx) {
            param(fx, "binaryStateParam").text = state;
            param(fx, "LUT 1 Intensity").value = {intensity1};
            param(fx, "LUT 2 Intensity").value = {intensity2};
        });
        ASSERT_TRUE(e);
    }
};

float write_back(const std::string& depth, float v)
{
    if (depth == "OfxBitDepthFloat")
        return v;
    const float scale = depth == "OfxBitDepthByte" ? 255.0f : 65535.0f;
    return std::roundf(std::min(std::max(v, 0.0f), 1.0f) * scale) / scale;
}

TEST_F(instance_fixture, EachDepthRendersAsTheComponentsOwnLookup)
{
    create(velora_host::author_state("", {{1, luts + "/warm-film.cube"}, {2, luts + "/teal-orange.3dl"}}));
    reference ref(70.0f, 60.0f);
    const velora_host::picture chart = velora_host::make_test_chart(192, 108);
    for (const char* depth : {"OfxBitDepthByte", "OfxBitDepthShort", "OfxBitDepthFloat"}) {
        frame in = velora_host::frame_from_picture(chart, depth);
        frame out = frame::make(depth, in.bounds);
        ASSERT_EQ(s.host.render(*e, &in, &out, in.bounds), ofx::stat_ok) << depth;
        int changed = 0;
        for (std::int64_t y = 0; y < in.height(); ++y)
            for (std::int64_t x = 0; x < in.width(); ++x) {
                const kl1::float4 px{frame_sample(in, x, y, 3), frame_sample(in, x, y, 0), frame_sample(in, x, y, 1),
                                     frame_sample(in, x, y, 2)};
                const kl1::float4 want = ref.lookup(px);
                const float got[4] = {frame_sample(out, x, y, 0), frame_sample(out, x, y, 1),
                                      frame_sample(out, x, y, 2), frame_sample(out, x, y, 3)};
                const float wanted[4] = {want.r, want.g, want.b, want.a};
                for (int c = 0; c < 4; ++c)
                    ASSERT_EQ(got[c], write_back(depth, wanted[c])) << depth << " at " << x << "," << y << " channel " << c;
                changed += got[0] != frame_sample(in, x, y, 0);
            }
        EXPECT_GT(changed, in.width() * in.height() / 2) << "the look changes most pixels: " << depth;
    }
}

TEST_F(instance_fixture, NanAndInfiniteSamplesInAFloatFrameStillRenderEveryPixel)
{
    create(velora_host::author_state("", {{1, luts + "/warm-film.cube"}, {2, luts + "/teal-orange.3dl"}}));
    reference ref(70.0f, 60.0f);
    frame in = velora_host::frame_from_picture(velora_host::make_test_chart(48, 27), "OfxBitDepthFloat");
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float specials[][4] = {{nan, 0.5f, 0.5f, 1.0f}, {0.2f, inf, -inf, 1.0f}, {0.3f, 0.6f, 0.9f, nan},
                                 {nan, nan, nan, nan}};
    for (int i = 0; i < 4; ++i)
        std::memcpy(in.pixel(5 + 9 * i, 3 + 6 * i), specials[i], sizeof specials[i]);
    frame out = frame::make("OfxBitDepthFloat", in.bounds);
    std::fill(out.storage.begin(), out.storage.end(), 0xA7);
    ASSERT_EQ(s.host.render(*e, &in, &out, in.bounds), ofx::stat_ok);
    for (std::int64_t y = 0; y < in.height(); ++y)
        for (std::int64_t x = 0; x < in.width(); ++x) {
            const kl1::float4 want = ref.lookup({frame_sample(in, x, y, 3), frame_sample(in, x, y, 0),
                                                 frame_sample(in, x, y, 1), frame_sample(in, x, y, 2)});
            const float wanted[4] = {want.r, want.g, want.b, want.a};
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(frame_sample(out, x, y, c), wanted[c]) << x << "," << y << " channel " << c;
        }
}

// The multi-thread suite as a test leaves it: the machine's processors,
// threads started when asked.
struct thread_suite_restored {
    ~thread_suite_restored()
    {
        velora_host::thread_suite().cpus = 0;
        velora_host::thread_suite().refuse = false;
    }
};

TEST_F(instance_fixture, TheHostsThreadsRenderEachDepthBitForBitAsOneThreadDoes)
{
    create(velora_host::author_state("", {{1, luts + "/warm-film.cube"}, {2, luts + "/teal-orange.3dl"}}));
    thread_suite_restored restore;
    auto& threads = velora_host::thread_suite();
    const velora_host::picture chart = velora_host::make_test_chart(400, 330);
    for (const char* depth : {"OfxBitDepthByte", "OfxBitDepthShort", "OfxBitDepthFloat"}) {
        frame in = velora_host::frame_from_picture(chart, depth);
        // A window inside the frame, its bands not starting at row 0.
        const ofx::rect_i window{3, 5, 397, 329};
        auto render = [&](unsigned cpus, bool refuse) {
            threads.cpus = cpus;
            threads.refuse = refuse;
            frame out = frame::make(depth, in.bounds);
            std::fill(out.storage.begin(), out.storage.end(), 0xA7);
            EXPECT_EQ(s.host.render(*e, &in, &out, window), ofx::stat_ok) << depth;
            return out.storage;
        };
        const unsigned started = threads.threads_run;
        const auto one = render(1, false);
        EXPECT_EQ(threads.threads_run, started) << "one processor: the render thread alone";
        const auto many = render(6, false);
        EXPECT_EQ(threads.threads_run, started + 6) << depth;
        EXPECT_TRUE(many == one) << depth;
        // A host that cannot start its threads still gets the whole frame.
        EXPECT_TRUE(render(6, true) == one) << depth;
    }
}

TEST(VeloraOfxThreads, AHostWithoutTheMultiThreadSuiteRendersOnItsRenderThread)
{
    ofx_session s(VELORA_OFX_BUNDLE, {"OfxMultiThreadSuite"});
    ASSERT_TRUE(s.start());
    auto e = s.create([](auto& fx) {
        param(fx, "binaryStateParam").text = velora_host::author_state("", {{1, luts + "/warm-film.cube"}});
    });
    ASSERT_TRUE(e);
    frame in = velora_host::frame_from_picture(velora_host::make_test_chart(400, 330), "OfxBitDepthFloat");
    frame out = frame::make("OfxBitDepthFloat", in.bounds);
    const unsigned started = velora_host::thread_suite().threads_run;
    ASSERT_EQ(s.host.render(*e, &in, &out, in.bounds), ofx::stat_ok);
    EXPECT_EQ(velora_host::thread_suite().threads_run, started);
    EXPECT_NE(frame_sample(out, 200, 100, 0), frame_sample(in, 200, 100, 0));
}

TEST_F(instance_fixture, OpenGuiStoresTheWholeStateInTheHost)
{
    create(velora_host::author_state("", {{1, luts + "/warm-film.cube"}}));
    frame in = velora_host::frame_from_picture(velora_host::make_test_chart(64, 36), "OfxBitDepthFloat");
    frame out = frame::make("OfxBitDepthFloat", in.bounds);
    ASSERT_EQ(s.host.changed(*e, "Open GUI"), ofx::stat_ok);
    {
        velora_test::host_main_window main_window;
        velora_test::editor_user closer({});
        ASSERT_EQ(s.host.render(*e, &in, &out, in.bounds), ofx::stat_ok);
    }
    auto& state = param(*e, "binaryStateParam");
    ASSERT_FALSE(state.writes.empty());
    const auto block = velora_test::unbase64(state.text);
    ASSERT_EQ(block.size(), 395500u);
    EXPECT_EQ(std::memcmp(block.data(), "s1vc", 4), 0);
    // Slot 1 loaded, slot 2 not (velora section after the 23 entries).
    const std::size_t section = 8 + 48 * 23;
    EXPECT_EQ(std::memcmp(block.data() + section, "1vrv", 4), 0);
    EXPECT_EQ(block[section + 8 + 4], 1);
    EXPECT_EQ(block[section + 8 + 78876 + 4], 0);
}

// Identity: with no LUT the render gives the pixels back.
void expect_identity(ofx_session& s, velora_host::host_effect& e, const char* what)
{
    frame in = velora_host::frame_from_picture(velora_host::make_test_chart(96, 54), "OfxBitDepthFloat");
    frame out = frame::make("OfxBitDepthFloat", in.bounds);
    ASSERT_EQ(s.host.render(e, &in, &out, in.bounds), ofx::stat_ok) << what;
    for (std::int64_t y = 0; y < in.height(); ++y)
        for (std::int64_t x = 0; x < in.width(); ++x)
            for (int c = 0; c < 4; ++c)
                ASSERT_NEAR(frame_sample(out, x, y, c), frame_sample(in, x, y, c), 1e-6) << what;
}

TEST(VeloraOfxState, AStateTheHostChangesAfterCreationBringsItsLuts)
{
    ofx_session s(VELORA_OFX_BUNDLE);
    ASSERT_TRUE(s.start());
    auto e = s.create([](auto& fx) {
        param(fx, "LUT 1 Intensity").value = {70.0};
        param(fx, "LUT 2 Intensity").value = {60.0};
    });
    ASSERT_TRUE(e);
    expect_identity(s, *e, "no LUT yet");

    param(*e, "binaryStateParam").text =
        velora_host::author_state("", {{1, luts + "/warm-film.cube"}, {2, luts + "/teal-orange.3dl"}});
    ASSERT_EQ(s.host.changed(*e, "binaryStateParam"), ofx::stat_ok);
    reference ref(70.0f, 60.0f);
    frame in = velora_host::frame_from_picture(velora_host::make_test_chart(32, 18), "OfxBitDepthFloat");
    frame out = frame::make("OfxBitDepthFloat", in.bounds);
    const auto expect_graded = [&](const char* what) {
        ASSERT_EQ(s.host.render(*e, &in, &out, in.bounds), ofx::stat_ok) << what;
        for (std::int64_t y = 0; y < in.height(); ++y)
            for (std::int64_t x = 0; x < in.width(); ++x) {
                const kl1::float4 want = ref.lookup({frame_sample(in, x, y, 3), frame_sample(in, x, y, 0),
                                                     frame_sample(in, x, y, 1), frame_sample(in, x, y, 2)});
                ASSERT_EQ(frame_sample(out, x, y, 0), want.r) << what << " at " << x << "," << y;
            }
    };
    expect_graded("both LUTs arrived");

    // A damaged text from the host leaves the LUTs the instance has.
    const std::string good = param(*e, "binaryStateParam").text;
    param(*e, "binaryStateParam").text = good.substr(0, good.size() / 2 + 1);
    ASSERT_EQ(s.host.changed(*e, "binaryStateParam"), ofx::stat_ok);
    EXPECT_TRUE(s.log.contains("Stored state refused"));
    expect_graded("after a damaged text");
}

TEST(VeloraOfxState, DamagedOrForeignStatesLeaveTheDefaults)
{
    const std::string good = velora_host::author_state("", {{1, luts + "/warm-film.cube"}, {2, luts + "/teal-orange.3dl"}});
    std::vector<std::uint8_t> broken = velora_test::unbase64(good);
    ASSERT_EQ(broken.size(), 395500u);
    // Slot 1's block is read and applied before slot 2's fails its marker.
    std::memcpy(broken.data() + 8 + 48 * 23 + 8 + 78876, "xxxx", 4);
    const std::vector<std::uint8_t> foreign = {'p', 'r', 'b', '1', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::pair<const char*, std::string> cases[] = {
        {"not Base64", "this is no state"},
        {"a foreign block", velora_test::base64(foreign)},
        {"a block that fails half-way", velora_test::base64(broken)},
        {"a state cut short", good.substr(0, good.size() / 2 + 1)},
    };
    for (const auto& [what, text] : cases) {
        ofx_session s(VELORA_OFX_BUNDLE);
        ASSERT_TRUE(s.start());
        auto e = s.create([&](auto& fx) { param(fx, "binaryStateParam").text = text; });
        ASSERT_TRUE(e) << what;
        EXPECT_TRUE(s.log.contains("Stored state refused")) << what;
        expect_identity(s, *e, what);
    }
}

} // namespace
