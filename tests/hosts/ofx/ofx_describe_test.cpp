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

    // A push button holds no value, so a strict host knows no
    // evaluate-on-change for it: refused, and describing went on.
    auto& gui = *params[0];
    EXPECT_EQ(gui.props.find("OfxParamPropEvaluateOnChange"), nullptr);
    EXPECT_TRUE(s.log.contains(
        "The host refused the optional property OfxParamPropEvaluateOnChange of \"Open GUI\" (status 3)"));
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

TEST(OfxDescribe, AnOptionalPropertyTheHostRefusesIsLoggedAndARequiredOneIsFatal)
{
    struct case_t {
        const char* property;
        bool required;
    };
    const case_t cases[] = {
        {"OfxPropLabel", false},
        {"OfxImageEffectPluginPropGrouping", false},
        {"OfxImageEffectPropMultipleClipDepths", false},
        {"OfxParamPropSecret", false},
        {"OfxParamPropPersistant", false},
        {"OfxParamPropScriptName", false},
        {"OfxParamPropMin", false},
        {"OfxParamPropDisplayMax", false},
        {"OfxImageEffectPropSupportedPixelDepths", true},
        {"OfxImageEffectPropSupportedContexts", true},
        {"OfxImageEffectPropSupportedComponents", true},
        {"OfxParamPropDefault", true},
    };
    for (const auto& c : cases) {
        ofx_session s(VELORA_PROBE_BUNDLE);
        s.host.suites.refused_properties = {c.property};
        ASSERT_EQ(s.host.load(), ofx::stat_ok);
        const ofx::status st = s.host.describe();
        if (c.required) {
            EXPECT_EQ(st, ofx::stat_err_unknown) << c.property;
            EXPECT_TRUE(s.log.contains("OFX Plugin error code: 3")) << c.property;
            continue;
        }
        EXPECT_EQ(st, ofx::stat_ok) << c.property;
        EXPECT_TRUE(s.log.contains(std::string("The host refused the optional property ") + c.property)) << c.property;
        EXPECT_EQ(s.host.context.parameters.parameters.size(), 7u) << c.property;
        // The effect still makes instances that render.
        auto e = s.create();
        ASSERT_TRUE(e) << c.property;
        auto in = velora_host::frame::make("OfxBitDepthFloat", {0, 0, 2, 2});
        auto out = velora_host::frame::make("OfxBitDepthFloat", {0, 0, 2, 2});
        EXPECT_EQ(s.host.render(*e, &in, &out, in.bounds), ofx::stat_ok) << c.property;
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
