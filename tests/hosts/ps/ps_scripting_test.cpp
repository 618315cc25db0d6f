// The scripting descriptor of any component: each visible parameter by its
// type (float, integer, enumeration for small ranges, boolean, colour
// object), the state text last, and back.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "core/framework/ccomponent.h"
#include "core/framework/chost.h"
#include "core/framework/parameters.h"
#include "hosts/ps/ps_keys.h"
#include "hosts/ps/ps_scripting.h"
#include "tools/ps-host/session.h"

namespace {

using namespace kl1::photoshop;
using ps_host::code;

class typed_component : public kl1::ccomponent_v1 {
public:
    void create_parameters() override
    {
        const std::weak_ptr<kl1::icomponent_v1> self = shared_from_this();
        const float tint[4] = {1.0f, 1.0f, 0.5f, 0.0f};
        parameters = {
            std::make_shared<kl1::cparameter_integral_v1>(self, "Choice", 0, 4, 3),
            std::make_shared<kl1::cparameter_integral_v1>(self, "Count", 0, 31, 3),
            std::make_shared<kl1::cparameter_color_v1>(self, "Tint", tint),
            std::make_shared<kl1::cparameter_continuous_v1>(self, "Level", -1.0f, 1.0f, 0.25f),
            std::make_shared<kl1::cparameter_boolean_v1>(self, "Flag", true),
            std::make_shared<kl1::velora_hidden_integral_param>(self, "Hidden", 0, 9, 2),
        };
    }
};

void no_filter(ps::int16, void*, std::intptr_t*, ps::int16*) {}

struct scripting : ::testing::Test {
    ps_host::session host{&no_filter};
    ps_host::document doc = ps_host::document::make(1, 1, 8);
    std::shared_ptr<kl1::icomponent_v1> component = std::make_shared<typed_component>();
    handle_procs procs{nullptr};

    void SetUp() override
    {
        component->set_host(std::make_shared<kl1::chost_v1>(component));
        host.begin(doc, {});
        procs = handle_procs(host.record().handleProcs);
    }
    void TearDown() override { host.end(); }

    std::uint32_t key(const char* name) { return ParameterKey(kl1::id(name)); }
    ps_host::descriptor written()
    {
        EXPECT_EQ(write_script_params(*component, &host.descriptor_parameters(), procs), 0);
        return ps_host::from_text(host.handle_bytes(host.descriptor_parameters().descriptor));
    }
    ps::int32 read(const ps_host::descriptor& d, ps::uint8* show = nullptr)
    {
        auto& dp = host.descriptor_parameters();
        if (dp.descriptor != nullptr)
            host.dispose_handle(dp.descriptor);
        dp.descriptor = host.make_handle(ps_host::to_text(d));
        return read_script_params(*component, &dp, procs, show);
    }
};

TEST_F(scripting, EachTypeIsWrittenAsTheTableSays)
{
    const ps_host::descriptor d = written();
    ASSERT_EQ(d.items.size(), 6u) << "five visible parameters, then the state";
    const auto& choice = d.items[0];
    EXPECT_EQ(choice.key, key("Choice"));
    EXPECT_EQ(choice.v.type, ps_host::type_enumerated);
    EXPECT_EQ(choice.v.enum_type, key("Choice")) << "the enumeration is named by the parameter's own key";
    EXPECT_EQ(choice.v.enum_value, code("PRV3"));
    EXPECT_EQ(d.items[1].v.type, ps_host::type_integer);
    EXPECT_EQ(d.items[1].v.integer, 3);
    const auto& tint = d.items[2].v;
    ASSERT_EQ(tint.type, ps_host::type_object);
    EXPECT_EQ(tint.enum_type, code("RGBC"));
    ASSERT_TRUE(tint.object);
    EXPECT_EQ(tint.object->find(code("Rd  "))->integer, 255);
    EXPECT_EQ(tint.object->find(code("Grn "))->integer, 127);
    EXPECT_EQ(tint.object->find(code("Bl  "))->integer, 0);
    EXPECT_EQ(d.items[3].v.real, 0.25);
    EXPECT_TRUE(d.items[4].v.boolean);
    EXPECT_EQ(d.items[5].key, state_key);
    EXPECT_EQ(d.items[5].v.type, ps_host::type_text);
    EXPECT_EQ(host.descriptor_parameters().recordInfo, ps::plugInDialogOptional);
    EXPECT_EQ(host.live_descriptors(), 0) << "every writer closed";
}

TEST_F(scripting, WrittenValuesReadBack)
{
    ps_host::descriptor d = written();
    // Change everything, then read the recorded values back.
    d.erase(state_key);
    auto* p = component->get_parameter_by_name("Choice").get();
    kl1::parameter_value v = p->get_value();
    v.value.i = 0;
    p->set_value(v, true);
    auto* tint = component->get_parameter_by_name("Tint").get();
    v = tint->get_value();
    v.value.color[1] = v.value.color[2] = v.value.color[3] = 0.9f;
    tint->set_value(v, true);
    EXPECT_EQ(read(d), 0);
    EXPECT_EQ(p->get_value().value.i, 3);
    const kl1::parameter_value c = tint->get_value();
    EXPECT_EQ(c.value.color[0], 1.0f) << "alpha is neither written nor read";
    EXPECT_EQ(c.value.color[1], 1.0f);
    EXPECT_EQ(c.value.color[2], 127.0f / 255.0f);
    EXPECT_EQ(c.value.color[3], 0.0f);
    EXPECT_EQ(host.descriptor_parameters().descriptor, nullptr) << "the read descriptor is disposed of";
    EXPECT_EQ(host.live_descriptors(), 0);
}

TEST_F(scripting, HiddenParametersAreReadButNotWritten)
{
    ps_host::descriptor d;
    d.put(key("Hidden"), ps_host::value::of_enumerated(key("Hidden"), code("PRV7")));
    EXPECT_EQ(read(d), 0);
    EXPECT_EQ(component->get_parameter_by_name("Hidden")->get_value().value.i, 7);
}

TEST_F(scripting, APartialScriptChangesOnlyItsKeysAndThePlayModeDecidesTheEditor)
{
    ps_host::descriptor d;
    d.put(key("Count"), ps_host::value::of_integer(40));
    ps::uint8 show = 7;
    host.descriptor_parameters().playInfo = ps::plugInDialogDisplay;
    EXPECT_EQ(read(d, &show), 0);
    EXPECT_EQ(show, 1);
    EXPECT_EQ(component->get_parameter_by_name("Count")->get_value().value.i, 31) << "clamped to its range";
    EXPECT_EQ(component->get_parameter_by_name("Choice")->get_value().value.i, 3);
    host.descriptor_parameters().playInfo = ps::plugInDialogDontDisplay;
    EXPECT_EQ(read(d, &show), 0);
    EXPECT_EQ(show, 0);
}

// Photoshop clears each key of the filter's key array as it hands it out,
// and its close names what never came with errMissingParameter; after a get
// of the wrong type the close answers that error.
TEST_F(scripting, TheHostsCloseReportsMissingKeysAndTheFirstError)
{
    const ps::ReadDescriptorProcs& r = *host.descriptor_parameters().readDescriptorProcs;
    ps_host::descriptor d;
    d.put(code("AAAA"), ps_host::value::of_integer(1));
    const ps::Handle h = host.make_handle(ps_host::to_text(d));
    ps::DescriptorKeyID keys[] = {code("AAAA"), code("BBBB"), 0};
    ps::PIReadDescriptor reader = r.openReadDescriptorProc(h, keys);
    ASSERT_NE(reader, nullptr);
    ps::DescriptorKeyID key = 0;
    ps::DescriptorTypeID type = 0;
    ps::int32 flags = 0;
    ASSERT_TRUE(r.getKeyProc(reader, &key, &type, &flags));
    EXPECT_EQ(keys[0], 0u);
    EXPECT_EQ(keys[1], code("BBBB"));
    EXPECT_EQ(r.closeReadDescriptorProc(reader), ps::errMissingParameter);
    ps::DescriptorKeyID all[] = {code("AAAA"), 0};
    reader = r.openReadDescriptorProc(h, all);
    ASSERT_TRUE(r.getKeyProc(reader, &key, &type, &flags));
    double wrong = 0;
    EXPECT_EQ(r.getFloatProc(reader, &wrong), ps::paramErr);
    EXPECT_EQ(r.closeReadDescriptorProc(reader), ps::paramErr);
    reader = r.openReadDescriptorProc(h, nullptr);
    EXPECT_EQ(r.closeReadDescriptorProc(reader), ps::noErr);
    host.dispose_handle(h);
}

TEST_F(scripting, KeysAScriptLeavesOutAreNoErrorAndAColoursMissingComponentsAreZero)
{
    ps_host::descriptor rgb;
    rgb.put(code("Rd  "), ps_host::value::of_integer(51));
    ps_host::descriptor d;
    d.put(key("Tint"), ps_host::value::of_object(code("RGBC"), rgb));
    EXPECT_EQ(read(d), 0);
    const kl1::parameter_value c = component->get_parameter_by_name("Tint")->get_value();
    EXPECT_EQ(c.value.color[1], 0.2f);
    EXPECT_EQ(c.value.color[2], 0.0f);
    EXPECT_EQ(c.value.color[3], 0.0f);
    EXPECT_EQ(component->get_parameter_by_name("Count")->get_value().value.i, 3);
    EXPECT_EQ(host.live_descriptors(), 0);
}

TEST_F(scripting, ValuesTheFilterCannotTakeStopTheReading)
{
    struct case_t {
        const char* what;
        ps_host::descriptor d;
    };
    std::vector<case_t> cases;
    {
        ps_host::descriptor d;
        d.put(key("Choice"), ps_host::value::of_enumerated(key("Choice"), code("PRVX")));
        cases.push_back({"an enumeration value outside PRV0..PRVE", d});
    }
    {
        ps_host::descriptor d;
        d.put(key("Level"), ps_host::value::of_float(std::numeric_limits<double>::quiet_NaN()));
        cases.push_back({"a float that is not a number", d});
    }
    {
        ps_host::descriptor d;
        d.put(key("Level"), ps_host::value::of_boolean(true));
        cases.push_back({"a value of another type", d});
    }
    {
        ps_host::descriptor d;
        d.put(state_key, ps_host::value::of_text("00zz"));
        cases.push_back({"a state text that does not decode", d});
    }
    {
        ps_host::descriptor d;
        d.put(state_key, ps_host::value::of_text("00ab10"));
        cases.push_back({"a state the component refuses", d});
    }
    for (auto& c : cases) {
        c.d.put(key("Count"), ps_host::value::of_integer(9));
        EXPECT_NE(read(c.d), 0) << c.what;
        EXPECT_EQ(component->get_parameter_by_name("Count")->get_value().value.i, 3)
            << c.what << ": the keys after the failure are not applied";
        EXPECT_EQ(host.live_descriptors(), 0) << c.what << ": the reader is closed";
        EXPECT_EQ(host.live_handles(), 1) << c.what << ": only the descriptor itself is left";
    }
}

TEST_F(scripting, LargeFloatsAreHeldToTheParametersRange)
{
    ps_host::descriptor d;
    d.put(key("Level"), ps_host::value::of_float(1e300));
    EXPECT_EQ(read(d), 0);
    EXPECT_EQ(component->get_parameter_by_name("Level")->get_value().value.f, 1.0f);
}

TEST_F(scripting, IncompleteDescriptorProceduresWriteAndReadNothing)
{
    ps::ReadDescriptorProcs partial = *host.descriptor_parameters().readDescriptorProcs;
    partial.getObjectProc = nullptr;
    host.descriptor_parameters().readDescriptorProcs = &partial;
    EXPECT_FALSE(descriptor_parameters_complete(&host.descriptor_parameters()));
    ps::uint8 show = 5;
    ps_host::descriptor d;
    d.put(key("Count"), ps_host::value::of_integer(9));
    EXPECT_EQ(read(d, &show), 0);
    EXPECT_EQ(show, 5);
    EXPECT_EQ(component->get_parameter_by_name("Count")->get_value().value.i, 3);
    EXPECT_FALSE(descriptor_parameters_complete(nullptr));
}

} // namespace
