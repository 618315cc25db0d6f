// The function suites of the After Effects plug-in interface that Velora.aex
// acquires through the basic suite: their registered names and version
// numbers, and their functions in the order the interface fixes (up to the
// last one the effect calls; a suite record a host hands out is at least
// that long). The stand-in host serves exactly these names and versions.
#pragma once

#include "sdk/ae/ae_effect.h"
#include "sdk/sp/sp_basic.h"

extern "C" {

// ---------------------------------------------------------------------------
// PF suites

#define kPFHandleSuite "PF Handle Suite"
// The digit in the constant's name follows the record it belongs to (PF_HandleSuite1), while its
// value is the number the suite is registered under, so the two can differ: 1 and 2 here, 8 and 13
// for the item suite. A caller has to ask for the value and read the answer through the record
// with the matching digit.
inline constexpr std::int32_t kPFHandleSuiteVersion1 = 2;   // 64-bit handle sizes

// Each handle from host_new_handle goes back through host_dispose_handle, and its memory is
// reached through the pointer that host_lock_handle returns. Resizing takes the new size first and
// then the address of the handle, so the host can write another handle there. Carry on with that
// value, and lock again rather than keep a pointer from before the resize.
struct PF_HandleSuite1 {
    PF_Handle (*host_new_handle)(A_HandleSize size);
    void* (*host_lock_handle)(PF_Handle handle);
    void (*host_unlock_handle)(PF_Handle handle);
    void (*host_dispose_handle)(PF_Handle handle);
    A_HandleSize (*host_get_handle_size)(PF_Handle handle);
    PF_Err (*host_resize_handle)(A_HandleSize new_size, PF_Handle* handle);
};

// The ANSI functions of the utility callbacks as a suite of their own: the
// same functions, without the utility block's trailing field.
#define kPFANSISuite "PF ANSI Suite"
inline constexpr std::int32_t kPFANSISuiteVersion1 = 1;

// The macro expands to the function pointers themselves, so the order of this record is the order
// of that list. Adding, removing or moving an entry there shifts the slots here too, and the size
// and offset checks below then stop a 64-bit Windows build.
struct PF_ANSICallbacksSuite1 {
    VELORA_AE_ANSI_FUNCTIONS
};

#define kPFEffectUISuite "PF Effect UI Suite"
inline constexpr std::int32_t kPFEffectUISuiteVersion1 = 1;

struct PF_EffectUISuite1 {
    PF_Err (*PF_SetOptionsButtonName)(PF_ProgPtr effect_ref, const A_char* nameZ);
};

#define kPFParamUtilsSuite "PF Param Utils Suite"
inline constexpr std::int32_t kPFParamUtilsSuiteVersion3 = 3;

// The record covers only the start of the host's suite, so its sizeof is not the length of what
// the host hands out. Use it through the acquired pointer and do not copy the suite by value.
struct PF_ParamUtilsSuite3 {
    PF_Err (*PF_UpdateParamUI)(PF_ProgPtr effect_ref, PF_ParamIndex param_index, const PF_ParamDef* defP);
};

// ---------------------------------------------------------------------------
// AEGP handles and values

struct _AEGP_Item;
// Like the item tag above, these structs are declared but not defined, so code can pass their
// pointers along but cannot look inside or take a size. A separate tag for each kind lets the
// compiler reject, say, a layer handle where an item handle is expected.
struct _AEGP_Layer;
struct _AEGP_Effect;
struct _AEGPp_Stream;
struct _AEGP_World;
struct _AEGP_LayerRenderOptions;
struct _AEGP_FrameReceipt;
struct _AEGP_ItemView;
struct _AEGP_MarkerVal;
struct _AEGP_MaskOutline;
struct _AEGP_TextDocument;
struct _AEGP_CancelRefcon;

using AEGP_PluginID = A_long;
using AEGP_ItemH = _AEGP_Item**;
using AEGP_LayerH = _AEGP_Layer**;
using AEGP_EffectRefH = _AEGP_Effect**;
using AEGP_StreamRefH = _AEGPp_Stream**;
using AEGP_WorldH = _AEGP_World**;
using AEGP_LayerRenderOptionsH = _AEGP_LayerRenderOptions**;
using AEGP_FrameReceiptH = _AEGP_FrameReceipt**;
using AEGP_ItemViewP = _AEGP_ItemView*;
using AEGP_MarkerValP = _AEGP_MarkerVal*;
using AEGP_MaskOutlineValH = _AEGP_MaskOutline**;
using AEGP_TextDocumentH = _AEGP_TextDocument**;
using AEGP_CancelRefcon = _AEGP_CancelRefcon*;

// A world's pixels: 8 or 16 bits a channel, or 32-bit floats. The numbers
// are the host's, not the depths.
using AEGP_WorldType = A_long;
// The enumerators are unnamed-enum constants, while variables have the plain integer type, so
// AEGP_GetType can store its answer straight into one and nothing limits it to these four values.
// A 16-bit world is reported as 2, so comparing the type with 16 would not match.
enum : AEGP_WorldType {
    AEGP_WorldType_NONE = 0,
    AEGP_WorldType_8 = 1,
    AEGP_WorldType_16 = 2,
    AEGP_WorldType_32 = 3,
};

using AEGP_DynStreamFlags = A_u_long;
// These are bits to be combined and tested with a mask: a stream that is hidden and disabled has
// 0x2 | 0x10 = 0x12. The positions have gaps, and a host may set bits that are not named here, so
// comparing a whole flags value for equality is unreliable.
enum : AEGP_DynStreamFlags {
    AEGP_DynStreamFlag_ACTIVE_EYEBALL = 1u << 0,
    AEGP_DynStreamFlag_HIDDEN = 1u << 1,
    AEGP_DynStreamFlag_DISABLED = 1u << 4,
    AEGP_DynStreamFlag_ELIDED = 1u << 5,
    AEGP_DynStreamFlag_SHOWN_WHEN_EMPTY = 1u << 10,
    AEGP_DynStreamFlag_SKIP_REVEAL_WHEN_UNHIDDEN = 1u << 16,
};

// Alpha comes first, then red, green and blue. A brace initialiser in the usual red-first order
// compiles but puts each component in the wrong field.
struct AEGP_ColorVal {
    A_FpLong alphaF, redF, greenF, blueF;
};

struct AEGP_TwoDVal {
    A_FpLong x, y;
};

struct AEGP_ThreeDVal {
    A_FpLong x, y, z;
};

using AEGP_OneDVal = A_FpLong;
using AEGP_FourDVal = A_FpLong[4];
using AEGP_ArbBlockVal = A_Handle;

// Nothing in the union records which member is in use; whoever reads or writes it must know the
// kind of stream. Four doubles make four_d and color the largest members at 32 bytes, and smaller
// ones such as layer_id write only their first bytes. Because four_d stands first, initialising
// the union with empty braces zeroes all 32 bytes; with a smaller member in front that would no
// longer be assured.
union AEGP_StreamVal2 {
    AEGP_FourDVal four_d;
    AEGP_ThreeDVal three_d;
    AEGP_TwoDVal two_d;
    AEGP_OneDVal one_d;
    AEGP_ColorVal color;
    AEGP_ArbBlockVal arbH;
    AEGP_MarkerValP markerP;
    A_long layer_id;
    A_long mask_id;
    AEGP_MaskOutlineValH mask;
    AEGP_TextDocumentH text_documentH;
};

// The value travels with its stream handle, and AEGP_SetStreamValue also takes the stream as an
// argument of its own, so a caller filling this record by hand has the stream to supply in both
// places.
struct AEGP_StreamValue2 {
    AEGP_StreamRefH streamH;
    AEGP_StreamVal2 val;
};

// A render's question whether to stop: set *cancelPB to stop it.
using AEGP_RenderSuiteCheckForCancel = A_Err (*)(void* refcon, A_Boolean* cancelPB);

// ---------------------------------------------------------------------------
// AEGP suites

#define kAEGPWorldSuite "AEGP World Suite"
inline constexpr std::int32_t kAEGPWorldSuiteVersion3 = 3;

// A world made with AEGP_New belongs to the caller and ends with AEGP_Dispose. One obtained from a
// frame receipt belongs to the receipt and must not be disposed of here.
struct AEGP_WorldSuite3 {
    A_Err (*AEGP_New)(AEGP_PluginID plugin_id, AEGP_WorldType type, A_long widthL, A_long heightL,
                      AEGP_WorldH* worldPH);
    A_Err (*AEGP_Dispose)(AEGP_WorldH worldH);
    A_Err (*AEGP_GetType)(AEGP_WorldH worldH, AEGP_WorldType* typeP);
    A_Err (*AEGP_GetSize)(AEGP_WorldH worldH, A_long* widthPL, A_long* heightPL);
    // The distance between rows is in bytes and may exceed the width times the pixel size: a
    // 100-pixel row of 8-bit pixels needs 400 bytes but may take more. Step from row to row by
    // this number and not by the width.
    A_Err (*AEGP_GetRowBytes)(AEGP_WorldH worldH, A_u_long* row_bytesPL);
    // The three base address functions differ in pixel type, so ask AEGP_GetType first and call
    // the one that matches: type 1 goes with the 8-bit function, 2 with the 16-bit one and 3 with
    // the float one.
    A_Err (*AEGP_GetBaseAddr8)(AEGP_WorldH worldH, PF_Pixel8** base_addrP);
    A_Err (*AEGP_GetBaseAddr16)(AEGP_WorldH worldH, PF_Pixel16** base_addrP);
    A_Err (*AEGP_GetBaseAddr32)(AEGP_WorldH worldH, PF_PixelFloat** base_addrP);
    // Fills in a PF_EffectWorld that describes the same pixels, for code that works on effect
    // worlds. It makes no copy, so the result is usable only as long as worldH lives.
    A_Err (*AEGP_FillOutPFEffectWorld)(AEGP_WorldH worldH, PF_EffectWorld* pf_worldP);
};

#define kAEGPPFInterfaceSuite "AEGP PF Interface Suite"
inline constexpr std::int32_t kAEGPPFInterfaceSuiteVersion1 = 1;

// The bridge from the PF side to the AEGP side: both functions start from the effect_ref the host
// gives an effect. The effect handle from the second is new and has to go back through
// AEGP_DisposeEffect; the layer handle needs no disposal.
struct AEGP_PFInterfaceSuite1 {
    A_Err (*AEGP_GetEffectLayer)(PF_ProgPtr effect_ref, AEGP_LayerH* layerPH);
    A_Err (*AEGP_GetNewEffectForEffect)(AEGP_PluginID aegp_plugin_id, PF_ProgPtr effect_ref,
                                        AEGP_EffectRefH* effectPH);
};

#define kAEGPStreamSuite "AEGP Stream Suite"
inline constexpr std::int32_t kAEGPStreamSuiteVersion2 = 7;
inline constexpr std::int32_t kAEGPStreamSuiteVersion4 = 9;

// Version 7 (the effect only gets and disposes of parameter streams through
// it); its value functions take the record before AEGP_StreamValue2.
struct AEGP_StreamSuite2 {
    // A void pointer marks a function whose signature is not spelled out. It still takes one slot,
    // so removing it would move each later function to a wrong address. To call such a function,
    // give the slot its proper function pointer type in place.
    void* AEGP_IsStreamLegal;
    void* AEGP_CanVaryOverTime;
    void* AEGP_GetValidInterpolations;
    void* AEGP_GetNewLayerStream;
    A_Err (*AEGP_GetEffectNumParamStreams)(AEGP_EffectRefH effect_refH, A_long* num_paramsPL);
    // Parameter indices start at 0 and stay below the count from AEGP_GetEffectNumParamStreams.
    // Each stream obtained here is a new reference that the caller releases with
    // AEGP_DisposeStream.
    A_Err (*AEGP_GetNewEffectStreamByIndex)(AEGP_PluginID aegp_plugin_id, AEGP_EffectRefH effect_refH,
                                            PF_ParamIndex param_index, AEGP_StreamRefH* streamPH);
    void* AEGP_GetNewMaskStream;
    A_Err (*AEGP_DisposeStream)(AEGP_StreamRefH streamH);
};

// Version 9: values as AEGP_StreamValue2.
struct AEGP_StreamSuite4 {
    // The first eight slots match AEGP_StreamSuite2, so getting and disposing of streams sits at
    // the same offsets in both. The later slots exist only in this version, and reading them
    // through a suite acquired as version 7 would call something else.
    void* AEGP_IsStreamLegal;
    void* AEGP_CanVaryOverTime;
    void* AEGP_GetValidInterpolations;
    void* AEGP_GetNewLayerStream;
    A_Err (*AEGP_GetEffectNumParamStreams)(AEGP_EffectRefH effect_refH, A_long* num_paramsPL);
    A_Err (*AEGP_GetNewEffectStreamByIndex)(AEGP_PluginID aegp_plugin_id, AEGP_EffectRefH effect_refH,
                                            PF_ParamIndex param_index, AEGP_StreamRefH* streamPH);
    void* AEGP_GetNewMaskStream;
    A_Err (*AEGP_DisposeStream)(AEGP_StreamRefH streamH);
    void* AEGP_GetStreamName;
    void* AEGP_GetStreamUnitsText;
    void* AEGP_GetStreamProperties;
    void* AEGP_IsStreamTimevarying;
    void* AEGP_GetStreamType;
    void* AEGP_GetNewStreamValue;
    void* AEGP_DisposeStreamValue;
    // The value record is passed by a pointer to non-const, so hand over a writable one. The
    // caller fills the union member that fits the stream, since the call carries no separate type.
    A_Err (*AEGP_SetStreamValue)(AEGP_PluginID aegp_plugin_id, AEGP_StreamRefH streamH,
                                 AEGP_StreamValue2* valueP);
};

#define kAEGPDynamicStreamSuite "AEGP Dynamic Stream Suite"
inline constexpr std::int32_t kAEGPDynamicStreamSuiteVersion4 = 5;

struct AEGP_DynamicStreamSuite4 {
    void* AEGP_GetNewStreamRefForLayer;
    void* AEGP_GetNewStreamRefForMask;
    void* AEGP_GetStreamDepth;
    void* AEGP_GetStreamGroupingType;
    void* AEGP_GetNumStreamsInGroup;
    A_Err (*AEGP_GetDynamicStreamFlags)(AEGP_StreamRefH streamH, AEGP_DynStreamFlags* stream_flagsP);
    // Changes one flag per call, whereas the getter returns them all combined, so hiding and
    // disabling a stream takes two calls. The two booleans have the same type and undoableB comes
    // first; swapping them compiles without complaint.
    A_Err (*AEGP_SetDynamicStreamFlag)(AEGP_StreamRefH streamH, AEGP_DynStreamFlags one_flag, A_Boolean undoableB,
                                       A_Boolean setB);
};

#define kAEGPEffectSuite "AEGP Effect Suite"
// With one record serving both numbers, a caller can ask for either version and use the result
// with the same code.
inline constexpr std::int32_t kAEGPEffectSuiteVersion1 = 1;
inline constexpr std::int32_t kAEGPEffectSuiteVersion2 = 2;

// Both versions share the functions up to AEGP_DisposeEffect.
struct AEGP_EffectSuite1 {
    void* AEGP_GetLayerNumEffects;
    void* AEGP_GetLayerEffectByIndex;
    void* AEGP_GetInstalledKeyFromLayerEffect;
    void* AEGP_GetEffectParamUnionByIndex;
    void* AEGP_GetEffectFlags;
    void* AEGP_SetEffectFlags;
    void* AEGP_ReorderEffect;
    void* AEGP_EffectCallGeneric;
    A_Err (*AEGP_DisposeEffect)(AEGP_EffectRefH effect_refH);
};
using AEGP_EffectSuite2 = AEGP_EffectSuite1;

#define kAEGPItemSuite "AEGP Item Suite"
inline constexpr std::int32_t kAEGPItemSuiteVersion8 = 13;

// Two calls lead to the view the colour suite needs: AEGP_GetActiveItem gives the item, and
// AEGP_GetItemMRUView turns it into a view. There may be no active item, so check the handle
// before passing it on. All other slots only keep these two at positions 2 and 26.
struct AEGP_ItemSuite8 {
    void* AEGP_GetFirstProjItem;
    void* AEGP_GetNextProjItem;
    A_Err (*AEGP_GetActiveItem)(AEGP_ItemH* itemPH);
    void* AEGP_IsItemSelected;
    void* AEGP_SelectItem;
    void* AEGP_GetItemType;
    void* AEGP_GetTypeName;
    void* AEGP_GetItemName;
    void* AEGP_SetItemName;
    void* AEGP_GetItemID;
    void* AEGP_GetItemFlags;
    void* AEGP_SetItemUseProxy;
    void* AEGP_GetItemParentFolder;
    void* AEGP_SetItemParentFolder;
    void* AEGP_GetItemDuration;
    void* AEGP_GetItemCurrentTime;
    void* AEGP_GetItemDimensions;
    void* AEGP_GetItemPixelAspectRatio;
    void* AEGP_DeleteItem;
    void* AEGP_CreateNewFolder;
    void* AEGP_SetItemCurrentTime;
    void* AEGP_GetItemCommentLength;
    void* AEGP_GetItemComment;
    void* AEGP_SetItemComment;
    void* AEGP_GetItemLabel;
    void* AEGP_SetItemLabel;
    A_Err (*AEGP_GetItemMRUView)(AEGP_ItemH itemH, AEGP_ItemViewP* mru_viewP);
};

#define kAEGPLayerRenderOptionsSuite "AEGP Layer Render Options Suite"
inline constexpr std::int32_t kAEGPLayerRenderOptionsSuiteVersion2 = 2;

// AEGP_NewFromUpstreamOfEffect makes options for rendering the layer as it stands before the given
// effect, which lets an effect fetch its input without rendering itself. The options go to a
// render suite's layer render and are then released with AEGP_Dispose, also when the render fails.
struct AEGP_LayerRenderOptionsSuite2 {
    void* AEGP_NewFromLayer;
    A_Err (*AEGP_NewFromUpstreamOfEffect)(AEGP_PluginID plugin_id, AEGP_EffectRefH effect_refH,
                                          AEGP_LayerRenderOptionsH* optionsPH);
    void* AEGP_NewFromDownstreamOfEffect;
    void* AEGP_Duplicate;
    A_Err (*AEGP_Dispose)(AEGP_LayerRenderOptionsH optionsH);
};

#define kAEGPRenderSuite "AEGP Render Suite"
inline constexpr std::int32_t kAEGPRenderSuiteVersion4 = 5;
inline constexpr std::int32_t kAEGPRenderSuiteVersion5 = 8;

// Version 5: its layer render still asks whether to render the plain layer.
struct AEGP_RenderSuite4 {
    void* AEGP_RenderAndCheckoutFrame;
    // A successful render yields a receipt, AEGP_GetReceiptWorld gives the world inside it, and
    // AEGP_CheckinFrame returns the receipt. The pixels are valid only until that check-in, so
    // copy what is needed first.
    A_Err (*AEGP_RenderAndCheckoutLayerFrame)(AEGP_LayerRenderOptionsH optionsH, A_Boolean render_plain_layer_frameB,
                                              AEGP_RenderSuiteCheckForCancel cancel_functionP0,
                                              AEGP_CancelRefcon cancel_function_refconP0,
                                              AEGP_FrameReceiptH* receiptPH);
    A_Err (*AEGP_CheckinFrame)(AEGP_FrameReceiptH receiptH);
    A_Err (*AEGP_GetReceiptWorld)(AEGP_FrameReceiptH receiptH, AEGP_WorldH* worldPH);
};

// The argument list lacks the plain layer flag, and two asynchronous slots push AEGP_CheckinFrame
// from position 2 to 4 and AEGP_GetReceiptWorld from 3 to 5. Reading this suite through
// AEGP_RenderSuite4 would therefore call the asynchronous render in place of the check-in. Keep
// the acquired version together with the record type.
struct AEGP_RenderSuite5 {
    void* AEGP_RenderAndCheckoutFrame;
    A_Err (*AEGP_RenderAndCheckoutLayerFrame)(AEGP_LayerRenderOptionsH optionsH,
                                              AEGP_RenderSuiteCheckForCancel cancel_functionP0,
                                              AEGP_CancelRefcon cancel_function_refconP0,
                                              AEGP_FrameReceiptH* receiptPH);
    void* AEGP_RenderAndCheckoutLayerFrame_Async;
    void* AEGP_CancelAsyncRequest;
    A_Err (*AEGP_CheckinFrame)(AEGP_FrameReceiptH receiptH);
    A_Err (*AEGP_GetReceiptWorld)(AEGP_FrameReceiptH receiptH, AEGP_WorldH* worldPH);
};

// The colour settings of the active view: whether it transforms colours,
// and the transform of a world from the working space into the view's. An
// AEGP suite, although its registered name begins with "PF".
#define kAEGPColorSettingsSuite "PF Color Settings Suite"
inline constexpr std::int32_t kAEGPColorSettingsSuiteVersion2 = 3;

// Ask AEGP_DoesViewHaveColorSpaceXform first, and transform only when it reports true. Source and
// destination are AEGP worlds, so pixels held in a PF_EffectWorld must be brought into one before
// the call.
struct AEGP_ColorSettingsSuite2 {
    void* AEGP_GetBlendingTables;
    A_Err (*AEGP_DoesViewHaveColorSpaceXform)(AEGP_ItemViewP viewP, A_Boolean* has_xformPB);
    A_Err (*AEGP_XformWorkingToViewColorSpace)(AEGP_ItemViewP viewP, AEGP_WorldH srcH, AEGP_WorldH dstH);
};

} // extern "C"

// The suites' registered numbers.
static_assert(kPFHandleSuiteVersion1 == 2 && kPFANSISuiteVersion1 == 1 && kPFEffectUISuiteVersion1 == 1
              && kPFParamUtilsSuiteVersion3 == 3);
// The numbers are repeated as literals on purpose of the check: editing a constant alone breaks
// the build instead of making the host refuse the suite, or hand out another layout, at run time.
static_assert(kAEGPWorldSuiteVersion3 == 3 && kAEGPPFInterfaceSuiteVersion1 == 1 && kAEGPStreamSuiteVersion2 == 7
              && kAEGPStreamSuiteVersion4 == 9 && kAEGPDynamicStreamSuiteVersion4 == 5
              && kAEGPEffectSuiteVersion1 == 1 && kAEGPEffectSuiteVersion2 == 2 && kAEGPItemSuiteVersion8 == 13
              && kAEGPLayerRenderOptionsSuiteVersion2 == 2 && kAEGPRenderSuiteVersion4 == 5
              && kAEGPRenderSuiteVersion5 == 8 && kAEGPColorSettingsSuiteVersion2 == 3);
static_assert(AEGP_WorldType_NONE == 0 && AEGP_WorldType_8 == 1 && AEGP_WorldType_16 == 2 && AEGP_WorldType_32 == 3);
static_assert(AEGP_DynStreamFlag_ACTIVE_EYEBALL == 0x1 && AEGP_DynStreamFlag_HIDDEN == 0x2
              && AEGP_DynStreamFlag_DISABLED == 0x10 && AEGP_DynStreamFlag_ELIDED == 0x20
              && AEGP_DynStreamFlag_SHOWN_WHEN_EMPTY == 0x400 && AEGP_DynStreamFlag_SKIP_REVEAL_WHEN_UNHIDDEN == 0x10000);

#if defined(_WIN64)
// Each record as long as its published prefix up to the last function the
// effect calls, every function at its published place (8 bytes a slot).
static_assert(sizeof(PF_HandleSuite1) == 6 * 8);
// The size check notices a slot added or lost, but not two that changed places; the offsets cover
// that for the functions named here. These checks exist only in 64-bit Windows builds, so a wrong
// order compiles unnoticed elsewhere.
VELORA_FIELD_AT(PF_HandleSuite1, host_lock_handle, 1 * 8);
VELORA_FIELD_AT(PF_HandleSuite1, host_unlock_handle, 2 * 8);
VELORA_FIELD_AT(PF_HandleSuite1, host_dispose_handle, 3 * 8);
VELORA_FIELD_AT(PF_HandleSuite1, host_get_handle_size, 4 * 8);
VELORA_FIELD_AT(PF_HandleSuite1, host_resize_handle, 5 * 8);
// 152 bytes are 19 slots of 8, numbered 0 to 18, which makes acos at 18 the last function of the
// list.
static_assert(sizeof(PF_ANSICallbacksSuite1) == 152);
VELORA_FIELD_AT(PF_ANSICallbacksSuite1, sprintf, 15 * 8);
VELORA_FIELD_AT(PF_ANSICallbacksSuite1, strcpy, 16 * 8);
VELORA_FIELD_AT(PF_ANSICallbacksSuite1, acos, 18 * 8);
static_assert(sizeof(PF_EffectUISuite1) == 8 && sizeof(PF_ParamUtilsSuite3) == 8);

// The 8-byte alignment lets val follow the 8-byte handle without padding, so AEGP_StreamValue2
// comes to 8 + 32 = 40 bytes.
static_assert(sizeof(AEGP_ColorVal) == 32 && sizeof(AEGP_StreamVal2) == 32 && alignof(AEGP_StreamVal2) == 8);
static_assert(sizeof(AEGP_StreamValue2) == 40);
VELORA_FIELD_AT(AEGP_StreamValue2, val, 8);
VELORA_FIELD_AT(AEGP_ColorVal, redF, 8);
VELORA_FIELD_AT(AEGP_ColorVal, blueF, 24);

static_assert(sizeof(AEGP_WorldSuite3) == 9 * 8);
VELORA_FIELD_AT(AEGP_WorldSuite3, AEGP_Dispose, 1 * 8);
VELORA_FIELD_AT(AEGP_WorldSuite3, AEGP_GetType, 2 * 8);
VELORA_FIELD_AT(AEGP_WorldSuite3, AEGP_GetSize, 3 * 8);
VELORA_FIELD_AT(AEGP_WorldSuite3, AEGP_GetRowBytes, 4 * 8);
VELORA_FIELD_AT(AEGP_WorldSuite3, AEGP_GetBaseAddr8, 5 * 8);
VELORA_FIELD_AT(AEGP_WorldSuite3, AEGP_GetBaseAddr16, 6 * 8);
VELORA_FIELD_AT(AEGP_WorldSuite3, AEGP_GetBaseAddr32, 7 * 8);
VELORA_FIELD_AT(AEGP_WorldSuite3, AEGP_FillOutPFEffectWorld, 8 * 8);
static_assert(sizeof(AEGP_PFInterfaceSuite1) == 2 * 8);
VELORA_FIELD_AT(AEGP_PFInterfaceSuite1, AEGP_GetNewEffectForEffect, 1 * 8);
static_assert(sizeof(AEGP_StreamSuite2) == 8 * 8);
VELORA_FIELD_AT(AEGP_StreamSuite2, AEGP_GetEffectNumParamStreams, 4 * 8);
VELORA_FIELD_AT(AEGP_StreamSuite2, AEGP_GetNewEffectStreamByIndex, 5 * 8);
VELORA_FIELD_AT(AEGP_StreamSuite2, AEGP_DisposeStream, 7 * 8);
static_assert(sizeof(AEGP_StreamSuite4) == 16 * 8);
VELORA_FIELD_AT(AEGP_StreamSuite4, AEGP_GetEffectNumParamStreams, 4 * 8);
VELORA_FIELD_AT(AEGP_StreamSuite4, AEGP_GetNewEffectStreamByIndex, 5 * 8);
VELORA_FIELD_AT(AEGP_StreamSuite4, AEGP_DisposeStream, 7 * 8);
VELORA_FIELD_AT(AEGP_StreamSuite4, AEGP_SetStreamValue, 15 * 8);
static_assert(sizeof(AEGP_DynamicStreamSuite4) == 7 * 8);
VELORA_FIELD_AT(AEGP_DynamicStreamSuite4, AEGP_GetDynamicStreamFlags, 5 * 8);
VELORA_FIELD_AT(AEGP_DynamicStreamSuite4, AEGP_SetDynamicStreamFlag, 6 * 8);
static_assert(sizeof(AEGP_EffectSuite1) == 9 * 8);
VELORA_FIELD_AT(AEGP_EffectSuite1, AEGP_DisposeEffect, 8 * 8);
static_assert(sizeof(AEGP_ItemSuite8) == 27 * 8);
VELORA_FIELD_AT(AEGP_ItemSuite8, AEGP_GetActiveItem, 2 * 8);
// Placeholders are checked here as well, because dropping one and adding another further along
// would leave both the total of 27 slots and the position of AEGP_GetItemMRUView unchanged.
VELORA_FIELD_AT(AEGP_ItemSuite8, AEGP_SetItemCurrentTime, 20 * 8);
VELORA_FIELD_AT(AEGP_ItemSuite8, AEGP_GetItemCommentLength, 21 * 8);
VELORA_FIELD_AT(AEGP_ItemSuite8, AEGP_GetItemComment, 22 * 8);
VELORA_FIELD_AT(AEGP_ItemSuite8, AEGP_SetItemLabel, 25 * 8);
VELORA_FIELD_AT(AEGP_ItemSuite8, AEGP_GetItemMRUView, 26 * 8);
static_assert(sizeof(AEGP_LayerRenderOptionsSuite2) == 5 * 8);
VELORA_FIELD_AT(AEGP_LayerRenderOptionsSuite2, AEGP_NewFromUpstreamOfEffect, 1 * 8);
VELORA_FIELD_AT(AEGP_LayerRenderOptionsSuite2, AEGP_Dispose, 4 * 8);
static_assert(sizeof(AEGP_RenderSuite4) == 4 * 8);
VELORA_FIELD_AT(AEGP_RenderSuite4, AEGP_RenderAndCheckoutLayerFrame, 1 * 8);
VELORA_FIELD_AT(AEGP_RenderSuite4, AEGP_CheckinFrame, 2 * 8);
VELORA_FIELD_AT(AEGP_RenderSuite4, AEGP_GetReceiptWorld, 3 * 8);
static_assert(sizeof(AEGP_RenderSuite5) == 6 * 8);
// The layer render sits at position 1 in both render suites although its arguments differ, so
// these offsets cannot tell the two records apart; the positions of the check-in and receipt
// functions can.
VELORA_FIELD_AT(AEGP_RenderSuite5, AEGP_RenderAndCheckoutLayerFrame, 1 * 8);
VELORA_FIELD_AT(AEGP_RenderSuite5, AEGP_CheckinFrame, 4 * 8);
VELORA_FIELD_AT(AEGP_RenderSuite5, AEGP_GetReceiptWorld, 5 * 8);
static_assert(sizeof(AEGP_ColorSettingsSuite2) == 3 * 8);
VELORA_FIELD_AT(AEGP_ColorSettingsSuite2, AEGP_DoesViewHaveColorSpaceXform, 1 * 8);
VELORA_FIELD_AT(AEGP_ColorSettingsSuite2, AEGP_XformWorkingToViewColorSpace, 2 * 8);
#endif
