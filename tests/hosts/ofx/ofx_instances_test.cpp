// Instances: tokens, the registry under concurrent host threads, the
// "Open GUI" button and destruction.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <set>
#include <thread>

#include "ofx_session.h"
#include "session/editor_user.h"
#include "tools/velora-host/picture.h"

namespace {

using velora_host::frame;
using velora_test::ofx_session;
using velora_test::param;

frame float_frame(float r, float g, float b, float a, int w = 4, int h = 3)
{
    frame f = frame::make("OfxBitDepthFloat", {0, 0, w, h});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float v[4] = {r, g, b, a};
            std::memcpy(f.pixel(x, y), v, sizeof v);
        }
    return f;
}

TEST(OfxInstances, EachInstanceHasItsOwnTokenAndComponent)
{
    ofx_session s(VELORA_PROBE_BUNDLE);
    ASSERT_TRUE(s.start());
    auto a = s.create([](auto& e) { param(e, "Gain").value = {2.0}; });
    auto b = s.create([](auto& e) { param(e, "Gain").value = {0.5}; });
    ASSERT_TRUE(a && b);

    const auto tokens = velora_test::logged_tokens(s.log);
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_NE(tokens[0], tokens[1]);
    EXPECT_NE(a->props.get_pointer("OfxPropInstanceData"), nullptr);
    EXPECT_NE(a->props.get_pointer("OfxPropInstanceData"), b->props.get_pointer("OfxPropInstanceData"));

    frame src = float_frame(0.4f, 0.3f, 0.2f, 1.0f);
    frame out_a = frame::make("OfxBitDepthFloat", src.bounds);
    frame out_b = frame::make("OfxBitDepthFloat", src.bounds);
    ASSERT_EQ(s.host.render(*a, &src, &out_a, src.bounds), ofx::stat_ok);
    ASSERT_EQ(s.host.render(*b, &src, &out_b, src.bounds), ofx::stat_ok);
    EXPECT_FLOAT_EQ(velora_host::frame_sample(out_a, 1, 1, 0), 0.8f);
    EXPECT_FLOAT_EQ(velora_host::frame_sample(out_b, 1, 1, 0), 0.2f);
}

TEST(OfxInstances, TokensStayDistinctWhenThreadsCreateInstancesInTheSameSecond)
{
    // Every thread seeds the runtime's generator with the same second and so
    // draws the same values: the registry must still hand out free tokens.
    ofx_session s(VELORA_PROBE_BUNDLE);
    ASSERT_TRUE(s.start());
    constexpr int threads = 6;
    std::vector<std::unique_ptr<velora_host::host_effect>> instances(threads);
    std::atomic<int> failures{0};
    {
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t)
            pool.emplace_back([&, t] {
                auto e = s.host.new_instance();
                if (s.host.create(*e) != ofx::stat_ok)
                    ++failures;
                instances[t] = std::move(e);
            });
        for (auto& t : pool)
            t.join();
    }
    EXPECT_EQ(failures, 0);
    const auto tokens = velora_test::logged_tokens(s.log);
    EXPECT_EQ(tokens.size(), std::size_t{threads});
    EXPECT_EQ(std::set<std::string>(tokens.begin(), tokens.end()).size(), std::size_t{threads});
    for (auto& e : instances)
        EXPECT_EQ(s.host.destroy(*e), ofx::stat_ok);
}

TEST(OfxInstances, RendersCreationsAndDestructionsOnManyThreadsAtOnce)
{
    ofx_session s(VELORA_PROBE_BUNDLE);
    ASSERT_TRUE(s.start());
    std::atomic<int> wrong{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < 6; ++t)
        pool.emplace_back([&, t] {
            for (int round = 0; round < 8; ++round) {
                auto e = s.host.new_instance();
                param(*e, "Gain").value = {0.25 * (t % 4 + 1)};
                if (s.host.create(*e) != ofx::stat_ok) {
                    ++wrong;
                    continue;
                }
                frame src = float_frame(0.5f, 0.5f, 0.5f, 1.0f, 16, 8);
                frame out = frame::make("OfxBitDepthFloat", src.bounds);
                for (int r = 0; r < 3; ++r)
                    if (s.host.render(*e, &src, &out, src.bounds) != ofx::stat_ok
                        || velora_host::frame_sample(out, 3, 3, 0) != 0.5f * 0.25f * (t % 4 + 1))
                        ++wrong;
                if (s.host.destroy(*e) != ofx::stat_ok)
                    ++wrong;
            }
        });
    for (auto& t : pool)
        t.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(velora_host::live_image_count(), 0) << "every image fetched was released";
}

TEST(OfxInstances, AnInstanceDataThatIsNotRegisteredIsNeverFollowed)
{
    ofx_session s(VELORA_PROBE_BUNDLE);
    ASSERT_TRUE(s.start());
    auto e = s.create();
    ASSERT_TRUE(e);
    void* real = e->props.get_pointer("OfxPropInstanceData");

    // An address that was never an instance (and would crash if read).
    int not_an_instance = 0;
    e->props.set("OfxPropInstanceData", static_cast<void*>(&not_an_instance));
    frame src = float_frame(0.5f, 0.5f, 0.5f, 1.0f);
    frame out = frame::make("OfxBitDepthFloat", src.bounds);
    EXPECT_EQ(s.host.render(*e, &src, &out, src.bounds), ofx::stat_failed);
    EXPECT_TRUE(s.log.contains("Component not found!"));
    EXPECT_EQ(s.host.destroy(*e), ofx::stat_ok) << "destroying an unknown instance is no error";

    e->props.set("OfxPropInstanceData", static_cast<void*>(nullptr));
    EXPECT_EQ(s.host.render(*e, &src, &out, src.bounds), ofx::stat_failed);

    e->props.set("OfxPropInstanceData", real);
    EXPECT_EQ(s.host.render(*e, &src, &out, src.bounds), ofx::stat_ok);
    EXPECT_EQ(s.host.destroy(*e), ofx::stat_ok);
    EXPECT_EQ(s.host.render(*e, &src, &out, src.bounds), ofx::stat_failed) << "gone after destroy";
}

TEST(OfxInstances, OpenGuiOpensTheEditorAtTheNextRenderOnly)
{
    velora_test::host_main_window main_window;
    ofx_session s(VELORA_PROBE_BUNDLE);
    ASSERT_TRUE(s.start());
    auto e = s.create();
    ASSERT_TRUE(e);
    frame src = float_frame(0.5f, 0.5f, 0.5f, 1.0f);
    frame out = frame::make("OfxBitDepthFloat", src.bounds);

    EXPECT_EQ(s.host.changed(*e, "Gain"), ofx::stat_ok);
    ASSERT_EQ(s.host.render(*e, &src, &out, src.bounds), ofx::stat_ok);
    EXPECT_FALSE(s.log.contains("GUI window: open.")) << "another parameter changed";

    EXPECT_EQ(s.host.changed(*e, "Open GUI"), ofx::stat_ok);
    EXPECT_TRUE(s.log.contains("Open GUI requested!"));
    {
        velora_test::editor_user user(
            {velora_test::set_parameter("Gain", 0.5f), velora_test::set_parameter("Invert", 1.0f)});
        ASSERT_EQ(s.host.render(*e, &src, &out, src.bounds), ofx::stat_ok);
        user.finish();
        EXPECT_TRUE(user.all_steps_done());
    }
    EXPECT_TRUE(s.log.contains("GUI window: open."));
    // The frame shows the editor's values: gain 0.5, green inverted.
    EXPECT_FLOAT_EQ(velora_host::frame_sample(out, 0, 0, 0), 0.25f);

    s.log.clear();
    ASSERT_EQ(s.host.render(*e, &src, &out, src.bounds), ofx::stat_ok);
    EXPECT_FALSE(s.log.contains("GUI window: open.")) << "the request was used up";
}

// A step of create instance that throws is logged with its name and its
// cause; the instance is made all the same and renders.
TEST(OfxInstances, AStepOfCreationThatThrowsIsLoggedAndTheInstanceStillComes)
{
    struct row {
        const wchar_t* failure;
        const char* step;
        const char* cause;
    };
    const row rows[] = {
        {L"attach", "InitComponent", "probe attach failed"},
        {L"state", "SetStateVectorInComponent", "probe state failed"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.step);
        ofx_session s(VELORA_PROBE_BUNDLE);
        ASSERT_TRUE(s.start());
        // Only the instance's own component fails, not the describing one.
        SetEnvironmentVariableW(L"VELORA_PROBE_FAIL", r.failure);
        // A stored state, so that the state step has something to restore.
        auto instance = s.create([](velora_host::host_effect& e) { param(e, "binaryStateParam").text = "cHJiMQA="; });
        SetEnvironmentVariableW(L"VELORA_PROBE_FAIL", nullptr);
        ASSERT_TRUE(instance) << "created with status 0";
        EXPECT_TRUE(s.log.contains(std::string("Exception in ") + r.step));
        EXPECT_TRUE(s.log.contains(std::string(r.step) + ": " + r.cause));
        EXPECT_NE(instance->props.get_pointer("OfxPropInstanceData"), nullptr) << "registered all the same";
        frame src = float_frame(0.5f, 0.25f, 0.75f, 1.0f);
        frame out = frame::make("OfxBitDepthFloat", src.bounds);
        EXPECT_EQ(s.host.render(*instance, &src, &out, src.bounds), ofx::stat_ok);
    }
}

TEST(OfxInstances, InstanceChangedAnswersWithTheStatusOfReadingTheName)
{
    ofx_session s(VELORA_PROBE_BUNDLE);
    ASSERT_TRUE(s.start());
    auto e = s.create();
    ASSERT_TRUE(e);
    velora_host::property_store no_name;
    EXPECT_EQ(s.host.call("OfxActionInstanceChanged", e->handle(), &no_name), ofx::stat_err_unknown);
}

} // namespace
