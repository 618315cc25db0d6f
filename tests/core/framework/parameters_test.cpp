#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <locale>

#include "core/framework/component_doubles.h"
#include "core/framework/parameters.h"

namespace {

using kl1::parameter_value;
using velora_test::host_event;

constexpr float nan_value = std::numeric_limits<float>::quiet_NaN();

struct parameter_fixture : ::testing::Test {
    velora_test::attached<velora_test::small_component> c;
    std::shared_ptr<kl1::cparameter_continuous_v1> gain = c.param_as<kl1::cparameter_continuous_v1>("Gain");
    std::shared_ptr<kl1::cparameter_integral_v1> steps = c.param_as<kl1::cparameter_integral_v1>("Steps");
    std::shared_ptr<kl1::cparameter_color_v1> tint = c.param_as<kl1::cparameter_color_v1>("Tint");
    std::shared_ptr<kl1::cparameter_boolean_v1> bypass = c.param_as<kl1::cparameter_boolean_v1>("Bypass");
    std::shared_ptr<velora_test::fake_view> view = c.component->next_view;

    void SetUp() override
    {
        c.component->create_view();
        c.host->events.clear();
    }
};

TEST(ParameterValue, IsFortyFourBytesWithFieldsBackToBack)
{
    EXPECT_EQ(sizeof(parameter_value), 44u);
    EXPECT_EQ(offsetof(parameter_value, type), 0u);
    EXPECT_EQ(offsetof(parameter_value, value), 4u);
    EXPECT_EQ(offsetof(parameter_value, default_value), 20u);
    EXPECT_EQ(offsetof(parameter_value, min_value), 36u);
    EXPECT_EQ(offsetof(parameter_value, max_value), 40u);
}

TEST(Parameter, ConstructorsFillBothRecordsAndClampOnlyTheValue)
{
    kl1::cparameter_continuous_v1 wide({}, "Wide", 0.0f, 10.0f, 25.0f);
    EXPECT_EQ(wide.get(), 10.0f);
    EXPECT_EQ(wide.get_value().default_value.f, 25.0f);
    EXPECT_FALSE(wide.has_changed());
    EXPECT_EQ(wide.get_previous_value().value.f, 10.0f);

    kl1::cparameter_integral_v1 low({}, "Low", 5, 9, 2);
    EXPECT_EQ(low.get(), 5);
    EXPECT_EQ(low.get_type(), kl1::parameter_integral);

    const float odd[4] = {2.0f, -1.0f, 0.5f, 0.25f};
    kl1::cparameter_color_v1 colour({}, "Odd", odd);
    EXPECT_EQ(colour.get(), (kl1::color4{2.0f, -1.0f, 0.5f, 0.25f}));

    kl1::cparameter_boolean_v1 on({}, "On", true);
    const auto v = on.get_value();
    EXPECT_EQ(v.value.b, 1);
    EXPECT_EQ(v.min_value.i, 0);
    EXPECT_EQ(v.max_value.i, 0);
    EXPECT_TRUE(on.is_enabled());
    EXPECT_TRUE(on.is_untouched());
    EXPECT_EQ(on.get_id(), kl1::id("On").value());
}

TEST_F(parameter_fixture, SetsAreClampedIntoTheRecordsBounds)
{
    struct row {
        float in, stored;
    };
    for (const row r : {row{200.0f, 150.0f}, row{-5.0f, 0.0f}, row{75.5f, 75.5f}}) {
        auto v = gain->get_value();
        v.value.f = r.in;
        gain->set_value(v, false);
        EXPECT_EQ(v.value.f, r.stored) << "the caller's record is clamped in place";
        EXPECT_EQ(gain->get(), r.stored);
    }
    for (auto [in, stored] : {std::pair{40, 8}, std::pair{-9, -2}, std::pair{3, 3}}) {
        steps->set(in, false);
        EXPECT_EQ(steps->get(), stored);
    }
}

TEST_F(parameter_fixture, EveryAcceptedSetRaisesItsEventButOnlyRealChangesReachTheView)
{
    const std::uint32_t id = gain->get_id();
    gain->set(100.0f, false);   // the value it already has
    gain->set(50.0f, true);
    gain->set(50.0f, true);
    gain->set(20.0f, false);
    EXPECT_EQ(c.host->events, (std::vector<host_event>{{kl1::event_parameter_changed, id},
                                                       {kl1::event_parameter_changed_by_host, id},
                                                       {kl1::event_parameter_changed_by_host, id},
                                                       {kl1::event_parameter_changed, id}}));
    EXPECT_EQ(view->changes, (std::vector<std::pair<std::string, bool>>{{"Gain", true}, {"Gain", false}}));
    EXPECT_EQ(gain->get_previous_value().value.f, 50.0f);
    EXPECT_TRUE(gain->has_changed());
}

TEST_F(parameter_fixture, RefusedSetsAreSilentAndChangeNothing)
{
    parameter_value other_type = steps->get_value();
    bypass->set_value(other_type, false);

    parameter_value not_a_number = gain->get_value();
    not_a_number.value.f = nan_value;
    gain->set_value(not_a_number, false);

    const float too_red[4] = {1.0f, 1.2f, 0.0f, 0.0f};
    tint->set(too_red, false);

    EXPECT_TRUE(c.host->events.empty());
    EXPECT_TRUE(view->changes.empty());
    EXPECT_FALSE(bypass->get());
    EXPECT_EQ(gain->get(), 100.0f);
    EXPECT_EQ(tint->get()[1], 0.5f);
}

TEST_F(parameter_fixture, DisabledParameterRefusesSetsButResetStillMarksItUntouched)
{
    gain->set(30.0f, false);
    c.host->events.clear();
    gain->set_enabled(false);
    gain->set_enabled(false);
    EXPECT_EQ(c.host->events, (std::vector<host_event>{{kl1::event_parameter_enabled_changed, gain->get_id()}}));

    auto v = gain->get_value();
    v.value.f = 500.0f;
    gain->set_value(v, false);
    EXPECT_EQ(v.value.f, 150.0f) << "the clamp runs before the enabled test";
    EXPECT_EQ(gain->get(), 30.0f);
    EXPECT_FALSE(gain->is_untouched());
    gain->reset();
    EXPECT_EQ(gain->get(), 30.0f);
    EXPECT_TRUE(gain->is_untouched());
    EXPECT_EQ(c.host->events.size(), 1u);
}

TEST_F(parameter_fixture, UntouchedAndDefaultFollowTheStoredValue)
{
    gain->set(100.0f, false);
    EXPECT_TRUE(gain->is_untouched());
    EXPECT_TRUE(gain->is_default());
    gain->set(99.0f, false);
    EXPECT_FALSE(gain->is_untouched());
    EXPECT_FALSE(gain->is_default());
    gain->set(100.0f, false);
    EXPECT_FALSE(gain->is_untouched()) << "only reset makes it untouched again";
    gain->set(10.0f, false);
    gain->reset();
    EXPECT_EQ(gain->get(), 100.0f);
    EXPECT_TRUE(gain->is_untouched());
    EXPECT_EQ(c.host->events.back(), (host_event{kl1::event_parameter_changed, gain->get_id()}));
}

TEST_F(parameter_fixture, AcceptedRecordBringsItsOwnBoundsAndDefault)
{
    auto v = gain->get_value();
    v.min_value.f = -10.0f;
    v.max_value.f = 10.0f;
    v.default_value.f = 5.0f;
    v.value.f = 7.0f;
    gain->set_value(v, false);
    gain->set(300.0f, false);
    EXPECT_EQ(gain->get(), 10.0f);
    gain->reset();
    EXPECT_EQ(gain->get(), 5.0f);
}

TEST(Parameter, ValidityAndClampFollowTheCandidatesOwnBounds)
{
    kl1::cparameter_continuous_v1 p({}, "P", 0.0f, 1.0f, 0.5f);
    const parameter_value current = p.get_value();
    struct row {
        std::int32_t type;
        float value, min, max;
        bool valid;
    };
    const row rows[] = {
        {0, 5.0f, 0.0f, 10.0f, true},     {0, -1.0f, 0.0f, 10.0f, false}, {0, nan_value, 0.0f, 10.0f, false},
        {0, 3.0f, 3.0f, 3.0f, true},      {1, 0.0f, 0.0f, 1.0f, false},   {7, 0.0f, 0.0f, 0.0f, false},
    };
    for (const row& r : rows) {
        parameter_value v = current;
        v.type = r.type;
        v.value.f = r.value;
        v.min_value.f = r.min;
        v.max_value.f = r.max;
        EXPECT_EQ(kl1::is_valid_value(current, v), r.valid) << r.value;
    }
    parameter_value high = current;
    high.value.f = 4.0f;
    high.max_value.f = 2.0f;
    kl1::clamp_value(current, high);
    EXPECT_EQ(high.value.f, 2.0f);
    parameter_value foreign = high;
    foreign.type = kl1::parameter_integral;
    foreign.value.i = 99;
    kl1::clamp_value(current, foreign);
    EXPECT_EQ(foreign.value.i, 99) << "records of different types are not clamped";
}

TEST_F(parameter_fixture, ToStringWritesEachTypeInTheClassicLocale)
{
    // A process-wide locale with a decimal comma must not leak in.
    struct comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new comma));

    struct row {
        std::shared_ptr<kl1::iparameter_v1> p;
        void (*edit)(parameter_value&);
        int precision;
        const char* text;
    };
    const row rows[] = {
        {gain, [](parameter_value&) {}, 3, "100"},
        {gain, [](parameter_value& v) { v.value.f = 12.345f; }, 3, "12.3"},
        {gain, [](parameter_value& v) { v.value.f = 0.5f; }, 6, "0.5"},
        {steps, [](parameter_value& v) { v.value.i = -2; }, 3, "-2"},
        {bypass, [](parameter_value& v) { v.value.b = 1; }, 3, "true"},
        {bypass, [](parameter_value&) {}, 3, "false"},
        {tint, [](parameter_value& v) { v.value.color[3] = 1.0f; v.value.color[2] = 0.0f; }, 3, "#ff7f00ff"},
    };
    for (const row& r : rows) {
        parameter_value v = r.p->get_value();
        r.edit(v);
        std::string out;
        EXPECT_TRUE(r.p->to_string(v, out, r.precision));
        EXPECT_EQ(out, r.text);
    }
    std::locale::global(previous);

    parameter_value wrong = steps->get_value();
    std::string untouched = "kept";
    EXPECT_FALSE(gain->to_string(wrong, untouched, 3));
    EXPECT_EQ(untouched, "kept");
}

TEST_F(parameter_fixture, FromStringReadsEachTypeAndClampsNumbers)
{
    struct row {
        std::shared_ptr<kl1::iparameter_v1> p;
        const char* text;
        bool ok;
        float expected[4];   // float or int value, bool as 0/1, or colour
    };
    const row rows[] = {
        {gain, "  12.5 units", true, {12.5f}},
        {gain, "500", true, {150.0f}},
        {gain, "units", false, {}},
        {steps, "7", true, {7}},
        {steps, "-40", true, {-2}},
        {steps, "x", false, {}},
        {bypass, "true", true, {1}},
        {bypass, "false", true, {0}},
        {bypass, "yes", false, {}},
        {tint, "#ff007fff", true, {1.0f, 0.0f, 127.0f / 255.0f, 1.0f}},
        {tint, "FF 00-7F:ff", true, {1.0f, 0.0f, 127.0f / 255.0f, 1.0f}},
        {tint, "#", false, {}},
        {tint, "#1ff007fff", false, {}},
    };
    for (const row& r : rows) {
        parameter_value v = r.p->get_value();
        ASSERT_EQ(r.p->from_string(r.text, v), r.ok) << r.text;
        if (!r.ok)
            continue;
        switch (v.type) {
        case kl1::parameter_continuous: EXPECT_EQ(v.value.f, r.expected[0]) << r.text; break;
        case kl1::parameter_integral: EXPECT_EQ(v.value.i, static_cast<int>(r.expected[0])) << r.text; break;
        case kl1::parameter_boolean: EXPECT_EQ(v.value.b, static_cast<int>(r.expected[0])) << r.text; break;
        default:
            for (int ch = 0; ch < 4; ++ch)
                EXPECT_EQ(v.value.color[ch], r.expected[ch]) << r.text << " channel " << ch;
        }
    }
    parameter_value wrong = steps->get_value();
    EXPECT_FALSE(gain->from_string("1", wrong));
    EXPECT_EQ(wrong.value.i, 1);
}

TEST_F(parameter_fixture, ColourTextRoundTrips)
{
    parameter_value v = tint->get_value();
    v.value.color[0] = 1.0f;
    v.value.color[1] = 0.2f;
    v.value.color[2] = 0.0f;
    v.value.color[3] = 0.6f;
    std::string text;
    ASSERT_TRUE(tint->to_string(v, text, 3));
    parameter_value back = tint->get_value();
    ASSERT_TRUE(tint->from_string(text, back));
    std::string again;
    ASSERT_TRUE(tint->to_string(back, again, 3));
    EXPECT_EQ(again, text);
}

TEST_F(parameter_fixture, NormalizedAccessMapsOntoTheRange)
{
    gain->set(75.0f, false);
    EXPECT_FLOAT_EQ(gain->get_normalized(), 0.5f);
    gain->set_normalized(0.2f, false);
    EXPECT_FLOAT_EQ(gain->get(), 30.0f);

    steps->set(3, false);
    EXPECT_FLOAT_EQ(steps->get_normalized(), 0.5f);
    steps->set_normalized(0.99f, false);   // 10 * 0.99 - 2 = 7.9, truncated
    EXPECT_EQ(steps->get(), 7);
    steps->set_normalized(-0.05f, false);  // -2.5 truncates toward zero to -2
    EXPECT_EQ(steps->get(), -2);
    steps->set(4, false);
    steps->set_normalized(nan_value, false);
    EXPECT_EQ(steps->get(), 4);

    bypass->set_normalized(0.5f, false);
    EXPECT_FALSE(bypass->get());
    bypass->set_normalized(0.51f, false);
    EXPECT_TRUE(bypass->get());
    EXPECT_EQ(bypass->get_normalized(), 1.0f);
}

TEST_F(parameter_fixture, QueryInterfaceAndFlagsByClass)
{
    void* out = reinterpret_cast<void*>(1);
    EXPECT_TRUE(gain->query_interface("cparameter_v1", &out));
    EXPECT_EQ(out, static_cast<kl1::cparameter_v1*>(gain.get()));
    EXPECT_FALSE(gain->query_interface("iparameter_v1", &out));
    EXPECT_EQ(out, nullptr);
    EXPECT_FALSE(gain->query_interface("cparameter_v1", nullptr));

    EXPECT_EQ(gain->get_flags(), 0);
    EXPECT_EQ(tint->get_flags(), 0);
    EXPECT_EQ(c.param("Hidden")->get_flags(), kl1::parameter_flag_hidden);
    EXPECT_EQ(bypass->get_flags(), kl1::parameter_flag_hidden | kl1::parameter_flag_bypass);
    kl1::velora_hidden_integral_param mode({}, "Mode", 0, 1, 0);
    EXPECT_EQ(mode.get_flags(), kl1::parameter_flag_hidden);
}

TEST_F(parameter_fixture, ParametersOutliveNeitherHostNorComponent)
{
    auto keep = gain;
    c.component.reset();
    c.host.reset();
    keep->set(10.0f, false);   // host and component gone: nothing to tell
    EXPECT_EQ(keep->get(), 10.0f);
}

} // namespace
