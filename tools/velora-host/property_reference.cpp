#include "tools/velora-host/property_reference.h"

#include <map>
#include <mutex>
#include <utility>

namespace velora_host {

property_schema::property_schema(std::string what, std::vector<property_entry> entries)
    : what_(std::move(what)), entries_(std::move(entries))
{
}

const property_entry* property_schema::find(std::string_view name) const
{
    for (const auto& s : entries_)
        if (s.name == name)
            return &s;
    return nullptr;
}

namespace reference {

namespace {

constexpr auto str = property::string;
constexpr auto dbl = property::real;
constexpr auto num = property::integer;
constexpr auto ptr = property::pointer;
constexpr bool ro = false;
constexpr bool rw = true;
constexpr int any = 0;

using entries = std::vector<property_entry>;

void add(entries& to, const entries& more) { to.insert(to.end(), more.begin(), more.end()); }

} // namespace

const property_schema& host()
{
    static const property_schema s("host", {
        {"OfxPropAPIVersion", num, any, ro},
        {"OfxPropType", str, 1, ro},
        {"OfxPropName", str, 1, ro},
        {"OfxPropLabel", str, 1, ro},
        {"OfxPropVersion", num, any, ro},
        {"OfxPropVersionLabel", str, 1, ro},
        {"OfxImageEffectHostPropIsBackground", num, 1, ro},
        {"OfxImageEffectPropSupportsOverlays", num, 1, ro},
        {"OfxImageEffectPropSupportsMultiResolution", num, 1, ro},
        {"OfxImageEffectPropSupportsTiles", num, 1, ro},
        {"OfxImageEffectPropTemporalClipAccess", num, 1, ro},
        {"OfxImageEffectPropSupportedComponents", str, any, ro},
        {"OfxImageEffectPropSupportedContexts", str, any, ro},
        {"OfxImageEffectPropSupportedPixelDepths", str, any, ro},
        {"OfxImageEffectPropMultipleClipDepths", num, 1, ro},
        {"OfxImageEffectPropSupportsMultipleClipPARs", num, 1, ro},
        {"OfxImageEffectPropSetableFrameRate", num, 1, ro},
        {"OfxImageEffectPropSetableFielding", num, 1, ro},
        {"OfxParamHostPropSupportsCustomInteract", num, 1, ro},
        {"OfxParamHostPropSupportsStringAnimation", num, 1, ro},
        {"OfxParamHostPropSupportsChoiceAnimation", num, 1, ro},
        {"OfxParamHostPropSupportsBooleanAnimation", num, 1, ro},
        {"OfxParamHostPropSupportsCustomAnimation", num, 1, ro},
        {"OfxParamHostPropMaxParameters", num, 1, ro},
        {"OfxParamHostPropMaxPages", num, 1, ro},
        {"OfxParamHostPropPageRowColumnCount", num, 2, ro},
        {"OfxPropHostOSHandle", ptr, 1, ro},
        {"OfxParamHostPropSupportsParametricAnimation", num, 1, ro},
        {"OfxImageEffectInstancePropSequentialRender", num, 1, ro},
        {"OfxImageEffectPropOpenGLRenderSupported", str, 1, ro},
        {"OfxImageEffectPropRenderQualityDraft", num, 1, ro},
        {"OfxImageEffectHostPropNativeOrigin", str, 1, ro},
    });
    return s;
}

// Set by the plug-in in its describe actions, apart from what the host fills in.
const property_schema& effect_descriptor()
{
    static const property_schema s("effect descriptor", {
        {"OfxPropType", str, 1, ro},
        {"OfxPropLabel", str, 1, rw},
        {"OfxPropShortLabel", str, 1, rw},
        {"OfxPropLongLabel", str, 1, rw},
        {"OfxPropVersion", num, any, ro},
        {"OfxPropVersionLabel", str, 1, ro},
        {"OfxPropPluginDescription", str, 1, rw},
        {"OfxImageEffectPropSupportedContexts", str, any, rw},
        {"OfxImageEffectPluginPropGrouping", str, 1, rw},
        {"OfxImageEffectPluginPropSingleInstance", num, 1, rw},
        {"OfxImageEffectPluginRenderThreadSafety", str, 1, rw},
        {"OfxImageEffectPluginPropHostFrameThreading", num, 1, rw},
        {"OfxImageEffectPluginPropOverlayInteractV1", ptr, 1, rw},
        {"OfxImageEffectPropSupportsMultiResolution", num, 1, rw},
        {"OfxImageEffectPropSupportsTiles", num, 1, rw},
        {"OfxImageEffectPropTemporalClipAccess", num, 1, rw},
        {"OfxImageEffectPropSupportedPixelDepths", str, any, rw},
        {"OfxImageEffectPluginPropFieldRenderTwiceAlways", num, 1, rw},
        {"OfxImageEffectPropMultipleClipDepths", num, 1, rw},
        {"OfxImageEffectPropSupportsMultipleClipPARs", num, 1, rw},
        {"OfxImageEffectPropClipPreferencesSlaveParam", str, any, rw},
        {"OfxImageEffectPropOpenGLRenderSupported", str, 1, rw},
        {"OfxPluginPropFilePath", str, 1, ro},
    });
    return s;
}

const property_schema& effect_instance()
{
    static const property_schema s("effect instance", {
        {"OfxPropType", str, 1, ro},
        {"OfxImageEffectPropContext", str, 1, ro},
        {"OfxPropInstanceData", ptr, 1, rw},
        {"OfxImageEffectPropProjectSize", dbl, 2, ro},
        {"OfxImageEffectPropProjectOffset", dbl, 2, ro},
        {"OfxImageEffectPropProjectExtent", dbl, 2, ro},
        {"OfxImageEffectPropPixelAspectRatio", dbl, 1, ro},
        {"OfxImageEffectInstancePropEffectDuration", dbl, 1, ro},
        {"OfxImageEffectInstancePropSequentialRender", num, 1, rw},
        {"OfxImageEffectPropSupportsTiles", num, 1, rw},
        {"OfxImageEffectPropOpenGLRenderSupported", str, 1, rw},
        {"OfxImageEffectPropFrameRate", dbl, 1, ro},
        {"OfxPropIsInteractive", num, 1, ro},
    });
    return s;
}

namespace {

// What a clip descriptor holds; a clip instance holds the same, read only.
entries clip_common(bool writable)
{
    const bool w = writable ? rw : ro;
    return {
        {"OfxPropType", str, 1, ro},
        {"OfxPropName", str, 1, ro},
        {"OfxPropLabel", str, 1, w},
        {"OfxPropShortLabel", str, 1, w},
        {"OfxPropLongLabel", str, 1, w},
        {"OfxImageEffectPropSupportedComponents", str, any, w},
        {"OfxImageEffectPropTemporalClipAccess", num, 1, w},
        {"OfxImageClipPropOptional", num, 1, w},
        {"OfxImageClipPropFieldExtraction", str, 1, w},
        {"OfxImageClipPropIsMask", num, 1, w},
        {"OfxImageEffectPropSupportsTiles", num, 1, w},
    };
}

} // namespace

const property_schema& clip_descriptor()
{
    static const property_schema s("clip descriptor", clip_common(true));
    return s;
}

const property_schema& clip_instance()
{
    static const property_schema s("clip instance", [] {
        entries all = clip_common(false);
        add(all, {
                     {"OfxImageEffectPropPixelDepth", str, 1, ro},
                     {"OfxImageEffectPropComponents", str, 1, ro},
                     {"OfxImageClipPropUnmappedPixelDepth", str, 1, ro},
                     {"OfxImageClipPropUnmappedComponents", str, 1, ro},
                     {"OfxImageEffectPropPreMultiplication", str, 1, ro},
                     {"OfxImagePropPixelAspectRatio", dbl, 1, ro},
                     {"OfxImageEffectPropFrameRate", dbl, 1, ro},
                     {"OfxImageEffectPropFrameRange", dbl, 2, ro},
                     {"OfxImageClipPropFieldOrder", str, 1, ro},
                     {"OfxImageClipPropConnected", num, 1, ro},
                     {"OfxImageEffectPropUnmappedFrameRange", dbl, 2, ro},
                     {"OfxImageEffectPropUnmappedFrameRate", dbl, 1, ro},
                     {"OfxImageClipPropContinuousSamples", num, 1, ro},
                 });
        return all;
    }());
    return s;
}

const property_schema& image()
{
    static const property_schema s("image", {
        {"OfxPropType", str, 1, ro},
        {"OfxImageEffectPropPixelDepth", str, 1, ro},
        {"OfxImageEffectPropComponents", str, 1, ro},
        {"OfxImageEffectPropPreMultiplication", str, 1, ro},
        {"OfxImageEffectPropRenderScale", dbl, 2, ro},
        {"OfxImagePropPixelAspectRatio", dbl, 1, ro},
        {"OfxImagePropData", ptr, 1, ro},
        {"OfxImagePropBounds", num, 4, ro},
        {"OfxImagePropRegionOfDefinition", num, 4, ro},
        {"OfxImagePropRowBytes", num, 1, ro},
        {"OfxImagePropField", str, 1, ro},
        {"OfxImagePropUniqueIdentifier", str, 1, ro},
    });
    return s;
}

const property_schema& parameter_set()
{
    static const property_schema s("parameter set", {
        {"OfxPluginPropParamPageOrder", str, any, rw},
        {"OfxPropParamSetNeedsSyncing", num, 1, rw},
    });
    return s;
}

namespace {

// The type and dimension of a parameter's value, as its default, minimum
// and maximum carry it.
struct value_shape {
    property::kind_t kind;
    int dimension;
};

enum class family { value, numeric, real_number, real_1d, choice, text_string, custom, push_button, group, page };

struct parameter_type {
    const char* name;
    value_shape shape;
    std::vector<family> families;
};

const std::vector<parameter_type>& parameter_types()
{
    using f = family;
    static const std::vector<parameter_type> types = {
        {"OfxParamTypeInteger", {num, 1}, {f::value, f::numeric}},
        {"OfxParamTypeDouble", {dbl, 1}, {f::value, f::numeric, f::real_number, f::real_1d}},
        {"OfxParamTypeBoolean", {num, 1}, {f::value}},
        {"OfxParamTypeChoice", {num, 1}, {f::value, f::choice}},
        {"OfxParamTypeRGBA", {dbl, 4}, {f::value}},
        {"OfxParamTypeRGB", {dbl, 3}, {f::value}},
        {"OfxParamTypeString", {str, 1}, {f::value, f::text_string}},
        {"OfxParamTypeCustom", {str, 1}, {f::value, f::custom}},
        {"OfxParamTypeGroup", {num, 0}, {f::group}},
        {"OfxParamTypePage", {num, 0}, {f::page}},
        {"OfxParamTypePushButton", {num, 0}, {f::push_button}},
    };
    return types;
}

// Most parameter properties are written in the descriptor and only read on
// an instance; the ones marked `both` stay writable on the instance.
entries parameter_entries(const parameter_type& type, bool descriptor)
{
    const bool d = descriptor ? rw : ro;
    const bool both = rw;
    auto has = [&](family f) {
        for (family g : type.families)
            if (g == f)
                return true;
        return false;
    };
    const value_shape v = type.shape;
    entries s = {
        {"OfxPropType", str, 1, ro},
        {"OfxPropName", str, 1, d},
        {"OfxPropLabel", str, 1, both},
        {"OfxPropShortLabel", str, 1, both},
        {"OfxPropLongLabel", str, 1, both},
        {"OfxParamPropType", str, 1, ro},
        {"OfxParamPropSecret", num, 1, both},
        {"OfxParamPropHint", str, 1, both},
        {"OfxParamPropScriptName", str, 1, d},
        {"OfxParamPropParent", str, 1, d},
        {"OfxParamPropEnabled", num, 1, both},
        {"OfxParamPropDataPtr", ptr, 1, both},
        {"OfxPropIcon", str, 2, d},
    };
    if (has(family::group))
        add(s, {{"OfxParamPropGroupOpen", num, 1, d}});
    if (has(family::page))
        add(s, {{"OfxParamPropPageChild", str, any, d}});
    if (!has(family::group) && !has(family::page))
        add(s, {
                   {"OfxParamPropInteractV1", ptr, 1, d},
                   {"OfxParamPropInteractSize", dbl, 2, d},
                   {"OfxParamPropInteractSizeAspect", dbl, 1, d},
                   {"OfxParamPropInteractMinimumSize", dbl, 2, d},
                   {"OfxParamPropInteractPreferedSize", num, 2, d},
                   {"OfxParamPropHasHostOverlayHandle", num, 1, ro},
                   {"kOfxParamPropUseHostOverlayHandle", num, 1, d},
               });
    if (has(family::value))
        add(s, {
                   {"OfxParamPropDefault", v.kind, v.dimension, d},
                   {"OfxParamPropAnimates", num, 1, d},
                   {"OfxParamPropIsAnimating", num, 1, d},
                   {"OfxParamPropIsAutoKeying", num, 1, d},
                   {"OfxParamPropPersistant", num, 1, d},
                   {"OfxParamPropEvaluateOnChange", num, 1, both},
                   {"OfxParamPropPluginMayWrite", num, 1, d},
                   {"OfxParamPropCacheInvalidation", str, 1, d},
                   {"OfxParamPropCanUndo", num, 1, d},
               });
    if (has(family::numeric))
        add(s, {
                   {"OfxParamPropMin", v.kind, v.dimension, both},
                   {"OfxParamPropMax", v.kind, v.dimension, both},
                   {"OfxParamPropDisplayMin", v.kind, v.dimension, both},
                   {"OfxParamPropDisplayMax", v.kind, v.dimension, both},
               });
    if (has(family::real_number))
        add(s, {
                   {"OfxParamPropIncrement", dbl, 1, both},
                   {"OfxParamPropDigits", num, 1, both},
                   {"OfxParamPropDoubleType", str, 1, d},
                   {"OfxParamPropDefaultCoordinateSystem", str, 1, d},
               });
    if (has(family::real_1d))
        add(s, {{"OfxParamPropShowTimeMarker", num, 1, both}});
    if (has(family::choice))
        add(s, {{"OfxParamPropChoiceOption", str, any, both}, {"OfxParamPropChoiceOrder", num, any, both}});
    if (has(family::text_string))
        add(s, {{"OfxParamPropStringMode", str, 1, d}, {"OfxParamPropStringFilePathExists", num, 1, d}});
    if (has(family::custom))
        add(s, {{"OfxParamPropCustomCallbackV1", ptr, 1, d}});
    return s;
}

} // namespace

const property_schema* parameter(const std::string& type, bool descriptor)
{
    static std::mutex mutex;
    static std::map<std::pair<std::string, bool>, property_schema> made;
    std::lock_guard<std::mutex> lock(mutex);
    const auto key = std::make_pair(type, descriptor);
    if (auto it = made.find(key); it != made.end())
        return &it->second;
    for (const auto& t : parameter_types())
        if (type == t.name) {
            const std::string what = type + (descriptor ? " descriptor" : " instance");
            return &made.emplace(key, property_schema(what, parameter_entries(t, descriptor))).first->second;
        }
    return nullptr;
}

const property_schema& action_arguments(const std::string& action)
{
    static const property_schema none("arguments", {});
    static const property_schema describe_in_context("describe-in-context arguments", {
        {"OfxImageEffectPropContext", str, 1, ro},
    });
    static const property_schema render("render arguments", {
        {"OfxPropTime", dbl, 1, ro},
        {"OfxImageEffectPropFieldToRender", str, 1, ro},
        {"OfxImageEffectPropRenderWindow", num, 4, ro},
        {"OfxImageEffectPropRenderScale", dbl, 2, ro},
        {"OfxImageEffectPropSequentialRenderStatus", num, 1, ro},
        {"OfxImageEffectPropInteractiveRenderStatus", num, 1, ro},
        {"OfxImageEffectPropRenderQualityDraft", num, 1, ro},
    });
    static const property_schema bracket("instance-changed bracket arguments", {
        {"OfxPropChangeReason", str, 1, ro},
    });
    static const property_schema changed("instance-changed arguments", {
        {"OfxPropType", str, 1, ro},
        {"OfxPropName", str, 1, ro},
        {"OfxPropChangeReason", str, 1, ro},
        {"OfxPropTime", dbl, 1, ro},
        {"OfxImageEffectPropRenderScale", dbl, 2, ro},
    });
    if (action == "OfxImageEffectActionDescribeInContext")
        return describe_in_context;
    if (action == "OfxImageEffectActionRender")
        return render;
    if (action == "OfxActionBeginInstanceChanged" || action == "OfxActionEndInstanceChanged")
        return bracket;
    if (action == "OfxActionInstanceChanged")
        return changed;
    return none;
}

} // namespace reference

} // namespace velora_host
