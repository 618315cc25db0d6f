// The parameter suite with the parameter types and properties. The value
// functions are variadic: doubles, ints (also booleans), four doubles for
// RGBA and a text pointer for custom parameters are passed by value to set,
// by pointer to get.
#pragma once

#include "sdk/ofx/ofx_core.h"

namespace ofx {

extern "C" struct parameter_suite_v1 {
    status (*define)(param_set_handle set, const char* param_type, const char* name, property_set_handle* props);
    status (*get_handle)(param_set_handle set, const char* name, param_handle* param, property_set_handle* props);
    status (*set_get_property_set)(param_set_handle set, property_set_handle* props);
    status (*get_property_set)(param_handle param, property_set_handle* props);
    status (*get_value)(param_handle param, ...);
    status (*get_value_at_time)(param_handle param, time_value time, ...);
    status (*get_derivative)(param_handle param, time_value time, ...);
    status (*get_integral)(param_handle param, time_value time1, time_value time2, ...);
    status (*set_value)(param_handle param, ...);
    status (*set_value_at_time)(param_handle param, time_value time, ...);
    status (*get_num_keys)(param_handle param, unsigned int* number_of_keys);
    status (*get_key_time)(param_handle param, unsigned int nth_key, time_value* time);
    status (*get_key_index)(param_handle param, time_value time, int direction, int* index);
    status (*delete_key)(param_handle param, time_value time);
    status (*delete_all_keys)(param_handle param);
    status (*copy)(param_handle to, param_handle from, time_value offset, const range_d* frame_range);
    status (*edit_begin)(param_set_handle set, const char* name);
    status (*edit_end)(param_set_handle set);
};

inline constexpr const char* param_type_integer = "OfxParamTypeInteger";
inline constexpr const char* param_type_double = "OfxParamTypeDouble";
inline constexpr const char* param_type_boolean = "OfxParamTypeBoolean";
inline constexpr const char* param_type_choice = "OfxParamTypeChoice";
inline constexpr const char* param_type_rgba = "OfxParamTypeRGBA";
inline constexpr const char* param_type_rgb = "OfxParamTypeRGB";
inline constexpr const char* param_type_double_2d = "OfxParamTypeDouble2D";
inline constexpr const char* param_type_integer_2d = "OfxParamTypeInteger2D";
inline constexpr const char* param_type_string = "OfxParamTypeString";
inline constexpr const char* param_type_custom = "OfxParamTypeCustom";
inline constexpr const char* param_type_group = "OfxParamTypeGroup";
inline constexpr const char* param_type_page = "OfxParamTypePage";
inline constexpr const char* param_type_push_button = "OfxParamTypePushButton";

inline constexpr const char* param_prop_type = "OfxParamPropType";
inline constexpr const char* param_prop_script_name = "OfxParamPropScriptName";
inline constexpr const char* param_prop_default = "OfxParamPropDefault";
inline constexpr const char* param_prop_min = "OfxParamPropMin";
inline constexpr const char* param_prop_max = "OfxParamPropMax";
inline constexpr const char* param_prop_display_min = "OfxParamPropDisplayMin";
inline constexpr const char* param_prop_display_max = "OfxParamPropDisplayMax";
inline constexpr const char* param_prop_secret = "OfxParamPropSecret";
// The interface spells this one so.
inline constexpr const char* param_prop_persistent = "OfxParamPropPersistant";
inline constexpr const char* param_prop_evaluate_on_change = "OfxParamPropEvaluateOnChange";
inline constexpr const char* param_prop_animates = "OfxParamPropAnimates";
inline constexpr const char* param_prop_can_undo = "OfxParamPropCanUndo";
inline constexpr const char* param_prop_hint = "OfxParamPropHint";
inline constexpr const char* param_prop_parent = "OfxParamPropParent";
inline constexpr const char* param_prop_enabled = "OfxParamPropEnabled";

} // namespace ofx
