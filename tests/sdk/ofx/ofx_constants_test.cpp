// Every name and number that sdk/ofx declares, against the text the
// published OpenFX interface gives it. A host compares these strings byte
// for byte, so a single wrong letter is a property, action or value it
// does not know.
#include <gtest/gtest.h>

#include <utility>

#include "sdk/ofx/ofx_core.h"
#include "sdk/ofx/ofx_image_effect.h"
#include "sdk/ofx/ofx_param.h"
#include "sdk/ofx/ofx_property.h"
#include "sdk/ofx/ofx_services.h"

namespace {

struct named {
    const char* declared;
    const char* published;
};

TEST(OfxSdkConstants, EveryStringIsThePublishedOne)
{
    const named strings[] = {
        {ofx::image_effect_plugin_api, "OfxImageEffectPluginAPI"},

        // Generic actions.
        {ofx::action_load, "OfxActionLoad"},
        {ofx::action_unload, "OfxActionUnload"},
        {ofx::action_describe, "OfxActionDescribe"},
        {ofx::action_create_instance, "OfxActionCreateInstance"},
        {ofx::action_destroy_instance, "OfxActionDestroyInstance"},
        {ofx::action_instance_changed, "OfxActionInstanceChanged"},
        {ofx::action_begin_instance_changed, "OfxActionBeginInstanceChanged"},
        {ofx::action_end_instance_changed, "OfxActionEndInstanceChanged"},
        {ofx::action_purge_caches, "OfxActionPurgeCaches"},
        {ofx::action_sync_private_data, "OfxActionSyncPrivateData"},

        // Generic properties and their values.
        {ofx::prop_type, "OfxPropType"},
        {ofx::prop_name, "OfxPropName"},
        {ofx::prop_label, "OfxPropLabel"},
        {ofx::prop_short_label, "OfxPropShortLabel"},
        {ofx::prop_long_label, "OfxPropLongLabel"},
        {ofx::prop_time, "OfxPropTime"},
        {ofx::prop_instance_data, "OfxPropInstanceData"},
        {ofx::prop_change_reason, "OfxPropChangeReason"},
        {ofx::prop_api_version, "OfxPropAPIVersion"},
        {ofx::prop_version, "OfxPropVersion"},
        {ofx::prop_version_label, "OfxPropVersionLabel"},
        {ofx::prop_plugin_description, "OfxPropPluginDescription"},
        {ofx::type_image_effect_host, "OfxTypeImageEffectHost"},
        {ofx::type_image_effect, "OfxTypeImageEffect"},
        {ofx::type_image_effect_instance, "OfxTypeImageEffectInstance"},
        {ofx::type_parameter, "OfxTypeParameter"},
        {ofx::type_parameter_instance, "OfxTypeParameterInstance"},
        {ofx::type_clip, "OfxTypeClip"},
        {ofx::type_image, "OfxTypeImage"},
        {ofx::change_user_edited, "OfxChangeUserEdited"},
        {ofx::change_plugin_edited, "OfxChangePluginEdited"},
        {ofx::change_time, "OfxChangeTime"},

        // Suites.
        {ofx::property_suite_name, "OfxPropertySuite"},
        {ofx::parameter_suite_name, "OfxParameterSuite"},
        {ofx::image_effect_suite_name, "OfxImageEffectSuite"},
        {ofx::memory_suite_name, "OfxMemorySuite"},
        {ofx::multi_thread_suite_name, "OfxMultiThreadSuite"},
        {ofx::message_suite_name, "OfxMessageSuite"},
        {ofx::interact_suite_name, "OfxInteractSuite"},

        // Image-effect actions, contexts and clips.
        {ofx::action_describe_in_context, "OfxImageEffectActionDescribeInContext"},
        {ofx::action_render, "OfxImageEffectActionRender"},
        {ofx::action_begin_sequence_render, "OfxImageEffectActionBeginSequenceRender"},
        {ofx::action_end_sequence_render, "OfxImageEffectActionEndSequenceRender"},
        {ofx::action_get_region_of_definition, "OfxImageEffectActionGetRegionOfDefinition"},
        {ofx::action_get_regions_of_interest, "OfxImageEffectActionGetRegionsOfInterest"},
        {ofx::action_get_clip_preferences, "OfxImageEffectActionGetClipPreferences"},
        {ofx::action_is_identity, "OfxImageEffectActionIsIdentity"},
        {ofx::action_get_time_domain, "OfxImageEffectActionGetTimeDomain"},
        {ofx::context_filter, "OfxImageEffectContextFilter"},
        {ofx::context_general, "OfxImageEffectContextGeneral"},
        {ofx::context_generator, "OfxImageEffectContextGenerator"},
        {ofx::clip_output, "Output"},
        {ofx::clip_source, "Source"},

        // Effect, clip and image properties.
        {ofx::effect_prop_context, "OfxImageEffectPropContext"},
        {ofx::effect_prop_supported_contexts, "OfxImageEffectPropSupportedContexts"},
        {ofx::effect_prop_supported_pixel_depths, "OfxImageEffectPropSupportedPixelDepths"},
        {ofx::effect_prop_supported_components, "OfxImageEffectPropSupportedComponents"},
        {ofx::effect_prop_multiple_clip_depths, "OfxImageEffectPropMultipleClipDepths"},
        {ofx::effect_plugin_prop_grouping, "OfxImageEffectPluginPropGrouping"},
        {ofx::effect_prop_render_window, "OfxImageEffectPropRenderWindow"},
        {ofx::effect_prop_render_scale, "OfxImageEffectPropRenderScale"},
        {ofx::effect_prop_field_to_render, "OfxImageEffectPropFieldToRender"},
        {ofx::effect_prop_pixel_depth, "OfxImageEffectPropPixelDepth"},
        {ofx::effect_prop_components, "OfxImageEffectPropComponents"},
        {ofx::effect_prop_pre_multiplication, "OfxImageEffectPropPreMultiplication"},
        {ofx::image_prop_data, "OfxImagePropData"},
        {ofx::image_prop_bounds, "OfxImagePropBounds"},
        {ofx::image_prop_region_of_definition, "OfxImagePropRegionOfDefinition"},
        {ofx::image_prop_row_bytes, "OfxImagePropRowBytes"},
        {ofx::image_prop_pixel_aspect_ratio, "OfxImagePropPixelAspectRatio"},
        {ofx::image_prop_field, "OfxImagePropField"},
        {ofx::image_prop_unique_identifier, "OfxImagePropUniqueIdentifier"},

        // Pixel depths, components, premultiplication and fields.
        {ofx::bit_depth_none, "OfxBitDepthNone"},
        {ofx::bit_depth_byte, "OfxBitDepthByte"},
        {ofx::bit_depth_short, "OfxBitDepthShort"},
        {ofx::bit_depth_float, "OfxBitDepthFloat"},
        {ofx::image_component_none, "OfxImageComponentNone"},
        {ofx::image_component_rgba, "OfxImageComponentRGBA"},
        {ofx::image_component_rgb, "OfxImageComponentRGB"},
        {ofx::image_component_alpha, "OfxImageComponentAlpha"},
        {ofx::image_opaque, "OfxImageOpaque"},
        {ofx::image_premultiplied, "OfxImageAlphaPremultiplied"},
        {ofx::image_unpremultiplied, "OfxImageAlphaUnPremultiplied"},
        {ofx::image_field_none, "OfxFieldNone"},

        // Parameter types and properties.
        {ofx::param_type_integer, "OfxParamTypeInteger"},
        {ofx::param_type_double, "OfxParamTypeDouble"},
        {ofx::param_type_boolean, "OfxParamTypeBoolean"},
        {ofx::param_type_choice, "OfxParamTypeChoice"},
        {ofx::param_type_rgba, "OfxParamTypeRGBA"},
        {ofx::param_type_rgb, "OfxParamTypeRGB"},
        {ofx::param_type_double_2d, "OfxParamTypeDouble2D"},
        {ofx::param_type_integer_2d, "OfxParamTypeInteger2D"},
        {ofx::param_type_string, "OfxParamTypeString"},
        {ofx::param_type_custom, "OfxParamTypeCustom"},
        {ofx::param_type_group, "OfxParamTypeGroup"},
        {ofx::param_type_page, "OfxParamTypePage"},
        {ofx::param_type_push_button, "OfxParamTypePushButton"},
        {ofx::param_prop_type, "OfxParamPropType"},
        {ofx::param_prop_script_name, "OfxParamPropScriptName"},
        {ofx::param_prop_default, "OfxParamPropDefault"},
        {ofx::param_prop_min, "OfxParamPropMin"},
        {ofx::param_prop_max, "OfxParamPropMax"},
        {ofx::param_prop_display_min, "OfxParamPropDisplayMin"},
        {ofx::param_prop_display_max, "OfxParamPropDisplayMax"},
        {ofx::param_prop_secret, "OfxParamPropSecret"},
        {ofx::param_prop_persistent, "OfxParamPropPersistant"},
        {ofx::param_prop_evaluate_on_change, "OfxParamPropEvaluateOnChange"},
        {ofx::param_prop_animates, "OfxParamPropAnimates"},
        {ofx::param_prop_can_undo, "OfxParamPropCanUndo"},
        {ofx::param_prop_hint, "OfxParamPropHint"},
        {ofx::param_prop_parent, "OfxParamPropParent"},
        {ofx::param_prop_enabled, "OfxParamPropEnabled"},

        // Message types.
        {ofx::message_fatal, "OfxMessageFatal"},
        {ofx::message_error, "OfxMessageError"},
        {ofx::message_warning, "OfxMessageWarning"},
        {ofx::message_message, "OfxMessageMessage"},
        {ofx::message_log, "OfxMessageLog"},
        {ofx::message_question, "OfxMessageQuestion"},
    };
    for (const auto& s : strings)
        EXPECT_STREQ(s.declared, s.published);
}

TEST(OfxSdkConstants, EveryStatusIsThePublishedNumber)
{
    const std::pair<ofx::status, int> statuses[] = {
        {ofx::stat_ok, 0},
        {ofx::stat_failed, 1},
        {ofx::stat_err_fatal, 2},
        {ofx::stat_err_unknown, 3},
        {ofx::stat_err_missing_host_feature, 4},
        {ofx::stat_err_unsupported, 5},
        {ofx::stat_err_exists, 6},
        {ofx::stat_err_format, 7},
        {ofx::stat_err_memory, 8},
        {ofx::stat_err_bad_handle, 9},
        {ofx::stat_err_bad_index, 10},
        {ofx::stat_err_value, 11},
        {ofx::stat_reply_yes, 12},
        {ofx::stat_reply_no, 13},
        {ofx::stat_reply_default, 14},
        {ofx::stat_err_image_format, 1000},
    };
    for (const auto& [declared, published] : statuses)
        EXPECT_EQ(declared, published);
}

} // namespace
