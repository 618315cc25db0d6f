// What the describe actions tell the host about the effect, its clips and
// its parameters.
#include <gtest/gtest.h>

#include "ofx_session.h"

namespace {

using velora_host::property;
using velora_test::ofx_session;

std::vector<double> reals(const velora_host::property_store& p, const char* name)
{
    const property* v = p.find(name);
    return v && v->kind == property::real ? v->reals : std::vector<double>{};
}

std::vector<int> ints(const velora_host::property_store& p, const char* name)
{
    const property* v = p.find(name);
    return v && v->kind == property::integer ? v->integers : std::vector<int>{};
}

TEST(OfxDescribe, TheEffectIsAFloatOnlyFilterNamedAfterTheComponent)
{
    ofx_session s(VELORA_PROBE_BUNDLE);
    ASSERT_EQ(s.host.load(), ofx::stat_ok);
    ASSERT_EQ(s.host.describe(), ofx::stat_ok);
    const auto& p = s.host.descriptor.props;
    EXPECT_EQ(ints(p, "OfxImageEffectPropMultipleClipDepths"), std::vector<int>{0});
    ASSERT_NE(p.find("OfxImageEffectPropSupportedPixelDepths"), nullptr);
    EXPECT_EQ(p.find("OfxImageEffectPropSupportedPixelDepths")->strings, std::vector<std::string>{"OfxBitDepthFloat"});
    EXPECT_EQ(p.get_string("OfxPropLabel"), "Probe");
    EXPECT_EQ(p.get_string("OfxImageEffectPluginPropGrouping"), "Probe Vendor");
    EXPECT_EQ(p.find("OfxImageEffectPropSupportedContexts")->strings,
              std::vector<std::string>{"OfxImageEffectContextFilter"});

    for (const char* clip : {"Output", "Source"}) {
        velora_host::host_clip* c = s.host.context.clip(clip);
        ASSERT_NE(c, nullptr) << clip;
        EXPECT_EQ(c->props.find("OfxImageEffectPropSupportedComponents")->strings,
                  std::vector<std::string>{"OfxImageComponentRGBA"});
    }
    EXPECT_EQ(s.host.context.clips.begin()->first, "Output");
}

TEST(OfxDescribe, ParametersFollowTheComponentsListAfterTheTwoHostOnlyOnes)
{
    ofx_session s(VELORA_PROBE_BUNDLE);
    ASSERT_TRUE(s.start());
    auto& params = s.host.context.parameters.parameters;
    std::vector<std::string> names;
    for (auto& p : params)
        names.push_back(p->name + ":" + p->type);
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Open GUI:OfxParamTypePushButton", "binaryStateParam:OfxParamTypeCustom",
                         "Gain:OfxParamTypeDouble", "Steps:OfxParamTypeInteger", "Invert:OfxParamTypeBoolean",
                         "Tint:OfxParamTypeRGBA", "Secret Level:OfxParamTypeInteger"}));

    auto& gui = *params[0];
    EXPECT_EQ(ints(gui.props, "OfxParamPropEvaluateOnChange"), std::vector<int>{0});
    auto& state = *params[1];
    EXPECT_EQ(ints(state.props, "OfxParamPropSecret"), std::vector<int>{1});
    EXPECT_EQ(ints(state.props, "OfxParamPropPersistant"), std::vector<int>{1});

    auto& gain = *params[2];
    EXPECT_EQ(reals(gain.props, "OfxParamPropDefault"), std::vector<double>{1.0});
    EXPECT_EQ(reals(gain.props, "OfxParamPropMin"), std::vector<double>{0.0});
    EXPECT_EQ(reals(gain.props, "OfxParamPropMax"), std::vector<double>{2.0});
    EXPECT_EQ(reals(gain.props, "OfxParamPropDisplayMin"), std::vector<double>{0.0});
    EXPECT_EQ(reals(gain.props, "OfxParamPropDisplayMax"), std::vector<double>{2.0});
    EXPECT_EQ(ints(gain.props, "OfxParamPropSecret"), std::vector<int>{0});

    auto& steps = *params[3];
    EXPECT_EQ(ints(steps.props, "OfxParamPropDefault"), std::vector<int>{3});
    EXPECT_EQ(ints(steps.props, "OfxParamPropMin"), std::vector<int>{0});
    EXPECT_EQ(ints(steps.props, "OfxParamPropMax"), std::vector<int>{10});
    EXPECT_EQ(ints(steps.props, "OfxParamPropDisplayMin"), std::vector<int>{0});
    EXPECT_EQ(ints(steps.props, "OfxParamPropDisplayMax"), std::vector<int>{10}) << "integer display bounds";

    EXPECT_EQ(ints(params[4]->props, "OfxParamPropDefault"), std::vector<int>{0});

    auto& tint = *params[5];
    EXPECT_EQ(reals(tint.props, "OfxParamPropDefault"), (std::vector<double>{0.5, 0.25, 0.125, 1.0}))
        << "red, green, blue, alpha";
    EXPECT_EQ(tint.props.find("OfxParamPropMin"), nullptr);
    EXPECT_EQ(tint.props.find("OfxParamPropMax"), nullptr);

    EXPECT_EQ(ints(params[6]->props, "OfxParamPropSecret"), std::vector<int>{1});

    for (auto& p : params) {
        EXPECT_EQ(p->props.get_string("OfxParamPropScriptName"), p->name);
        EXPECT_EQ(p->props.get_string("OfxPropLabel"), p->name);
    }
}

TEST(OfxDescribe, DescribingAgainDefinesEachParameterOnce)
{
    ofx_session s(VELORA_PROBE_BUNDLE);
    ASSERT_EQ(s.host.load(), ofx::stat_ok);
    ASSERT_EQ(s.host.describe(), ofx::stat_ok);
    ASSERT_EQ(s.host.describe(), ofx::stat_ok);
    EXPECT_EQ(s.host.context.parameters.parameters.size(), 7u);
}

} // namespace
