// The stand-in host's property sets are as strict as the standard's property
// reference: each kind of object knows the properties listed for it, in
// their type and dimension, and lets the plug-in write only those it may.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "ofx_session.h"
#include "sdk/ofx/ofx_property.h"
#include "tools/velora-host/property_reference.h"

namespace {

using velora_host::property_store;
namespace reference = velora_host::reference;

enum class op { set_int, set_double, set_string, set_pointer, get_int, get_string };

struct access_case {
    const char* what;
    const velora_host::property_schema* object;
    op operation;
    const char* name;
    int index;
    ofx::status expected;
};

ofx::status run(const ofx::property_suite_v1& suite, property_store& store, const access_case& c)
{
    const auto h = store.handle();
    int i = 0;
    char* text = nullptr;
    switch (c.operation) {
    case op::set_int: return suite.set_int(h, c.name, c.index, 1);
    case op::set_double: return suite.set_double(h, c.name, c.index, 0.5);
    case op::set_string: return suite.set_string(h, c.name, c.index, "x");
    case op::set_pointer: return suite.set_pointer(h, c.name, c.index, &i);
    case op::get_int: return suite.get_int(h, c.name, c.index, &i);
    case op::get_string: return suite.get_string(h, c.name, c.index, &text);
    }
    return ofx::stat_failed;
}

TEST(VeloraHostProperties, EachObjectKnowsTheReferencesPropertiesInTheirTypeAndDimension)
{
    velora_host::suite_provider provider;
    const auto* suite = static_cast<const ofx::property_suite_v1*>(
        provider.record()->fetch_suite(provider.record()->host, ofx::property_suite_name, 1));
    ASSERT_NE(suite, nullptr);
    const auto* button = reference::parameter("OfxParamTypePushButton", true);
    const auto* slider = reference::parameter("OfxParamTypeDouble", true);
    const auto* slider_instance = reference::parameter("OfxParamTypeDouble", false);
    const auto* state = reference::parameter("OfxParamTypeCustom", true);
    const auto* colour = reference::parameter("OfxParamTypeRGBA", true);
    ASSERT_TRUE(button && slider && slider_instance && state && colour);
    EXPECT_EQ(reference::parameter("OfxParamTypeSparkle", true), nullptr);

    const access_case cases[] = {
        {"a push button evaluates nothing", button, op::set_int, "OfxParamPropEvaluateOnChange", 0,
         ofx::stat_err_unknown},
        {"a push button has no default", button, op::set_int, "OfxParamPropDefault", 0, ofx::stat_err_unknown},
        {"a push button can be secret", button, op::set_int, "OfxParamPropSecret", 0, ofx::stat_ok},
        {"a double does evaluate", slider, op::set_int, "OfxParamPropEvaluateOnChange", 0, ofx::stat_ok},
        {"a double's default is a double", slider, op::set_double, "OfxParamPropDefault", 0, ofx::stat_ok},
        {"... and no integer", slider, op::set_int, "OfxParamPropDefault", 0, ofx::stat_err_value},
        {"... of one value", slider, op::set_double, "OfxParamPropDefault", 1, ofx::stat_err_bad_index},
        {"a colour's default has four", colour, op::set_double, "OfxParamPropDefault", 3, ofx::stat_ok},
        {"a colour has no minimum", colour, op::set_double, "OfxParamPropMin", 0, ofx::stat_err_unknown},
        {"a custom parameter's default is text", state, op::set_string, "OfxParamPropDefault", 0, ofx::stat_ok},
        {"a script name is fixed on an instance", slider_instance, op::set_string, "OfxParamPropScriptName", 0,
         ofx::stat_err_value},
        {"a label is not", slider_instance, op::set_string, "OfxPropLabel", 0, ofx::stat_ok},
        {"nor a range", slider_instance, op::set_double, "OfxParamPropMax", 0, ofx::stat_ok},
        {"a parameter's type is the host's", slider, op::set_string, "OfxParamPropType", 0, ofx::stat_err_value},
        {"an effect describes its depths", &reference::effect_descriptor(), op::set_string,
         "OfxImageEffectPropSupportedPixelDepths", 2, ofx::stat_ok},
        {"an effect descriptor has no instance data", &reference::effect_descriptor(), op::set_pointer,
         "OfxPropInstanceData", 0, ofx::stat_err_unknown},
        {"an instance keeps its data", &reference::effect_instance(), op::set_pointer, "OfxPropInstanceData", 0,
         ofx::stat_ok},
        {"an instance's context is the host's", &reference::effect_instance(), op::set_string,
         "OfxImageEffectPropContext", 0, ofx::stat_err_value},
        {"an instance has no label", &reference::effect_instance(), op::set_string, "OfxPropLabel", 0,
         ofx::stat_err_unknown},
        {"a clip descriptor takes components", &reference::clip_descriptor(), op::set_string,
         "OfxImageEffectPropSupportedComponents", 0, ofx::stat_ok},
        {"a clip instance does not", &reference::clip_instance(), op::set_string,
         "OfxImageEffectPropSupportedComponents", 0, ofx::stat_err_value},
        {"an image is read only", &reference::image(), op::set_pointer, "OfxImagePropData", 0, ofx::stat_err_value},
        {"an image has no time", &reference::image(), op::get_string, "OfxPropTime", 0, ofx::stat_err_unknown},
        {"the host is read only", &reference::host(), op::set_string, "OfxPropName", 0, ofx::stat_err_value},
        {"render arguments are read only", &reference::action_arguments("OfxImageEffectActionRender"), op::set_int,
         "OfxImageEffectPropRenderWindow", 0, ofx::stat_err_value},
        {"a negative index", slider, op::set_double, "OfxParamPropDefault", -1, ofx::stat_err_bad_index},
    };
    for (const auto& c : cases) {
        property_store store(*c.object);
        EXPECT_EQ(run(*suite, store, c), c.expected) << c.what;
    }
}

TEST(VeloraHostProperties, TheHostCannotHandOutAPropertyTheReferenceDoesNotList)
{
    property_store image(reference::image());
    EXPECT_THROW(image.set("OfxPropTime", 0.0), std::logic_error);
    EXPECT_THROW(image.set("OfxImagePropRowBytes", 1.0), std::logic_error) << "an integer property";
    EXPECT_NO_THROW(image.set("OfxImagePropRowBytes", 64));

    // The stand-in's own bookkeeping is no property of its host set.
    velora_host::suite_provider provider;
    for (const auto& [name, value] : provider.host_properties.all())
        EXPECT_NE(reference::host().find(name), nullptr) << name;
}

} // namespace
