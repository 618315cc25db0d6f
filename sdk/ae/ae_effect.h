// The effect side of the After Effects plug-in interface that Velora.aex and
// the stand-in host ae-host speak: the basic types, the command numbers,
// flags and error codes, the parameter, world and pixel records, the
// interaction and utility callbacks, and the in-data and out-data records.
// Names, numbers, field orders and types are the interface's own: real hosts
// hand these records to the plug-in, so their layout must match to the byte
// (checked by the static assertions at the end, for Windows x86-64).
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/sp/sp_basic.h"

extern "C" {

// ---------------------------------------------------------------------------
// Basic types

using A_long = std::int32_t;
using A_u_long = std::uint32_t;
using A_short = std::int16_t;
using A_u_short = std::uint16_t;
using A_char = char;
using A_u_char = std::uint8_t;
using A_Boolean = std::uint8_t;
using A_FpLong = double;
using A_FpShort = float;
using A_longlong = std::int64_t;
using A_u_longlong = std::uint64_t;
using A_HandleSize = A_u_longlong;
using A_intptr_t = std::intptr_t;
using A_Handle = void*;
using A_Err = A_long;

using PF_Err = A_long;
using PF_Cmd = A_long;
using PF_Fixed = A_long;
using PF_Boolean = A_char;
using PF_Handle = void**;
using PF_ParamValue = A_long;
using PF_ParamIndex = A_long;
using PF_ParamType = A_long;
using PF_ParamFlags = A_long;
using PF_ParamUIFlags = A_long;
using PF_ChangeFlags = A_long;
using PF_OutFlags = A_long;
using PF_OutFlags2 = A_long;
using PF_InFlags = A_long;
using PF_WorldFlags = A_long;
using PF_NewWorldFlags = A_long;
using PF_Quality = A_long;
using PF_Field = A_long;
using PF_PlatDataID = A_long;
using PF_FpLong = A_FpLong;
using PF_FpShort = A_FpShort;
using PF_ValueDisplayFlags = A_short;
using PF_FSliderFlags = A_u_long;

struct PF_ProgressInfo;
using PF_ProgPtr = PF_ProgressInfo*;

struct PF_SpecVersion {
    A_short major;
    A_short minor;
};

struct PF_Point {
    A_long h;
    A_long v;
};

struct PF_LRect {
    A_long left, top, right, bottom;
};
using PF_Rect = PF_LRect;
using PF_UnionableRect = PF_Rect;

struct PF_RationalScale {
    A_long num;
    A_u_long den;
};

// ---------------------------------------------------------------------------
// Pixels: alpha first, 8 bits 0..255 and 16 bits 0..32768.

struct PF_Pixel {
    A_u_char alpha, red, green, blue;
};
using PF_Pixel8 = PF_Pixel;
using PF_UnionablePixel = PF_Pixel;

struct PF_Pixel16 {
    A_u_short alpha, red, green, blue;
};

struct PF_PixelFloat {
    PF_FpShort alpha, red, green, blue;
};
using PF_Pixel32 = PF_PixelFloat;

using PF_PixelPtr = PF_Pixel*;

inline constexpr A_long PF_MAX_CHAN8 = 255;
inline constexpr A_long PF_MAX_CHAN16 = 32768;

// ---------------------------------------------------------------------------
// Numbers

inline constexpr A_long PF_MAX_EFFECT_NAME_LEN = 31;
inline constexpr A_long PF_MAX_EFFECT_PARAM_NAME_LEN = 31;
inline constexpr A_long PF_MAX_PARAM_DESCRIPTION_LEN = 31;
inline constexpr A_long PF_MAX_PARAM_VALUE_LEN = 31;
inline constexpr A_long PF_MAX_EFFECT_MSG_LEN = 255;

enum : A_long { PF_Stage_DEVELOP, PF_Stage_ALPHA, PF_Stage_BETA, PF_Stage_RELEASE };

// The plug-in's own version in the interface's layout.
constexpr A_u_long PF_VERSION(A_u_long vers, A_u_long subvers, A_u_long bugvers, A_u_long stage, A_u_long build)
{
    return (((vers >> 3) & 0xF) << 26) | ((vers & 0x7) << 19) | ((subvers & 0xF) << 15) | ((bugvers & 0xF) << 11)
         | ((stage & 0x3) << 9) | (build & 0x1FF);
}

enum : PF_Cmd {
    PF_Cmd_ABOUT = 0,
    PF_Cmd_GLOBAL_SETUP,
    PF_Cmd_UNUSED_0,
    PF_Cmd_GLOBAL_SETDOWN,
    PF_Cmd_PARAMS_SETUP,
    PF_Cmd_SEQUENCE_SETUP,
    PF_Cmd_SEQUENCE_RESETUP,
    PF_Cmd_SEQUENCE_FLATTEN,
    PF_Cmd_SEQUENCE_SETDOWN,
    PF_Cmd_DO_DIALOG,
    PF_Cmd_FRAME_SETUP,
    PF_Cmd_RENDER,
    PF_Cmd_FRAME_SETDOWN,
    PF_Cmd_USER_CHANGED_PARAM,
    PF_Cmd_UPDATE_PARAMS_UI,
    PF_Cmd_EVENT,
    PF_Cmd_GET_EXTERNAL_DEPENDENCIES,
    PF_Cmd_COMPLETELY_GENERAL,
    PF_Cmd_QUERY_DYNAMIC_FLAGS,
    PF_Cmd_AUDIO_RENDER,
    PF_Cmd_AUDIO_SETUP,
    PF_Cmd_AUDIO_SETDOWN,
    PF_Cmd_ARBITRARY_CALLBACK,
    PF_Cmd_SMART_PRE_RENDER,
    PF_Cmd_SMART_RENDER,
};

enum : PF_Err {
    PF_Err_NONE = 0,
    PF_Err_OUT_OF_MEMORY = 4,
    PF_Err_INTERNAL_STRUCT_DAMAGED = 512,
    PF_Err_INVALID_INDEX,
    PF_Err_UNRECOGNIZED_PARAM_TYPE,
    PF_Err_INVALID_CALLBACK,
    PF_Err_BAD_CALLBACK_PARAM,
    PF_Interrupt_CANCEL,
    PF_Err_CANNOT_PARSE_KEYFRAME_TEXT,
};

enum : PF_ParamType {
    PF_Param_RESERVED = -1,
    PF_Param_LAYER = 0,
    PF_Param_SLIDER,
    PF_Param_FIX_SLIDER,
    PF_Param_ANGLE,
    PF_Param_CHECKBOX,
    PF_Param_COLOR,
    PF_Param_POINT,
    PF_Param_POPUP,
    PF_Param_CUSTOM,
    PF_Param_NO_DATA,
    PF_Param_FLOAT_SLIDER,
    PF_Param_ARBITRARY_DATA,
    PF_Param_PATH,
    PF_Param_GROUP_START,
    PF_Param_GROUP_END,
    PF_Param_BUTTON,
    PF_Param_RESERVED2,
    PF_Param_RESERVED3,
    PF_Param_POINT_3D,
};

enum : PF_ParamFlags {
    PF_ParamFlag_RESERVED1 = 1 << 0,
    PF_ParamFlag_CANNOT_TIME_VARY = 1 << 1,
    PF_ParamFlag_CANNOT_INTERP = 1 << 2,
    PF_ParamFlag_COLLAPSE_TWIRLY = 1 << 5,
    PF_ParamFlag_SUPERVISE = 1 << 6,
    PF_ParamFlag_START_COLLAPSED = PF_ParamFlag_COLLAPSE_TWIRLY,
    PF_ParamFlag_USE_VALUE_FOR_OLD_PROJECTS = 1 << 7,
    PF_ParamFlag_EXCLUDE_FROM_HAVE_INPUTS_CHANGED = 1 << 8,
    PF_ParamFlag_SKIP_REVEAL_WHEN_UNHIDDEN = 1 << 9,
};

enum : PF_ParamUIFlags {
    PF_PUI_NONE = 0,
    PF_PUI_TOPIC = 1 << 0,
    PF_PUI_CONTROL = 1 << 1,
    PF_PUI_STD_CONTROL_ONLY = 1 << 2,
    PF_PUI_NO_ECW_UI = 1 << 3,
    PF_PUI_ECW_SEPARATOR = 1 << 4,
    PF_PUI_DISABLED = 1 << 5,
    PF_PUI_DONT_ERASE_TOPIC = 1 << 6,
    PF_PUI_DONT_ERASE_CONTROL = 1 << 7,
    PF_PUI_RADIO_BUTTON = 1 << 8,
    PF_PUI_INVISIBLE = 1 << 9,
};

enum : PF_ChangeFlags {
    PF_ChangeFlag_NONE = 0,
    PF_ChangeFlag_CHANGED_VALUE = 1 << 0,
    PF_ChangeFlag_RESERVED = 1 << 1,
    PF_ChangeFlag_SET_TO_VARY = 1 << 2,
    PF_ChangeFlag_SET_TO_CONSTANT = 1 << 3,
};

enum : PF_OutFlags {
    PF_OutFlag_NONE = 0,
    PF_OutFlag_KEEP_RESOURCE_OPEN = 1 << 0,
    PF_OutFlag_WIDE_TIME_INPUT = 1 << 1,
    PF_OutFlag_NON_PARAM_VARY = 1 << 2,
    PF_OutFlag_RESERVED6 = 1 << 3,
    PF_OutFlag_SEQUENCE_DATA_NEEDS_FLATTENING = 1 << 4,
    PF_OutFlag_I_DO_DIALOG = 1 << 5,
    PF_OutFlag_USE_OUTPUT_EXTENT = 1 << 6,
    PF_OutFlag_SEND_DO_DIALOG = 1 << 7,
    PF_OutFlag_DISPLAY_ERROR_MESSAGE = 1 << 8,
    PF_OutFlag_I_EXPAND_BUFFER = 1 << 9,
    PF_OutFlag_PIX_INDEPENDENT = 1 << 10,
    PF_OutFlag_I_WRITE_INPUT_BUFFER = 1 << 11,
    PF_OutFlag_I_SHRINK_BUFFER = 1 << 12,
    PF_OutFlag_WORKS_IN_PLACE = 1 << 13,
    PF_OutFlag_RESERVED8 = 1 << 14,
    PF_OutFlag_CUSTOM_UI = 1 << 15,
    PF_OutFlag_RESERVED7 = 1 << 16,
    PF_OutFlag_REFRESH_UI = 1 << 17,
    PF_OutFlag_NOP_RENDER = 1 << 18,
    PF_OutFlag_I_USE_SHUTTER_ANGLE = 1 << 19,
    PF_OutFlag_I_USE_AUDIO = 1 << 20,
    PF_OutFlag_I_AM_OBSOLETE = 1 << 21,
    PF_OutFlag_FORCE_RERENDER = 1 << 22,
    PF_OutFlag_PiPL_OVERRIDES_OUTDATA_OUTFLAGS = 1 << 23,
    PF_OutFlag_I_HAVE_EXTERNAL_DEPENDENCIES = 1 << 24,
    PF_OutFlag_DEEP_COLOR_AWARE = 1 << 25,
    PF_OutFlag_SEND_UPDATE_PARAMS_UI = 1 << 26,
    PF_OutFlag_AUDIO_FLOAT_ONLY = 1 << 27,
    PF_OutFlag_AUDIO_IIR = 1 << 28,
    PF_OutFlag_I_SYNTHESIZE_AUDIO = 1 << 29,
    PF_OutFlag_AUDIO_EFFECT_TOO = 1 << 30,
};

enum : PF_OutFlags2 {
    PF_OutFlag2_NONE = 0,
    PF_OutFlag2_SUPPORTS_QUERY_DYNAMIC_FLAGS = 1 << 0,
    PF_OutFlag2_I_USE_3D_CAMERA = 1 << 1,
    PF_OutFlag2_I_USE_3D_LIGHTS = 1 << 2,
    PF_OutFlag2_PARAM_GROUP_START_COLLAPSED_FLAG = 1 << 3,
    PF_OutFlag2_I_AM_THREADSAFE = 1 << 4,
    PF_OutFlag2_CAN_COMBINE_WITH_DESTINATION = 1 << 5,
    PF_OutFlag2_DOESNT_NEED_EMPTY_PIXELS = 1 << 6,
    PF_OutFlag2_REVEALS_ZERO_ALPHA = 1 << 7,
    PF_OutFlag2_PRESERVES_FULLY_OPAQUE_PIXELS = 1 << 8,
    PF_OutFlag2_SUPPORTS_SMART_RENDER = 1 << 10,
    PF_OutFlag2_FLOAT_COLOR_AWARE = 1 << 12,
    PF_OutFlag2_I_USE_COLORSPACE_ENUMERATION = 1 << 13,
    PF_OutFlag2_I_AM_DEPRECATED = 1 << 14,
    PF_OutFlag2_PPRO_DO_NOT_CLONE_SEQUENCE_DATA_FOR_RENDER = 1 << 15,
    PF_OutFlag2_AUTOMATIC_WIDE_TIME_INPUT = 1 << 17,
    PF_OutFlag2_I_USE_TIMECODE = 1 << 18,
    PF_OutFlag2_DEPENDS_ON_UNREFERENCED_MASKS = 1 << 19,
    PF_OutFlag2_OUTPUT_IS_WATERMARKED = 1 << 20,
    PF_OutFlag2_I_MIX_GUID_DEPENDENCIES = 1 << 21,
    PF_OutFlag2_SUPPORTS_GET_FLATTENED_SEQUENCE_DATA = 1 << 23,
    PF_OutFlag2_SUPPORTS_THREADED_RENDERING = 1 << 27,
    PF_OutFlag2_MUTABLE_RENDER_SEQUENCE_DATA_SLOWER = 1 << 28,
};

enum : PF_WorldFlags {
    PF_WorldFlag_DEEP = 1 << 0,
    PF_WorldFlag_WRITEABLE = 1 << 1,
};

enum : PF_NewWorldFlags {
    PF_NewWorldFlag_NONE = 0,
    PF_NewWorldFlag_CLEAR_PIXELS = 1 << 0,
    PF_NewWorldFlag_DEEP_PIXELS = 1 << 1,
};

enum : PF_PlatDataID {
    PF_PlatData_MAIN_WND = 0,
    PF_PlatData_EXE_FILE_PATH_DEPRECATED,
    PF_PlatData_RES_FILE_PATH_DEPRECATED,
    PF_PlatData_RES_REFNUM,
    PF_PlatData_RES_DLLINSTANCE,
    PF_PlatData_SP_PLUG_REF,
    PF_PlatData_BUNDLE_REF,
    PF_PlatData_EXE_FILE_PATH_W,
    PF_PlatData_RES_FILE_PATH_W,
};

using PF_CustomEventFlags = A_long;
using PF_UIAlignment = A_long;

enum : PF_CustomEventFlags {
    PF_CustomEFlag_NONE = 0,
    PF_CustomEFlag_COMP = 1 << 0,
    PF_CustomEFlag_LAYER = 1 << 1,
    PF_CustomEFlag_EFFECT = 1 << 2,
    PF_CustomEFlag_PREVIEW = 1 << 3,
};

// ---------------------------------------------------------------------------
// Parameter records. The names of checkboxes and popups are pointers while
// the plug-in adds the parameter.

struct PF_LayerDef {
    void* reserved0;
    void* reserved1;
    PF_WorldFlags world_flags;
    PF_PixelPtr data;
    A_long rowbytes;
    A_long width;
    A_long height;
    PF_UnionableRect extent_hint;
    void* platform_ref;
    A_long reserved_long1;
    void* reserved_long4;
    PF_RationalScale pix_aspect_ratio;
    void* reserved_long2;
    A_long origin_x;
    A_long origin_y;
    A_long reserved_long3;
    A_long dephault;
};
using PF_EffectWorld = PF_LayerDef;

struct PF_SliderDef {
    PF_ParamValue value;
    A_char value_str[PF_MAX_PARAM_VALUE_LEN + 1];
    A_char value_desc[PF_MAX_PARAM_DESCRIPTION_LEN + 1];
    PF_ParamValue valid_min, valid_max;
    PF_ParamValue slider_min, slider_max;
    PF_ParamValue dephault;
};

struct PF_FixedSliderDef {
    PF_Fixed value;
    A_char value_str[PF_MAX_PARAM_VALUE_LEN + 1];
    A_char value_desc[PF_MAX_PARAM_DESCRIPTION_LEN + 1];
    PF_Fixed valid_min, valid_max;
    PF_Fixed slider_min, slider_max;
    PF_Fixed dephault;
    A_short precision;
    PF_ValueDisplayFlags display_flags;
};

struct PF_FloatSliderDef {
    PF_FpLong value;
    PF_FpLong phase;
    A_char value_desc[PF_MAX_PARAM_DESCRIPTION_LEN + 1];
    PF_FpShort valid_min, valid_max;
    PF_FpShort slider_min, slider_max;
    PF_FpShort dephault;
    A_short precision;
    PF_ValueDisplayFlags display_flags;
    PF_FSliderFlags fs_flags;
    PF_FpShort curve_tolerance;
    PF_Boolean useExponent;
    PF_FpShort exponent;
};

struct PF_AngleDef {
    PF_Fixed value;
    PF_Fixed dephault;
    PF_Fixed valid_min, valid_max;
};

struct PF_CheckBoxDef {
    PF_ParamValue value;
    PF_Boolean dephault;
    A_char reserved;
    A_short reserved1;
    union {
        const A_char* nameptr;
    } u;
};

struct PF_ColorDef {
    PF_UnionablePixel value;
    PF_UnionablePixel dephault;
};

struct PF_PointDef {
    PF_Fixed x_value;
    PF_Fixed y_value;
    A_char reserved[3];
    PF_Boolean restrict_bounds;
    PF_Fixed x_dephault;
    PF_Fixed y_dephault;
};

struct PF_PopupDef {
    PF_ParamValue value;
    A_short num_choices;
    A_short dephault;
    union {
        const A_char* namesptr;   // the choices, separated by '|'
    } u;
};

struct PF_ArbitraryDef {
    A_short id;
    A_short pad;
    PF_Handle dephault;
    PF_Handle value;
    void* refconPV;
};

struct PF_PathDef {
    A_u_long path_id;
    A_long reserved0;
    A_long dephault;
};

struct PF_ButtonDef {
    PF_ParamValue value;
    union {
        const A_char* namesptr;
    } u;
};

struct PF_Point3DDef {
    PF_FpLong x_value, y_value, z_value;
    PF_FpLong x_dephault, y_dephault, z_dephault;
    char reserved[16];
};

union PF_ParamDefUnion {
    PF_LayerDef ld;
    PF_SliderDef sd;
    PF_FixedSliderDef fd;
    PF_AngleDef ad;
    PF_CheckBoxDef bd;
    PF_ColorDef cd;
    PF_PointDef td;
    PF_PopupDef pd;
    PF_FloatSliderDef fs_d;
    PF_ArbitraryDef arb_d;
    PF_PathDef path_d;
    PF_ButtonDef button_d;
    PF_Point3DDef point3d_d;
};

struct PF_ParamDef {
    union {
        A_long id;
        PF_ChangeFlags change_flags;
    } uu;
    PF_ParamUIFlags ui_flags;
    A_short ui_width;
    A_short ui_height;
    PF_ParamType param_type;
    A_char name[PF_MAX_EFFECT_PARAM_NAME_LEN + 1];
    PF_ParamFlags flags;
    A_long unused;
    PF_ParamDefUnion u;
};
using PF_ParamDefPtr = PF_ParamDef*;
using PF_ParamList = PF_ParamDef**;

struct PF_UserChangedParamExtra {
    PF_ParamIndex param_index;
};

// What a custom UI wants: the kinds of windows it draws in (events) and, per
// window, the size and alignment of its area. The first field is the host's.
struct PF_CustomUIInfo {
    A_long reserved;
    PF_CustomEventFlags events;
    A_long comp_ui_width;
    A_long comp_ui_height;
    PF_UIAlignment comp_ui_alignment;
    A_long layer_ui_width;
    A_long layer_ui_height;
    PF_UIAlignment layer_ui_alignment;
    A_long preview_ui_width;
    A_long preview_ui_height;
    PF_UIAlignment preview_ui_alignment;
};

// ---------------------------------------------------------------------------
// Sound (only for the records' layout)

struct PF_SoundFormatInfo {
    PF_FpLong rateF;
    A_short num_channels;
    A_short format;
    A_short sample_size;
};

struct PF_SoundWorld {
    PF_SoundFormatInfo fi;
    A_long num_samples;
    void* dataP;
};

// ---------------------------------------------------------------------------
// Callbacks

struct PF_InData;

using PF_IteratePixel8Func = PF_Err (*)(void* refcon, A_long x, A_long y, PF_Pixel* in, PF_Pixel* out);
using PF_IteratePixel16Func = PF_Err (*)(void* refcon, A_long x, A_long y, PF_Pixel16* in, PF_Pixel16* out);
// iterate_generic's function: iteration i of `iterations`, on the host's
// thread `thread_index` (abort and progress only from thread index 0).
using PF_IterateGenericFunc = PF_Err (*)(void* refcon, A_long thread_index, A_long i, A_long iterations);
// iterate_generic's count for one call on each of the host's processors.
inline constexpr A_long PF_Iterations_ONCE_PER_PROCESSOR = -1;

struct PF_InteractCallbacks {
    PF_Err (*checkout_param)(PF_ProgPtr effect_ref, PF_ParamIndex index, A_long what_time, A_long time_step,
                             A_u_long time_scale, PF_ParamDef* param);
    PF_Err (*checkin_param)(PF_ProgPtr effect_ref, PF_ParamDef* param);
    PF_Err (*add_param)(PF_ProgPtr effect_ref, PF_ParamIndex index, PF_ParamDefPtr def);
    PF_Err (*abort)(PF_ProgPtr effect_ref);
    PF_Err (*progress)(PF_ProgPtr effect_ref, A_long current, A_long total);
    PF_Err (*register_ui)(PF_ProgPtr effect_ref, PF_CustomUIInfo* cust_info);
    void* checkout_layer_audio;
    void* checkin_layer_audio;
    void* get_audio_data;
    void* reserved_str[3];
    void* reserved[10];
};

// The ANSI functions, in the order both records that hold them (the utility
// callbacks' block and the ANSI suite) list them.
#define VELORA_AE_ANSI_FUNCTIONS \
    A_FpLong (*atan)(A_FpLong); \
    A_FpLong (*atan2)(A_FpLong y, A_FpLong x); \
    A_FpLong (*ceil)(A_FpLong); \
    A_FpLong (*cos)(A_FpLong); \
    A_FpLong (*exp)(A_FpLong); \
    A_FpLong (*fabs)(A_FpLong); \
    A_FpLong (*floor)(A_FpLong); \
    A_FpLong (*fmod)(A_FpLong x, A_FpLong y); \
    A_FpLong (*hypot)(A_FpLong x, A_FpLong y); \
    A_FpLong (*log)(A_FpLong); \
    A_FpLong (*log10)(A_FpLong); \
    A_FpLong (*pow)(A_FpLong x, A_FpLong y); \
    A_FpLong (*sin)(A_FpLong); \
    A_FpLong (*sqrt)(A_FpLong); \
    A_FpLong (*tan)(A_FpLong); \
    int (*sprintf)(A_char*, const A_char*, ...); \
    A_char* (*strcpy)(A_char*, const A_char*); \
    A_FpLong (*asin)(A_FpLong); \
    A_FpLong (*acos)(A_FpLong);

struct PF_ANSICallbacks {
    VELORA_AE_ANSI_FUNCTIONS
    A_long ansi_procs[1];
};

// Eight colour-space conversions; the effect uses none of them.
struct PF_ColorCallbacks {
    void* conversions[8];
};

struct PF_UtilCallbacks {
    void* begin_sampling;
    void* subpixel_sample;
    void* area_sample;
    void* get_batch_func_is_deprecated;
    void* end_sampling;
    void* composite_rect;
    void* blend;
    void* convolve;
    void* copy;
    void* fill;
    void* gaussian_kernel;
    PF_Err (*iterate)(PF_InData* in_data, A_long progress_base, A_long progress_final, PF_EffectWorld* src,
                      const PF_Rect* area, void* refcon, PF_IteratePixel8Func pix_fn, PF_EffectWorld* dst);
    void* premultiply;
    void* premultiply_color;
    PF_Err (*new_world)(PF_ProgPtr effect_ref, A_long width, A_long height, PF_NewWorldFlags flags,
                        PF_EffectWorld* world);
    PF_Err (*dispose_world)(PF_ProgPtr effect_ref, PF_EffectWorld* world);
    void* iterate_origin;
    void* iterate_lut;
    void* transfer_rect;
    void* transform_world;
    PF_Handle (*host_new_handle)(A_HandleSize size);
    void* (*host_lock_handle)(PF_Handle handle);
    void (*host_unlock_handle)(PF_Handle handle);
    void (*host_dispose_handle)(PF_Handle handle);
    void* get_callback_addr;
    void* app;
    PF_ANSICallbacks ansi;
    PF_ColorCallbacks colorCB;
    PF_Err (*get_platform_data)(PF_ProgPtr effect_ref, PF_PlatDataID which, void* data);
    A_HandleSize (*host_get_handle_size)(PF_Handle handle);
    void* iterate_origin_non_clip_src;
    PF_Err (*iterate_generic)(A_long iterations, void* refcon, PF_IterateGenericFunc fn);
    PF_Err (*host_resize_handle)(A_HandleSize new_size, PF_Handle* handle);
    void* subpixel_sample16;
    void* area_sample16;
    void* fill16;
    void* premultiply_color16;
    PF_Err (*iterate16)(PF_InData* in_data, A_long progress_base, A_long progress_final, PF_EffectWorld* src,
                        const PF_Rect* area, void* refcon, PF_IteratePixel16Func pix_fn, PF_EffectWorld* dst);
    void* iterate_origin16;
    void* iterate_origin_non_clip_src16;
    void* get_pixel_data8;
    void* get_pixel_data16;
    A_long reserved[1];
};

// ---------------------------------------------------------------------------
// The command records

struct PF_OutData {
    A_u_long my_version;
    A_char name[PF_MAX_EFFECT_NAME_LEN + 1];
    PF_Handle global_data;
    A_long num_params;
    PF_Handle sequence_data;
    A_long flat_sdata_size;
    PF_Handle frame_data;
    A_long width;
    A_long height;
    PF_Point origin;
    PF_OutFlags out_flags;
    A_char return_msg[PF_MAX_EFFECT_MSG_LEN + 1];
    A_long start_sampL;
    A_long dur_sampL;
    PF_SoundWorld dest_snd;
    PF_OutFlags2 out_flags2;
};

struct PF_InData {
    PF_InteractCallbacks inter;
    PF_UtilCallbacks* utils;
    PF_ProgPtr effect_ref;
    PF_Quality quality;
    PF_SpecVersion version;
    A_long serial_num;
    A_long appl_id;
    A_long num_params;
    A_long reserved;
    A_long what_cpu;
    A_long what_fpu;
    A_long current_time;
    A_long time_step;
    A_long total_time;
    A_long local_time_step;
    A_u_long time_scale;
    PF_Field field;
    PF_Fixed shutter_angle;
    A_long width;
    A_long height;
    PF_Rect extent_hint;
    A_long output_origin_x;
    A_long output_origin_y;
    PF_RationalScale downsample_x;
    PF_RationalScale downsample_y;
    PF_RationalScale pixel_aspect_ratio;
    PF_InFlags in_flags;
    PF_Handle global_data;
    PF_Handle sequence_data;
    PF_Handle frame_data;
    A_long start_sampL;
    A_long dur_sampL;
    A_long total_sampL;
    PF_SoundWorld src_snd;
    SPBasicSuite* pica_basicP;
    A_long pre_effect_source_origin_x;
    A_long pre_effect_source_origin_y;
    PF_Fixed shutter_phase;
};

using PF_FilterProc = PF_Err (*)(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamList params,
                                 PF_LayerDef* output, void* extra);

} // extern "C"

// Four-character codes as the interface writes them ('FXTC' is 0x46585443).
constexpr A_long ae_four_cc(const char (&c)[5])
{
    return static_cast<A_long>((static_cast<A_u_long>(static_cast<A_u_char>(c[0])) << 24)
                               | (static_cast<A_u_long>(static_cast<A_u_char>(c[1])) << 16)
                               | (static_cast<A_u_long>(static_cast<A_u_char>(c[2])) << 8)
                               | static_cast<A_u_long>(static_cast<A_u_char>(c[3])));
}

// The numbers of the interface, as the hosts know them.
static_assert(PF_VERSION(13, 28, 2, PF_Stage_RELEASE, 7) == ((1u << 26) | (5u << 19) | (12u << 15) | (2u << 11) | (3u << 9) | 7u));
static_assert(PF_MAX_CHAN8 == 255 && PF_MAX_CHAN16 == 32768);
static_assert(PF_MAX_EFFECT_NAME_LEN == 31 && PF_MAX_EFFECT_PARAM_NAME_LEN == 31 && PF_MAX_EFFECT_MSG_LEN == 255);
static_assert(PF_Stage_DEVELOP == 0 && PF_Stage_RELEASE == 3);
static_assert(PF_Cmd_ABOUT == 0 && PF_Cmd_GLOBAL_SETUP == 1 && PF_Cmd_GLOBAL_SETDOWN == 3 && PF_Cmd_PARAMS_SETUP == 4
              && PF_Cmd_SEQUENCE_SETUP == 5 && PF_Cmd_SEQUENCE_RESETUP == 6 && PF_Cmd_SEQUENCE_FLATTEN == 7
              && PF_Cmd_SEQUENCE_SETDOWN == 8 && PF_Cmd_DO_DIALOG == 9 && PF_Cmd_FRAME_SETUP == 10
              && PF_Cmd_RENDER == 11 && PF_Cmd_FRAME_SETDOWN == 12 && PF_Cmd_USER_CHANGED_PARAM == 13
              && PF_Cmd_UPDATE_PARAMS_UI == 14 && PF_Cmd_EVENT == 15 && PF_Cmd_GET_EXTERNAL_DEPENDENCIES == 16
              && PF_Cmd_COMPLETELY_GENERAL == 17 && PF_Cmd_QUERY_DYNAMIC_FLAGS == 18 && PF_Cmd_AUDIO_RENDER == 19
              && PF_Cmd_AUDIO_SETUP == 20 && PF_Cmd_AUDIO_SETDOWN == 21 && PF_Cmd_ARBITRARY_CALLBACK == 22
              && PF_Cmd_SMART_PRE_RENDER == 23 && PF_Cmd_SMART_RENDER == 24);
static_assert(PF_Err_NONE == 0 && PF_Err_OUT_OF_MEMORY == 4 && PF_Err_INTERNAL_STRUCT_DAMAGED == 512
              && PF_Err_INVALID_INDEX == 513 && PF_Err_UNRECOGNIZED_PARAM_TYPE == 514 && PF_Err_INVALID_CALLBACK == 515
              && PF_Err_BAD_CALLBACK_PARAM == 516 && PF_Interrupt_CANCEL == 517
              && PF_Err_CANNOT_PARSE_KEYFRAME_TEXT == 518);
static_assert(PF_Param_RESERVED == -1 && PF_Param_LAYER == 0 && PF_Param_SLIDER == 1 && PF_Param_FIX_SLIDER == 2
              && PF_Param_ANGLE == 3 && PF_Param_CHECKBOX == 4 && PF_Param_COLOR == 5 && PF_Param_POINT == 6
              && PF_Param_POPUP == 7 && PF_Param_CUSTOM == 8 && PF_Param_NO_DATA == 9 && PF_Param_FLOAT_SLIDER == 10
              && PF_Param_ARBITRARY_DATA == 11 && PF_Param_PATH == 12 && PF_Param_GROUP_START == 13
              && PF_Param_GROUP_END == 14 && PF_Param_BUTTON == 15 && PF_Param_POINT_3D == 18);
static_assert(PF_ParamFlag_CANNOT_TIME_VARY == 0x2 && PF_ParamFlag_CANNOT_INTERP == 0x4
              && PF_ParamFlag_COLLAPSE_TWIRLY == 0x20 && PF_ParamFlag_SUPERVISE == 0x40
              && PF_ParamFlag_START_COLLAPSED == 0x20 && PF_ParamFlag_USE_VALUE_FOR_OLD_PROJECTS == 0x80
              && PF_ParamFlag_EXCLUDE_FROM_HAVE_INPUTS_CHANGED == 0x100
              && PF_ParamFlag_SKIP_REVEAL_WHEN_UNHIDDEN == 0x200);
static_assert(PF_PUI_TOPIC == 0x1 && PF_PUI_CONTROL == 0x2 && PF_PUI_STD_CONTROL_ONLY == 0x4 && PF_PUI_NO_ECW_UI == 0x8
              && PF_PUI_ECW_SEPARATOR == 0x10 && PF_PUI_DISABLED == 0x20 && PF_PUI_DONT_ERASE_TOPIC == 0x40
              && PF_PUI_DONT_ERASE_CONTROL == 0x80 && PF_PUI_RADIO_BUTTON == 0x100 && PF_PUI_INVISIBLE == 0x200);
static_assert(PF_ChangeFlag_CHANGED_VALUE == 1 && PF_ChangeFlag_RESERVED == 2 && PF_ChangeFlag_SET_TO_VARY == 4
              && PF_ChangeFlag_SET_TO_CONSTANT == 8);
static_assert(PF_OutFlag_KEEP_RESOURCE_OPEN == 0x1 && PF_OutFlag_WIDE_TIME_INPUT == 0x2
              && PF_OutFlag_NON_PARAM_VARY == 0x4 && PF_OutFlag_RESERVED6 == 0x8
              && PF_OutFlag_SEQUENCE_DATA_NEEDS_FLATTENING == 0x10 && PF_OutFlag_I_DO_DIALOG == 0x20
              && PF_OutFlag_USE_OUTPUT_EXTENT == 0x40 && PF_OutFlag_SEND_DO_DIALOG == 0x80
              && PF_OutFlag_DISPLAY_ERROR_MESSAGE == 0x100 && PF_OutFlag_I_EXPAND_BUFFER == 0x200
              && PF_OutFlag_PIX_INDEPENDENT == 0x400 && PF_OutFlag_I_WRITE_INPUT_BUFFER == 0x800
              && PF_OutFlag_I_SHRINK_BUFFER == 0x1000 && PF_OutFlag_WORKS_IN_PLACE == 0x2000
              && PF_OutFlag_RESERVED8 == 0x4000 && PF_OutFlag_CUSTOM_UI == 0x8000 && PF_OutFlag_RESERVED7 == 0x10000
              && PF_OutFlag_REFRESH_UI == 0x20000 && PF_OutFlag_NOP_RENDER == 0x40000
              && PF_OutFlag_I_USE_SHUTTER_ANGLE == 0x80000 && PF_OutFlag_I_USE_AUDIO == 0x100000
              && PF_OutFlag_I_AM_OBSOLETE == 0x200000 && PF_OutFlag_FORCE_RERENDER == 0x400000
              && PF_OutFlag_PiPL_OVERRIDES_OUTDATA_OUTFLAGS == 0x800000
              && PF_OutFlag_I_HAVE_EXTERNAL_DEPENDENCIES == 0x1000000 && PF_OutFlag_DEEP_COLOR_AWARE == 0x2000000
              && PF_OutFlag_SEND_UPDATE_PARAMS_UI == 0x4000000 && PF_OutFlag_AUDIO_FLOAT_ONLY == 0x8000000
              && PF_OutFlag_AUDIO_IIR == 0x10000000 && PF_OutFlag_I_SYNTHESIZE_AUDIO == 0x20000000
              && PF_OutFlag_AUDIO_EFFECT_TOO == 0x40000000);
static_assert(PF_OutFlag2_SUPPORTS_QUERY_DYNAMIC_FLAGS == 0x1 && PF_OutFlag2_I_USE_3D_CAMERA == 0x2
              && PF_OutFlag2_I_USE_3D_LIGHTS == 0x4 && PF_OutFlag2_PARAM_GROUP_START_COLLAPSED_FLAG == 0x8
              && PF_OutFlag2_I_AM_THREADSAFE == 0x10 && PF_OutFlag2_CAN_COMBINE_WITH_DESTINATION == 0x20
              && PF_OutFlag2_DOESNT_NEED_EMPTY_PIXELS == 0x40 && PF_OutFlag2_REVEALS_ZERO_ALPHA == 0x80
              && PF_OutFlag2_PRESERVES_FULLY_OPAQUE_PIXELS == 0x100 && PF_OutFlag2_SUPPORTS_SMART_RENDER == 0x400
              && PF_OutFlag2_FLOAT_COLOR_AWARE == 0x1000 && PF_OutFlag2_I_USE_COLORSPACE_ENUMERATION == 0x2000
              && PF_OutFlag2_I_AM_DEPRECATED == 0x4000
              && PF_OutFlag2_PPRO_DO_NOT_CLONE_SEQUENCE_DATA_FOR_RENDER == 0x8000
              && PF_OutFlag2_AUTOMATIC_WIDE_TIME_INPUT == 0x20000 && PF_OutFlag2_I_USE_TIMECODE == 0x40000
              && PF_OutFlag2_DEPENDS_ON_UNREFERENCED_MASKS == 0x80000 && PF_OutFlag2_OUTPUT_IS_WATERMARKED == 0x100000
              && PF_OutFlag2_I_MIX_GUID_DEPENDENCIES == 0x200000
              && PF_OutFlag2_SUPPORTS_GET_FLATTENED_SEQUENCE_DATA == 0x800000
              && PF_OutFlag2_SUPPORTS_THREADED_RENDERING == 0x8000000
              && PF_OutFlag2_MUTABLE_RENDER_SEQUENCE_DATA_SLOWER == 0x10000000);
static_assert(PF_WorldFlag_DEEP == 1 && PF_WorldFlag_WRITEABLE == 2);
static_assert(PF_NewWorldFlag_CLEAR_PIXELS == 1 && PF_NewWorldFlag_DEEP_PIXELS == 2);
static_assert(PF_PlatData_MAIN_WND == 0 && PF_PlatData_EXE_FILE_PATH_DEPRECATED == 1
              && PF_PlatData_RES_FILE_PATH_DEPRECATED == 2 && PF_PlatData_RES_REFNUM == 3
              && PF_PlatData_RES_DLLINSTANCE == 4 && PF_PlatData_SP_PLUG_REF == 5 && PF_PlatData_BUNDLE_REF == 6
              && PF_PlatData_EXE_FILE_PATH_W == 7 && PF_PlatData_RES_FILE_PATH_W == 8);
static_assert(PF_CustomEFlag_COMP == 1 && PF_CustomEFlag_LAYER == 2 && PF_CustomEFlag_EFFECT == 4
              && PF_CustomEFlag_PREVIEW == 8);
static_assert(PF_Iterations_ONCE_PER_PROCESSOR == -1);

#if defined(_WIN64)
// The records as real hosts lay them out on Windows x86-64 (8-byte packing,
// which is natural alignment for every field here).

static_assert(sizeof(PF_Pixel8) == 4 && sizeof(PF_Pixel16) == 8 && sizeof(PF_PixelFloat) == 16);
static_assert(sizeof(PF_LRect) == 16 && sizeof(PF_Point) == 8 && sizeof(PF_RationalScale) == 8
              && sizeof(PF_SpecVersion) == 4);
static_assert(sizeof(PF_SoundFormatInfo) == 16 && sizeof(PF_SoundWorld) == 32);
VELORA_FIELD_AT(PF_SoundWorld, num_samples, 16);
VELORA_FIELD_AT(PF_SoundWorld, dataP, 24);

static_assert(sizeof(PF_LayerDef) == 120);
VELORA_FIELD_AT(PF_LayerDef, reserved0, 0);
VELORA_FIELD_AT(PF_LayerDef, reserved1, 8);
VELORA_FIELD_AT(PF_LayerDef, world_flags, 16);
VELORA_FIELD_AT(PF_LayerDef, data, 24);
VELORA_FIELD_AT(PF_LayerDef, rowbytes, 32);
VELORA_FIELD_AT(PF_LayerDef, width, 36);
VELORA_FIELD_AT(PF_LayerDef, height, 40);
VELORA_FIELD_AT(PF_LayerDef, extent_hint, 44);
VELORA_FIELD_AT(PF_LayerDef, platform_ref, 64);
VELORA_FIELD_AT(PF_LayerDef, reserved_long1, 72);
VELORA_FIELD_AT(PF_LayerDef, reserved_long4, 80);
VELORA_FIELD_AT(PF_LayerDef, pix_aspect_ratio, 88);
VELORA_FIELD_AT(PF_LayerDef, reserved_long2, 96);
VELORA_FIELD_AT(PF_LayerDef, origin_x, 104);
VELORA_FIELD_AT(PF_LayerDef, origin_y, 108);
VELORA_FIELD_AT(PF_LayerDef, reserved_long3, 112);
VELORA_FIELD_AT(PF_LayerDef, dephault, 116);

static_assert(sizeof(PF_SliderDef) == 88);
VELORA_FIELD_AT(PF_SliderDef, value_str, 4);
VELORA_FIELD_AT(PF_SliderDef, value_desc, 36);
VELORA_FIELD_AT(PF_SliderDef, valid_min, 68);
VELORA_FIELD_AT(PF_SliderDef, valid_max, 72);
VELORA_FIELD_AT(PF_SliderDef, slider_min, 76);
VELORA_FIELD_AT(PF_SliderDef, slider_max, 80);
VELORA_FIELD_AT(PF_SliderDef, dephault, 84);
static_assert(sizeof(PF_FixedSliderDef) == 92);
VELORA_FIELD_AT(PF_FixedSliderDef, dephault, 84);
VELORA_FIELD_AT(PF_FixedSliderDef, precision, 88);
VELORA_FIELD_AT(PF_FixedSliderDef, display_flags, 90);
static_assert(sizeof(PF_FloatSliderDef) == 88);
VELORA_FIELD_AT(PF_FloatSliderDef, phase, 8);
VELORA_FIELD_AT(PF_FloatSliderDef, value_desc, 16);
VELORA_FIELD_AT(PF_FloatSliderDef, valid_min, 48);
VELORA_FIELD_AT(PF_FloatSliderDef, valid_max, 52);
VELORA_FIELD_AT(PF_FloatSliderDef, slider_min, 56);
VELORA_FIELD_AT(PF_FloatSliderDef, slider_max, 60);
VELORA_FIELD_AT(PF_FloatSliderDef, dephault, 64);
VELORA_FIELD_AT(PF_FloatSliderDef, precision, 68);
VELORA_FIELD_AT(PF_FloatSliderDef, display_flags, 70);
VELORA_FIELD_AT(PF_FloatSliderDef, fs_flags, 72);
VELORA_FIELD_AT(PF_FloatSliderDef, curve_tolerance, 76);
VELORA_FIELD_AT(PF_FloatSliderDef, useExponent, 80);
VELORA_FIELD_AT(PF_FloatSliderDef, exponent, 84);
static_assert(sizeof(PF_AngleDef) == 16);
VELORA_FIELD_AT(PF_AngleDef, valid_max, 12);
static_assert(sizeof(PF_CheckBoxDef) == 16);
VELORA_FIELD_AT(PF_CheckBoxDef, dephault, 4);
VELORA_FIELD_AT(PF_CheckBoxDef, reserved, 5);
VELORA_FIELD_AT(PF_CheckBoxDef, reserved1, 6);
VELORA_FIELD_AT(PF_CheckBoxDef, u, 8);
static_assert(sizeof(PF_ColorDef) == 8);
VELORA_FIELD_AT(PF_ColorDef, dephault, 4);
static_assert(sizeof(PF_PointDef) == 20);
VELORA_FIELD_AT(PF_PointDef, reserved, 8);
VELORA_FIELD_AT(PF_PointDef, restrict_bounds, 11);
VELORA_FIELD_AT(PF_PointDef, x_dephault, 12);
VELORA_FIELD_AT(PF_PointDef, y_dephault, 16);
static_assert(sizeof(PF_PopupDef) == 16);
VELORA_FIELD_AT(PF_PopupDef, num_choices, 4);
VELORA_FIELD_AT(PF_PopupDef, dephault, 6);
VELORA_FIELD_AT(PF_PopupDef, u, 8);
static_assert(sizeof(PF_ArbitraryDef) == 32);
VELORA_FIELD_AT(PF_ArbitraryDef, pad, 2);
VELORA_FIELD_AT(PF_ArbitraryDef, dephault, 8);
VELORA_FIELD_AT(PF_ArbitraryDef, value, 16);
VELORA_FIELD_AT(PF_ArbitraryDef, refconPV, 24);
static_assert(sizeof(PF_PathDef) == 12);
VELORA_FIELD_AT(PF_PathDef, dephault, 8);
static_assert(sizeof(PF_ButtonDef) == 16);
VELORA_FIELD_AT(PF_ButtonDef, u, 8);
static_assert(sizeof(PF_Point3DDef) == 64);
VELORA_FIELD_AT(PF_Point3DDef, z_dephault, 40);
VELORA_FIELD_AT(PF_Point3DDef, reserved, 48);
static_assert(sizeof(PF_ParamDefUnion) == 120 && alignof(PF_ParamDefUnion) == 8);

static_assert(sizeof(PF_ParamDef) == 176);
VELORA_FIELD_AT(PF_ParamDef, ui_flags, 4);
VELORA_FIELD_AT(PF_ParamDef, ui_width, 8);
VELORA_FIELD_AT(PF_ParamDef, ui_height, 10);
VELORA_FIELD_AT(PF_ParamDef, param_type, 12);
VELORA_FIELD_AT(PF_ParamDef, name, 16);
VELORA_FIELD_AT(PF_ParamDef, flags, 48);
VELORA_FIELD_AT(PF_ParamDef, unused, 52);
VELORA_FIELD_AT(PF_ParamDef, u, 56);

static_assert(sizeof(PF_UserChangedParamExtra) == 4);
static_assert(sizeof(PF_CustomUIInfo) == 44);
VELORA_FIELD_AT(PF_CustomUIInfo, events, 4);
VELORA_FIELD_AT(PF_CustomUIInfo, comp_ui_width, 8);
VELORA_FIELD_AT(PF_CustomUIInfo, comp_ui_height, 12);
VELORA_FIELD_AT(PF_CustomUIInfo, comp_ui_alignment, 16);
VELORA_FIELD_AT(PF_CustomUIInfo, layer_ui_width, 20);
VELORA_FIELD_AT(PF_CustomUIInfo, layer_ui_height, 24);
VELORA_FIELD_AT(PF_CustomUIInfo, layer_ui_alignment, 28);
VELORA_FIELD_AT(PF_CustomUIInfo, preview_ui_width, 32);
VELORA_FIELD_AT(PF_CustomUIInfo, preview_ui_height, 36);
VELORA_FIELD_AT(PF_CustomUIInfo, preview_ui_alignment, 40);

static_assert(sizeof(PF_InteractCallbacks) == 176);
VELORA_FIELD_AT(PF_InteractCallbacks, checkin_param, 8);
VELORA_FIELD_AT(PF_InteractCallbacks, add_param, 16);
VELORA_FIELD_AT(PF_InteractCallbacks, abort, 24);
VELORA_FIELD_AT(PF_InteractCallbacks, progress, 32);
VELORA_FIELD_AT(PF_InteractCallbacks, register_ui, 40);
VELORA_FIELD_AT(PF_InteractCallbacks, reserved_str, 72);
VELORA_FIELD_AT(PF_InteractCallbacks, reserved, 96);

static_assert(sizeof(PF_ANSICallbacks) == 160);
VELORA_FIELD_AT(PF_ANSICallbacks, sprintf, 120);
VELORA_FIELD_AT(PF_ANSICallbacks, strcpy, 128);
VELORA_FIELD_AT(PF_ANSICallbacks, asin, 136);
VELORA_FIELD_AT(PF_ANSICallbacks, acos, 144);
VELORA_FIELD_AT(PF_ANSICallbacks, ansi_procs, 152);
static_assert(sizeof(PF_ColorCallbacks) == 64);

static_assert(sizeof(PF_UtilCallbacks) == 552);
VELORA_FIELD_AT(PF_UtilCallbacks, iterate, 88);
VELORA_FIELD_AT(PF_UtilCallbacks, new_world, 112);
VELORA_FIELD_AT(PF_UtilCallbacks, dispose_world, 120);
VELORA_FIELD_AT(PF_UtilCallbacks, host_new_handle, 160);
VELORA_FIELD_AT(PF_UtilCallbacks, host_lock_handle, 168);
VELORA_FIELD_AT(PF_UtilCallbacks, host_unlock_handle, 176);
VELORA_FIELD_AT(PF_UtilCallbacks, host_dispose_handle, 184);
VELORA_FIELD_AT(PF_UtilCallbacks, app, 200);
VELORA_FIELD_AT(PF_UtilCallbacks, ansi, 208);
VELORA_FIELD_AT(PF_UtilCallbacks, colorCB, 368);
VELORA_FIELD_AT(PF_UtilCallbacks, get_platform_data, 432);
VELORA_FIELD_AT(PF_UtilCallbacks, host_get_handle_size, 440);
VELORA_FIELD_AT(PF_UtilCallbacks, iterate_generic, 456);
VELORA_FIELD_AT(PF_UtilCallbacks, host_resize_handle, 464);
VELORA_FIELD_AT(PF_UtilCallbacks, iterate16, 504);
VELORA_FIELD_AT(PF_UtilCallbacks, get_pixel_data16, 536);
VELORA_FIELD_AT(PF_UtilCallbacks, reserved, 544);

static_assert(sizeof(PF_OutData) == 408);
VELORA_FIELD_AT(PF_OutData, name, 4);
VELORA_FIELD_AT(PF_OutData, global_data, 40);
VELORA_FIELD_AT(PF_OutData, num_params, 48);
VELORA_FIELD_AT(PF_OutData, sequence_data, 56);
VELORA_FIELD_AT(PF_OutData, flat_sdata_size, 64);
VELORA_FIELD_AT(PF_OutData, frame_data, 72);
VELORA_FIELD_AT(PF_OutData, width, 80);
VELORA_FIELD_AT(PF_OutData, height, 84);
VELORA_FIELD_AT(PF_OutData, origin, 88);
VELORA_FIELD_AT(PF_OutData, out_flags, 96);
VELORA_FIELD_AT(PF_OutData, return_msg, 100);
VELORA_FIELD_AT(PF_OutData, start_sampL, 356);
VELORA_FIELD_AT(PF_OutData, dur_sampL, 360);
VELORA_FIELD_AT(PF_OutData, dest_snd, 368);
VELORA_FIELD_AT(PF_OutData, out_flags2, 400);

static_assert(sizeof(PF_InData) == 408);
VELORA_FIELD_AT(PF_InData, utils, 176);
VELORA_FIELD_AT(PF_InData, effect_ref, 184);
VELORA_FIELD_AT(PF_InData, quality, 192);
VELORA_FIELD_AT(PF_InData, version, 196);
VELORA_FIELD_AT(PF_InData, serial_num, 200);
VELORA_FIELD_AT(PF_InData, appl_id, 204);
VELORA_FIELD_AT(PF_InData, num_params, 208);
VELORA_FIELD_AT(PF_InData, reserved, 212);
VELORA_FIELD_AT(PF_InData, what_cpu, 216);
VELORA_FIELD_AT(PF_InData, what_fpu, 220);
VELORA_FIELD_AT(PF_InData, current_time, 224);
VELORA_FIELD_AT(PF_InData, time_step, 228);
VELORA_FIELD_AT(PF_InData, total_time, 232);
VELORA_FIELD_AT(PF_InData, local_time_step, 236);
VELORA_FIELD_AT(PF_InData, time_scale, 240);
VELORA_FIELD_AT(PF_InData, field, 244);
VELORA_FIELD_AT(PF_InData, shutter_angle, 248);
VELORA_FIELD_AT(PF_InData, width, 252);
VELORA_FIELD_AT(PF_InData, height, 256);
VELORA_FIELD_AT(PF_InData, extent_hint, 260);
VELORA_FIELD_AT(PF_InData, output_origin_x, 276);
VELORA_FIELD_AT(PF_InData, output_origin_y, 280);
VELORA_FIELD_AT(PF_InData, downsample_x, 284);
VELORA_FIELD_AT(PF_InData, downsample_y, 292);
VELORA_FIELD_AT(PF_InData, pixel_aspect_ratio, 300);
VELORA_FIELD_AT(PF_InData, in_flags, 308);
VELORA_FIELD_AT(PF_InData, global_data, 312);
VELORA_FIELD_AT(PF_InData, sequence_data, 320);
VELORA_FIELD_AT(PF_InData, frame_data, 328);
VELORA_FIELD_AT(PF_InData, start_sampL, 336);
VELORA_FIELD_AT(PF_InData, dur_sampL, 340);
VELORA_FIELD_AT(PF_InData, total_sampL, 344);
VELORA_FIELD_AT(PF_InData, src_snd, 352);
VELORA_FIELD_AT(PF_InData, pica_basicP, 384);
VELORA_FIELD_AT(PF_InData, pre_effect_source_origin_x, 392);
VELORA_FIELD_AT(PF_InData, pre_effect_source_origin_y, 396);
VELORA_FIELD_AT(PF_InData, shutter_phase, 400);
#endif
