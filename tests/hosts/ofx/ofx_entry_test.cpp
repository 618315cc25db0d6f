// The exported functions, the plug-in record, the load action and the
// dispatcher's answers.
#include <gtest/gtest.h>

#include <algorithm>

#include "ofx_session.h"
#include "sdk/ofx/ofx_image_effect.h"

namespace {

using velora_test::ofx_session;

TEST(OfxEntry, OffersOnePluginRecordWithTheComponentsIdentityAndVersion)
{
    ofx_session s(VELORA_PROBE_BUNDLE);
    EXPECT_EQ(s.host.plugin_count(), 1);
    EXPECT_EQ(s.host.plugin(1), nullptr);
    EXPECT_EQ(s.host.plugin(-1), nullptr);
    ofx::plugin_record* first = s.host.plugin(0);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->plugin_api, "OfxImageEffectPluginAPI");
    EXPECT_EQ(first->api_version, 1);
    EXPECT_STREQ(first->plugin_identifier, "com.example.probe");
    EXPECT_EQ(first->plugin_version_major, 7u);
    EXPECT_EQ(first->plugin_version_minor, 9u);
    EXPECT_EQ(s.host.plugin(0), first);

    const auto lines = s.log.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Wrapper version is 4"), 1) << "one describing component";
    EXPECT_GE(std::count(lines.begin(), lines.end(), "Register plugin: com.example.probe"), 3);
}

TEST(OfxEntry, LoadNeedsTheImageEffectPropertyAndParameterSuitesOnly)
{
    struct case_t {
        const char* withheld;
        ofx::status expected;
    };
    const case_t cases[] = {
        {"", ofx::stat_ok},
        {"OfxImageEffectSuite", ofx::stat_err_missing_host_feature},
        {"OfxPropertySuite", ofx::stat_err_missing_host_feature},
        {"OfxParameterSuite", ofx::stat_err_missing_host_feature},
        {"OfxMemorySuite", ofx::stat_ok},
        {"OfxMultiThreadSuite", ofx::stat_ok},
        {"OfxMessageSuite", ofx::stat_ok},
        {"OfxInteractSuite", ofx::stat_ok},
    };
    for (const auto& c : cases) {
        ofx_session s(VELORA_PROBE_BUNDLE, {c.withheld});
        EXPECT_EQ(s.host.load(), c.expected) << "without " << c.withheld;
    }
}

TEST(OfxEntry, ActionsItDoesNotHandleGetTheReplyDefaultAndChangeNothing)
{
    ofx_session s(VELORA_PROBE_BUNDLE);
    ASSERT_TRUE(s.start());
    auto instance = s.create();
    ASSERT_TRUE(instance);
    const char* actions[] = {
        "OfxActionUnload", "OfxImageEffectActionGetRegionOfDefinition", "OfxImageEffectActionIsIdentity",
        "OfxImageEffectActionGetClipPreferences", "OfxActionBeginInstanceChanged", "OfxActionPurgeCaches",
        "NoSuchAction", "", nullptr,
    };
    void* data = instance->props.get_pointer("OfxPropInstanceData");
    for (const char* a : actions) {
        velora_host::property_store in, out;
        EXPECT_EQ(s.host.call(a, instance->handle(), &in, &out), ofx::stat_reply_default) << (a ? a : "(null)");
        EXPECT_TRUE(out.all().empty());
    }
    EXPECT_EQ(instance->props.get_pointer("OfxPropInstanceData"), data);
    // The instance still renders: nothing was torn down.
    auto frame = velora_host::frame::make("OfxBitDepthFloat", {0, 0, 2, 2});
    auto output = velora_host::frame::make("OfxBitDepthFloat", {0, 0, 2, 2});
    EXPECT_EQ(s.host.render(*instance, &frame, &output, {0, 0, 2, 2}), ofx::stat_ok);
}

TEST(OfxEntry, HostCallsThatFailReachTheHostAsTheirStatus)
{
    // A render without a time in its arguments: the host's own answer for
    // the missing property comes back, no exception leaves the plug-in.
    ofx_session s(VELORA_PROBE_BUNDLE);
    ASSERT_TRUE(s.start());
    auto instance = s.create();
    ASSERT_TRUE(instance);
    velora_host::property_store in;
    EXPECT_EQ(s.host.call("OfxImageEffectActionRender", instance->handle(), &in), ofx::stat_err_unknown);
    EXPECT_TRUE(s.log.contains("OFX Plugin error code: 3"));
}

} // namespace
