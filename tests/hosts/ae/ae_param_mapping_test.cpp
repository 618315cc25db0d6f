// The component's parameters as After Effects parameters: the host type,
// range, precision, popup names and defaults of each, the values written
// back, and the state hash.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include <array>

#include "core/framework/chost.h"
#include "core/framework/parameters.h"
#include "core/component/velora.h"
#include "hosts/ae/ae_param_mapping.h"

namespace {

using kl1::aex::describe_host_parameter;

struct described {
    PF_ParamDef def;
    std::string names;
};

described describe(kl1::iparameter_v1& p, std::int32_t index = 3)
{
    described d;
    EXPECT_TRUE(describe_host_parameter(p, index, d.def, d.names));
    return d;
}

TEST(AeParamMapping, ContinuousParametersAreFloatSlidersWithPrecisionByTheirSpan)
{
    struct case_t {
        float min, max, def;
        A_short precision;
    };
    for (const case_t c : {case_t{0, 100, 50, 1}, case_t{0, 99.5f, 1, 2}, case_t{-100, 100, 0, 1}, case_t{0, 150, 100, 1}}) {
        kl1::cparameter_continuous_v1 p({}, "Master All", c.min, c.max, c.def);
        const auto d = describe(p, 7);
        const PF_FloatSliderDef& s = d.def.u.fs_d;
        EXPECT_EQ(d.def.param_type, PF_Param_FLOAT_SLIDER);
        EXPECT_EQ(d.def.uu.id, 7);
        EXPECT_EQ(d.def.flags, PF_ParamFlag_SUPERVISE);
        EXPECT_EQ(d.def.ui_flags, 0);
        EXPECT_EQ(s.precision, c.precision) << c.max - c.min;
        EXPECT_EQ(s.valid_min, c.min);
        EXPECT_EQ(s.slider_max, c.max);
        EXPECT_EQ(s.value, c.def);
        EXPECT_EQ(s.dephault, c.def);
        EXPECT_FLOAT_EQ(s.curve_tolerance, 0.05f);
    }
}

TEST(AeParamMapping, IntegralParametersOfAtMostFifteenValuesArePopups)
{
    struct case_t {
        std::int32_t min, max, def;
        PF_ParamType type;
        A_short choices, popup_default;
        const char* names;
    };
    const case_t cases[] = {
        {1, 15, 1, PF_Param_POPUP, 15, 1, "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15"},
        {1, 16, 4, PF_Param_SLIDER, 0, 0, ""},
        {-1, 4, -1, PF_Param_POPUP, 6, 1, "-1|0|1|2|3|4"},
        {0, 1, 1, PF_Param_POPUP, 2, 2, "0|1"},
        {0, 31, 0, PF_Param_SLIDER, 0, 0, ""},
    };
    for (const auto& c : cases) {
        kl1::cparameter_integral_v1 p({}, "Solo Selector", c.min, c.max, c.def);
        const auto d = describe(p);
        const std::string what = std::to_string(c.min) + ".." + std::to_string(c.max);
        ASSERT_EQ(d.def.param_type, c.type) << what;
        if (c.type == PF_Param_POPUP) {
            EXPECT_EQ(d.def.u.pd.num_choices, c.choices) << what;
            EXPECT_EQ(d.def.u.pd.dephault, c.popup_default) << what;
            EXPECT_EQ(d.def.u.pd.value, c.popup_default) << what;
            EXPECT_STREQ(d.def.u.pd.u.namesptr, c.names) << what;
        } else {
            EXPECT_EQ(d.def.u.sd.valid_min, c.min) << what;
            EXPECT_EQ(d.def.u.sd.slider_max, c.max) << what;
            EXPECT_EQ(d.def.u.sd.dephault, c.def) << what;
            EXPECT_EQ(d.def.u.sd.value_str[0], '\0') << what;
        }
    }
}

TEST(AeParamMapping, CheckboxesAndColoursTakeTheirDefaults)
{
    kl1::cparameter_boolean_v1 on({}, "LUT 1 Enabled", true);
    const auto box = describe(on);
    EXPECT_EQ(box.def.param_type, PF_Param_CHECKBOX);
    EXPECT_EQ(box.def.u.bd.value, 1);
    EXPECT_EQ(box.def.u.bd.dephault, 1);
    EXPECT_STREQ(box.def.u.bd.u.nameptr, "On");

    const float colour[4] = {1.0f, 0.5f, 0.25f, 1.0f};
    kl1::cparameter_color_v1 c({}, "Tint", colour);
    const auto d = describe(c);
    EXPECT_EQ(d.def.param_type, PF_Param_COLOR);
    const PF_Pixel& v = d.def.u.cd.value;
    EXPECT_EQ((std::array<int, 4>{v.alpha, v.red, v.green, v.blue}), (std::array<int, 4>{255, 127, 63, 255}));
    EXPECT_EQ(std::memcmp(&d.def.u.cd.dephault, &v, sizeof v), 0);
}

// The LUT mixer's 23 parameters as the host sees them.
TEST(AeParamMapping, TheMixersParametersMapAsTheHostShowsThem)
{
    auto component = std::make_shared<kl1::velora>();
    component->set_host(std::make_shared<kl1::chost_v1>(component));
    ASSERT_EQ(component->get_parameter_count(), 23);
    for (std::int32_t i = 0; i < 23; ++i) {
        auto p = component->get_parameter(i);
        const auto d = describe(*p, i);
        const std::string name = p->get_name();
        const bool hidden = name == "Global Bypass" || name.find("Mix Mode") != std::string::npos
                         || name == "Solo Selector" || name == "Saved Mute State";
        EXPECT_EQ(d.def.ui_flags, hidden ? PF_PUI_NO_ECW_UI : 0) << name;
        EXPECT_EQ(d.def.uu.id, i) << name;
        if (name.find("Mix Mode") != std::string::npos) {
            EXPECT_STREQ(d.def.u.pd.u.namesptr, "0|1") << name;
        } else if (name == "Solo Selector") {
            EXPECT_EQ(d.def.u.pd.num_choices, 6);
        } else if (name == "Saved Mute State") {
            EXPECT_EQ(d.def.param_type, PF_Param_SLIDER);
        } else if (p->get_type() == kl1::parameter_continuous) {
            EXPECT_EQ(d.def.u.fs_d.precision, 1) << name;
        }
    }
    component->detach_host();
}

TEST(AeParamMapping, WrittenBackValuesTakeTheHostsFormAndReportAChangeOnlyWhenThereIsOne)
{
    kl1::cparameter_integral_v1 popup({}, "Solo Selector", -1, 4, -1);
    PF_ParamDef def;
    std::string names;
    ASSERT_TRUE(describe_host_parameter(popup, 0, def, names));
    kl1::parameter_value v = popup.get_value();
    v.value.i = 1;
    auto u = kl1::aex::store_host_value(v, def);
    EXPECT_TRUE(u.changed);
    EXPECT_EQ(def.u.pd.value, 3);   // 1 - (-1) + 1
    EXPECT_EQ(u.stream_value, 3.0);
    EXPECT_FALSE(kl1::aex::store_host_value(v, def).changed);

    kl1::cparameter_boolean_v1 box({}, "LUT 2 Enabled", false);
    ASSERT_TRUE(describe_host_parameter(box, 0, def, names));
    v = box.get_value();
    v.value.b = 1;
    EXPECT_TRUE(kl1::aex::store_host_value(v, def).changed);
    EXPECT_EQ(def.u.bd.value, 1);

    kl1::cparameter_continuous_v1 slider({}, "LUT 1 Intensity", 0, 150, 100);
    ASSERT_TRUE(describe_host_parameter(slider, 0, def, names));
    EXPECT_FALSE(kl1::aex::store_host_value(slider.get_value(), def).changed);

    def.param_type = PF_Param_ANGLE;
    EXPECT_FALSE(kl1::aex::store_host_value(slider.get_value(), def).mapped);
}

TEST(AeParamMapping, TheStateHashIsTheByteSumInFifteenBits)
{
    EXPECT_EQ(kl1::aex::state_hash({}), 0);
    EXPECT_EQ(kl1::aex::state_hash({1, 2, 255}), 258);
    EXPECT_EQ(kl1::aex::state_hash(kl1::state_bytes(200, 255)), (200 * 255) & 0x7FFF);
}

} // namespace
