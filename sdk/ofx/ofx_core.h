// The OpenFX plug-in interface at its root: status numbers, the opaque
// handles, the plug-in and host records, the generic actions and properties.
// Record layouts and orders are fixed by the interface; names are ours.
#pragma once

#include <cstddef>

namespace ofx {

using status = int;

inline constexpr status stat_ok = 0;
inline constexpr status stat_failed = 1;
inline constexpr status stat_err_fatal = 2;
inline constexpr status stat_err_unknown = 3;
inline constexpr status stat_err_missing_host_feature = 4;
inline constexpr status stat_err_unsupported = 5;
inline constexpr status stat_err_exists = 6;
inline constexpr status stat_err_format = 7;
inline constexpr status stat_err_memory = 8;
inline constexpr status stat_err_bad_handle = 9;
inline constexpr status stat_err_bad_index = 10;
inline constexpr status stat_err_value = 11;
inline constexpr status stat_reply_yes = 12;
inline constexpr status stat_reply_no = 13;
inline constexpr status stat_reply_default = 14;
inline constexpr status stat_err_image_format = 1000;

// Opaque handles: only ever passed back to the side that made them.
struct property_set_tag;
struct image_effect_tag;
struct image_clip_tag;
struct param_set_tag;
struct param_tag;
struct image_memory_tag;
struct mutex_tag;
struct interact_tag;
using property_set_handle = property_set_tag*;
using image_effect_handle = image_effect_tag*;
using image_clip_handle = image_clip_tag*;
using param_set_handle = param_set_tag*;
using param_handle = param_tag*;
using image_memory_handle = image_memory_tag*;
using mutex_handle = mutex_tag*;
using interact_handle = interact_tag*;

using time_value = double;

struct range_d {
    double min;
    double max;
};

struct rect_i {
    int x1, y1, x2, y2;
};

struct rect_d {
    double x1, y1, x2, y2;
};

extern "C" {

struct host_record {
    property_set_handle host;
    const void* (*fetch_suite)(property_set_handle host, const char* suite_name, int suite_version);
};

using plugin_entry_point = status(const char* action, const void* handle, property_set_handle in_args,
                                  property_set_handle out_args);

struct plugin_record {
    const char* plugin_api;
    int api_version;
    const char* plugin_identifier;
    unsigned int plugin_version_major;
    unsigned int plugin_version_minor;
    void (*set_host)(host_record* host);
    plugin_entry_point* main_entry;
};

// The two functions every plug-in file exports under these names.
using get_number_of_plugins_fn = int();
using get_plugin_fn = plugin_record*(int nth);

} // extern "C"

inline constexpr const char* image_effect_plugin_api = "OfxImageEffectPluginAPI";

// Generic actions.
inline constexpr const char* action_load = "OfxActionLoad";
inline constexpr const char* action_unload = "OfxActionUnload";
inline constexpr const char* action_describe = "OfxActionDescribe";
inline constexpr const char* action_create_instance = "OfxActionCreateInstance";
inline constexpr const char* action_destroy_instance = "OfxActionDestroyInstance";
inline constexpr const char* action_instance_changed = "OfxActionInstanceChanged";
inline constexpr const char* action_begin_instance_changed = "OfxActionBeginInstanceChanged";
inline constexpr const char* action_end_instance_changed = "OfxActionEndInstanceChanged";
inline constexpr const char* action_purge_caches = "OfxActionPurgeCaches";
inline constexpr const char* action_sync_private_data = "OfxActionSyncPrivateData";

// Generic properties.
inline constexpr const char* prop_type = "OfxPropType";
inline constexpr const char* prop_name = "OfxPropName";
inline constexpr const char* prop_label = "OfxPropLabel";
inline constexpr const char* prop_short_label = "OfxPropShortLabel";
inline constexpr const char* prop_long_label = "OfxPropLongLabel";
inline constexpr const char* prop_time = "OfxPropTime";
inline constexpr const char* prop_instance_data = "OfxPropInstanceData";
inline constexpr const char* prop_change_reason = "OfxPropChangeReason";
inline constexpr const char* prop_api_version = "OfxPropAPIVersion";
inline constexpr const char* prop_version = "OfxPropVersion";
inline constexpr const char* prop_version_label = "OfxPropVersionLabel";
inline constexpr const char* prop_plugin_description = "OfxPropPluginDescription";

// Values of prop_type and prop_change_reason.
inline constexpr const char* type_image_effect_host = "OfxTypeImageEffectHost";
inline constexpr const char* type_image_effect = "OfxTypeImageEffect";
inline constexpr const char* type_image_effect_instance = "OfxTypeImageEffectInstance";
inline constexpr const char* type_parameter = "OfxTypeParameter";
inline constexpr const char* type_parameter_instance = "OfxTypeParameterInstance";
inline constexpr const char* type_clip = "OfxTypeClip";
inline constexpr const char* type_image = "OfxTypeImage";
inline constexpr const char* change_user_edited = "OfxChangeUserEdited";
inline constexpr const char* change_plugin_edited = "OfxChangePluginEdited";
inline constexpr const char* change_time = "OfxChangeTime";

// Suite names, each fetched at version 1.
inline constexpr const char* property_suite_name = "OfxPropertySuite";
inline constexpr const char* parameter_suite_name = "OfxParameterSuite";
inline constexpr const char* image_effect_suite_name = "OfxImageEffectSuite";
inline constexpr const char* memory_suite_name = "OfxMemorySuite";
inline constexpr const char* multi_thread_suite_name = "OfxMultiThreadSuite";
inline constexpr const char* message_suite_name = "OfxMessageSuite";
inline constexpr const char* interact_suite_name = "OfxInteractSuite";

} // namespace ofx
