// The image-effect suite and the names of the image-effect API: actions,
// contexts, clip and image properties, pixel depths and components.
#pragma once

#include <cstddef>

#include "sdk/ofx/ofx_core.h"

namespace ofx {

extern "C" struct image_effect_suite_v1 {
    status (*get_property_set)(image_effect_handle effect, property_set_handle* props);
    status (*get_param_set)(image_effect_handle effect, param_set_handle* params);
    status (*clip_define)(image_effect_handle effect, const char* name, property_set_handle* props);
    status (*clip_get_handle)(image_effect_handle effect, const char* name, image_clip_handle* clip,
                              property_set_handle* props);
    status (*clip_get_property_set)(image_clip_handle clip, property_set_handle* props);
    status (*clip_get_image)(image_clip_handle clip, time_value time, const rect_d* region,
                             property_set_handle* image);
    status (*clip_release_image)(property_set_handle image);
    status (*clip_get_region_of_definition)(image_clip_handle clip, time_value time, rect_d* bounds);
    int (*abort)(image_effect_handle effect);
    status (*image_memory_alloc)(image_effect_handle effect, std::size_t bytes, image_memory_handle* memory);
    status (*image_memory_free)(image_memory_handle memory);
    status (*image_memory_lock)(image_memory_handle memory, void** data);
    status (*image_memory_unlock)(image_memory_handle memory);
};

// Actions.
inline constexpr const char* action_describe_in_context = "OfxImageEffectActionDescribeInContext";
inline constexpr const char* action_render = "OfxImageEffectActionRender";
inline constexpr const char* action_begin_sequence_render = "OfxImageEffectActionBeginSequenceRender";
inline constexpr const char* action_end_sequence_render = "OfxImageEffectActionEndSequenceRender";
inline constexpr const char* action_get_region_of_definition = "OfxImageEffectActionGetRegionOfDefinition";
inline constexpr const char* action_get_regions_of_interest = "OfxImageEffectActionGetRegionsOfInterest";
inline constexpr const char* action_get_clip_preferences = "OfxImageEffectActionGetClipPreferences";
inline constexpr const char* action_is_identity = "OfxImageEffectActionIsIdentity";
inline constexpr const char* action_get_time_domain = "OfxImageEffectActionGetTimeDomain";

// Contexts.
inline constexpr const char* context_filter = "OfxImageEffectContextFilter";
inline constexpr const char* context_general = "OfxImageEffectContextGeneral";
inline constexpr const char* context_generator = "OfxImageEffectContextGenerator";

// The two clips of a filter.
inline constexpr const char* clip_output = "Output";
inline constexpr const char* clip_source = "Source";

// Effect properties.
inline constexpr const char* effect_prop_context = "OfxImageEffectPropContext";
inline constexpr const char* effect_prop_supported_contexts = "OfxImageEffectPropSupportedContexts";
inline constexpr const char* effect_prop_supported_pixel_depths = "OfxImageEffectPropSupportedPixelDepths";
inline constexpr const char* effect_prop_supported_components = "OfxImageEffectPropSupportedComponents";
// The interface's name for "supports multiple clip depths" lacks "Supports".
inline constexpr const char* effect_prop_multiple_clip_depths = "OfxImageEffectPropMultipleClipDepths";
inline constexpr const char* effect_plugin_prop_grouping = "OfxImageEffectPluginPropGrouping";
inline constexpr const char* effect_prop_render_window = "OfxImageEffectPropRenderWindow";
inline constexpr const char* effect_prop_render_scale = "OfxImageEffectPropRenderScale";
inline constexpr const char* effect_prop_field_to_render = "OfxImageEffectPropFieldToRender";
inline constexpr const char* effect_prop_pixel_depth = "OfxImageEffectPropPixelDepth";
inline constexpr const char* effect_prop_components = "OfxImageEffectPropComponents";
inline constexpr const char* effect_prop_pre_multiplication = "OfxImageEffectPropPreMultiplication";

// Image properties.
inline constexpr const char* image_prop_data = "OfxImagePropData";
inline constexpr const char* image_prop_bounds = "OfxImagePropBounds";
inline constexpr const char* image_prop_region_of_definition = "OfxImagePropRegionOfDefinition";
inline constexpr const char* image_prop_row_bytes = "OfxImagePropRowBytes";
inline constexpr const char* image_prop_pixel_aspect_ratio = "OfxImagePropPixelAspectRatio";
inline constexpr const char* image_prop_field = "OfxImagePropField";
inline constexpr const char* image_prop_unique_identifier = "OfxImagePropUniqueIdentifier";

// Pixel depths and components.
inline constexpr const char* bit_depth_none = "OfxBitDepthNone";
inline constexpr const char* bit_depth_byte = "OfxBitDepthByte";
inline constexpr const char* bit_depth_short = "OfxBitDepthShort";
inline constexpr const char* bit_depth_float = "OfxBitDepthFloat";
inline constexpr const char* image_component_none = "OfxImageComponentNone";
inline constexpr const char* image_component_rgba = "OfxImageComponentRGBA";
inline constexpr const char* image_component_rgb = "OfxImageComponentRGB";
inline constexpr const char* image_component_alpha = "OfxImageComponentAlpha";
inline constexpr const char* image_opaque = "OfxImageOpaque";
inline constexpr const char* image_premultiplied = "OfxImageAlphaPremultiplied";
inline constexpr const char* image_unpremultiplied = "OfxImageAlphaUnPremultiplied";
inline constexpr const char* image_field_none = "OfxFieldNone";

} // namespace ofx
