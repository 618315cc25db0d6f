// The basic suite and the suites it hands out: exactly the names and
// versions of sdk/ae/ae_suites.h, those After Effects lacks in Premiere Pro
// refused there, every other name or version refused.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/ae-host/host_state.h"

namespace ae_host {

namespace {

constexpr A_Err bad = PF_Err_BAD_CALLBACK_PARAM;

std::string number_text(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

const command_context* some_context(host_state&) { return host_state::calling; }

A_Err refused(host_state& s, const char* call, const std::string& why, A_Err err = bad)
{
    s.refuse(call, why, some_context(s));
    return err;
}

// A function of a suite the stand-in does not serve: reaching it is
// refused under its name (an effect that lands on the wrong slot of the
// record is seen at once, not left to change the user's project).
template <std::size_t N>
struct function_name {
    constexpr function_name(const char (&text)[N]) { std::copy_n(text, N, this->text); }
    char text[N];
};

template <function_name Name>
A_Err unserved()
{
    AE_HOST_OR(bad);
    return refused(*s, Name.text, "the stand-in host does not serve this function");
}

template <function_name Name>
void* unserved_slot()
{
    return reinterpret_cast<void*>(&unserved<Name>);
}

bool allowed_during(const command_context* c, std::initializer_list<PF_Cmd> commands)
{
    if (c == nullptr)
        return false;
    for (PF_Cmd k : commands)
        if (k == c->cmd)
            return true;
    return false;
}

// ---- PF Effect UI

PF_Err set_options_button_name(PF_ProgPtr effect_ref, const A_char* name)
{
    AE_HOST_OR(bad);
    command_context* c = s->context_of(effect_ref, "PF_SetOptionsButtonName");
    if (c == nullptr)
        return bad;
    if (c->cmd != PF_Cmd_PARAMS_SETUP) {
        s->refuse("PF_SetOptionsButtonName", "the button is named during parameter set-up only", c);
        return bad;
    }
    if (name == nullptr || strnlen(name, 32) > PF_MAX_EFFECT_NAME_LEN) {
        s->refuse("PF_SetOptionsButtonName", name == nullptr ? "the name is null" : "the name is longer than 31 bytes",
                  c);
        return bad;
    }
    s->options_button_name = name;
    return PF_Err_NONE;
}

const PF_EffectUISuite1 effect_ui_suite = {.PF_SetOptionsButtonName = set_options_button_name};

// ---- PF Param Utils

PF_Err update_param_ui(PF_ProgPtr effect_ref, PF_ParamIndex index, const PF_ParamDef* def)
{
    AE_HOST_OR(bad);
    command_context* c = s->context_of(effect_ref, "PF_UpdateParamUI");
    if (c == nullptr)
        return bad;
    instance_data* inst = s->instance(c->instance);
    if (inst == nullptr || !allowed_during(c, {PF_Cmd_UPDATE_PARAMS_UI, PF_Cmd_USER_CHANGED_PARAM, PF_Cmd_DO_DIALOG,
                                               PF_Cmd_EVENT})) {
        s->refuse("PF_UpdateParamUI", "a parameter's UI is not updated during " + command_name(c->cmd), c);
        return bad;
    }
    if (def == nullptr) {
        s->refuse("PF_UpdateParamUI", "the parameter record is null", c);
        return bad;
    }
    if (index < 1 || static_cast<std::size_t>(index) >= inst->params.size()) {
        s->refuse("PF_UpdateParamUI", "the effect has no parameter " + std::to_string(index), c);
        return PF_Err_INVALID_INDEX;
    }
    PF_ParamDef& kept = inst->params[static_cast<std::size_t>(index)];
    if (def->param_type != kept.param_type) {
        s->refuse("PF_UpdateParamUI", "parameter " + std::to_string(index) + " is of type "
                                          + std::to_string(kept.param_type) + ", not "
                                          + std::to_string(def->param_type),
                  c);
        return bad;
    }
    param_ui_update u;
    u.instance = c->instance;
    u.index = index;
    u.def = *def;
    u.name = std::string(def->name, strnlen(def->name, sizeof def->name));
    u.command = c->cmd;
    s->ui_updates.push_back(u);
    // Only the look changes: the UI flags and the name.
    kept.ui_flags = def->ui_flags;
    std::memcpy(kept.name, def->name, sizeof kept.name);
    kept.name[sizeof kept.name - 1] = 0;
    return PF_Err_NONE;
}

const PF_ParamUtilsSuite3 param_utils_suite = {.PF_UpdateParamUI = update_param_ui};

// ---- AEGP World

AEGP_WorldType type_of_depth(int depth)
{
    return depth == 8 ? AEGP_WorldType_8 : depth == 16 ? AEGP_WorldType_16 : AEGP_WorldType_32;
}

int depth_of_type(AEGP_WorldType t) { return t == AEGP_WorldType_8 ? 8 : t == AEGP_WorldType_16 ? 16 : 32; }

world_object* live_world(host_state& s, AEGP_WorldH h, const char* call)
{
    return live_object(s, s.aegp_worlds, h, call, "world");
}

A_Err world_new(AEGP_PluginID, AEGP_WorldType type, A_long width, A_long height, AEGP_WorldH* out)
{
    AE_HOST_OR(bad);
    if (out == nullptr)
        return refused(*s, "AEGP_New", "the address for the world is null");
    // The types are 1 to 3, not the depths (a plug-in that passes 8, 16 or 32
    // gets no world from the real host either).
    if (type < AEGP_WorldType_8 || type > AEGP_WorldType_32)
        return refused(*s, "AEGP_New", "world type " + std::to_string(type)
                                           + " is none of AEGP_WorldType_8, _16 and _32 (1, 2, 3)");
    if (width <= 0 || height <= 0)
        return refused(*s, "AEGP_New", "a world of " + std::to_string(width) + " x " + std::to_string(height));
    world_object* w = s->aegp_worlds.make();
    try {
        w->pixels = std::make_unique<world>(width, height, depth_of_type(type), s->config.row_padding);
    } catch (const std::exception&) {
        w->live = false;
        return PF_Err_OUT_OF_MEMORY;
    }
    w->type = type;
    *out = reinterpret_cast<AEGP_WorldH>(w);
    return PF_Err_NONE;
}

A_Err world_dispose(AEGP_WorldH h)
{
    AE_HOST_OR(bad);
    world_object* w = live_world(*s, h, "AEGP_Dispose");
    if (w == nullptr)
        return bad;
    if (w->in_receipt)
        return refused(*s, "AEGP_Dispose", "the world belongs to a frame receipt; check the frame in instead");
    if (!w->pixels->padding_intact())
        refused(*s, "AEGP_Dispose", "the effect wrote past the end of a row of the world");
    w->pixels.reset();
    w->live = false;
    return PF_Err_NONE;
}

A_Err world_get_type(AEGP_WorldH h, AEGP_WorldType* t)
{
    AE_HOST_OR(bad);
    world_object* w = live_world(*s, h, "AEGP_GetType");
    if (w == nullptr || t == nullptr)
        return w == nullptr ? bad : refused(*s, "AEGP_GetType", "the address for the type is null");
    *t = w->type;
    return PF_Err_NONE;
}

A_Err world_get_size(AEGP_WorldH h, A_long* width, A_long* height)
{
    AE_HOST_OR(bad);
    world_object* w = live_world(*s, h, "AEGP_GetSize");
    if (w == nullptr || width == nullptr || height == nullptr)
        return w == nullptr ? bad : refused(*s, "AEGP_GetSize", "an address for the size is null");
    *width = w->pixels->width();
    *height = w->pixels->height();
    return PF_Err_NONE;
}

A_Err world_get_row_bytes(AEGP_WorldH h, A_u_long* row_bytes)
{
    AE_HOST_OR(bad);
    world_object* w = live_world(*s, h, "AEGP_GetRowBytes");
    if (w == nullptr || row_bytes == nullptr)
        return w == nullptr ? bad : refused(*s, "AEGP_GetRowBytes", "the address for the row bytes is null");
    *row_bytes = static_cast<A_u_long>(w->pixels->row_bytes());
    return PF_Err_NONE;
}

template <typename Pixel>
A_Err world_base(AEGP_WorldH h, Pixel** base, AEGP_WorldType want, const char* call)
{
    AE_HOST_OR(bad);
    world_object* w = live_world(*s, h, call);
    if (w == nullptr)
        return bad;
    if (base == nullptr)
        return refused(*s, call, "the address for the base is null");
    if (w->type != want)
        return refused(*s, call, "the world is a " + std::to_string(depth_of_type(w->type)) + "-bit world");
    *base = reinterpret_cast<Pixel*>(w->pixels->row(0));
    return PF_Err_NONE;
}

A_Err world_base8(AEGP_WorldH h, PF_Pixel8** p) { return world_base(h, p, AEGP_WorldType_8, "AEGP_GetBaseAddr8"); }
A_Err world_base16(AEGP_WorldH h, PF_Pixel16** p) { return world_base(h, p, AEGP_WorldType_16, "AEGP_GetBaseAddr16"); }
A_Err world_base32(AEGP_WorldH h, PF_PixelFloat** p)
{
    return world_base(h, p, AEGP_WorldType_32, "AEGP_GetBaseAddr32");
}

A_Err world_fill_out(AEGP_WorldH h, PF_EffectWorld* out)
{
    AE_HOST_OR(bad);
    world_object* w = live_world(*s, h, "AEGP_FillOutPFEffectWorld");
    if (w == nullptr)
        return bad;
    if (out == nullptr)
        return refused(*s, "AEGP_FillOutPFEffectWorld", "the world record is null");
    *out = w->pixels->def();
    return PF_Err_NONE;
}

const AEGP_WorldSuite3 world_suite = {.AEGP_New = world_new,
                                      .AEGP_Dispose = world_dispose,
                                      .AEGP_GetType = world_get_type,
                                      .AEGP_GetSize = world_get_size,
                                      .AEGP_GetRowBytes = world_get_row_bytes,
                                      .AEGP_GetBaseAddr8 = world_base8,
                                      .AEGP_GetBaseAddr16 = world_base16,
                                      .AEGP_GetBaseAddr32 = world_base32,
                                      .AEGP_FillOutPFEffectWorld = world_fill_out};

// ---- AEGP PF Interface

A_Err get_effect_layer(PF_ProgPtr effect_ref, AEGP_LayerH* layer)
{
    AE_HOST_OR(bad);
    command_context* c = s->context_of(effect_ref, "AEGP_GetEffectLayer");
    if (c == nullptr)
        return bad;
    if (layer == nullptr || s->instance(c->instance) == nullptr)
        return refused(*s, "AEGP_GetEffectLayer", layer == nullptr ? "the address for the layer is null"
                                                                   : "no effect instance runs this command");
    *layer = reinterpret_cast<AEGP_LayerH>(&s->item_token);
    return PF_Err_NONE;
}

A_Err get_new_effect_for_effect(AEGP_PluginID, PF_ProgPtr effect_ref, AEGP_EffectRefH* effect)
{
    AE_HOST_OR(bad);
    command_context* c = s->context_of(effect_ref, "AEGP_GetNewEffectForEffect");
    if (c == nullptr)
        return bad;
    if (effect == nullptr || s->instance(c->instance) == nullptr)
        return refused(*s, "AEGP_GetNewEffectForEffect", effect == nullptr ? "the address for the effect is null"
                                                                           : "no effect instance runs this command");
    if (s->faults.fail_effect_refs)
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    effect_object* e = s->effects.make();
    e->instance = c->instance;
    *effect = reinterpret_cast<AEGP_EffectRefH>(e);
    return PF_Err_NONE;
}

const AEGP_PFInterfaceSuite1 pf_interface_suite = {.AEGP_GetEffectLayer = get_effect_layer,
                                                   .AEGP_GetNewEffectForEffect = get_new_effect_for_effect};
// Premiere Pro has the suite, but not these functions.
const AEGP_PFInterfaceSuite1 pf_interface_suite_premiere = {};

// ---- AEGP Effect

effect_object* live_effect(host_state& s, AEGP_EffectRefH h, const char* call)
{
    return live_object(s, s.effects, h, call, "effect reference");
}

A_Err dispose_effect(AEGP_EffectRefH h)
{
    AE_HOST_OR(bad);
    effect_object* e = live_effect(*s, h, "AEGP_DisposeEffect");
    if (e == nullptr)
        return bad;
    e->live = false;
    return PF_Err_NONE;
}

// Versions 1 and 2 (AEGP_EffectSuite2 is the same record up to AEGP_DisposeEffect).
const AEGP_EffectSuite1 effect_suite = {
    .AEGP_GetLayerNumEffects = unserved_slot<"AEGP_GetLayerNumEffects">(),
    .AEGP_GetLayerEffectByIndex = unserved_slot<"AEGP_GetLayerEffectByIndex">(),
    .AEGP_GetInstalledKeyFromLayerEffect = unserved_slot<"AEGP_GetInstalledKeyFromLayerEffect">(),
    .AEGP_GetEffectParamUnionByIndex = unserved_slot<"AEGP_GetEffectParamUnionByIndex">(),
    .AEGP_GetEffectFlags = unserved_slot<"AEGP_GetEffectFlags">(),
    .AEGP_SetEffectFlags = unserved_slot<"AEGP_SetEffectFlags">(),
    .AEGP_ReorderEffect = unserved_slot<"AEGP_ReorderEffect">(),
    .AEGP_EffectCallGeneric = unserved_slot<"AEGP_EffectCallGeneric">(),
    .AEGP_DisposeEffect = dispose_effect};

// ---- AEGP Stream

stream_object* live_stream(host_state& s, AEGP_StreamRefH h, const char* call)
{
    return live_object(s, s.streams, h, call, "stream");
}

A_Err get_effect_num_param_streams(AEGP_EffectRefH h, A_long* n)
{
    AE_HOST_OR(bad);
    effect_object* e = live_effect(*s, h, "AEGP_GetEffectNumParamStreams");
    if (e == nullptr)
        return bad;
    if (n == nullptr)
        return refused(*s, "AEGP_GetEffectNumParamStreams", "the address for the count is null");
    *n = static_cast<A_long>(s->instance(e->instance)->params.size());
    return PF_Err_NONE;
}

A_Err get_new_effect_stream_by_index(AEGP_PluginID, AEGP_EffectRefH h, PF_ParamIndex index, AEGP_StreamRefH* out)
{
    AE_HOST_OR(bad);
    effect_object* e = live_effect(*s, h, "AEGP_GetNewEffectStreamByIndex");
    if (e == nullptr)
        return bad;
    if (out == nullptr)
        return refused(*s, "AEGP_GetNewEffectStreamByIndex", "the address for the stream is null");
    const std::size_t n = s->instance(e->instance)->params.size();
    if (index < 0 || static_cast<std::size_t>(index) >= n)
        return refused(*s, "AEGP_GetNewEffectStreamByIndex",
                       "index " + std::to_string(index) + " is not one of the effect's " + std::to_string(n)
                           + " parameter streams",
                       PF_Err_INVALID_INDEX);
    stream_object* st = s->streams.make();
    st->instance = e->instance;
    st->index = index;
    *out = reinterpret_cast<AEGP_StreamRefH>(st);
    return PF_Err_NONE;
}

A_Err dispose_stream(AEGP_StreamRefH h)
{
    AE_HOST_OR(bad);
    stream_object* st = live_stream(*s, h, "AEGP_DisposeStream");
    if (st == nullptr)
        return bad;
    st->live = false;
    return PF_Err_NONE;
}

A_u_char byte_of(double v)
{
    const double scaled = v * 255.0;
    return static_cast<A_u_char>(scaled <= 0.0 ? 0.0 : scaled >= 255.0 ? 255.0 : scaled);
}

A_Err set_stream_value(AEGP_PluginID, AEGP_StreamRefH h, AEGP_StreamValue2* value)
{
    AE_HOST_OR(bad);
    stream_object* st = live_stream(*s, h, "AEGP_SetStreamValue");
    if (st == nullptr)
        return bad;
    const command_context* c = some_context(*s);
    if (value == nullptr)
        return refused(*s, "AEGP_SetStreamValue", "the value is null");
    // Values change through streams while the user works, never in a render
    // or the update of the parameters' looks.
    if (!allowed_during(c, {PF_Cmd_USER_CHANGED_PARAM, PF_Cmd_DO_DIALOG, PF_Cmd_EVENT}))
        return refused(*s, "AEGP_SetStreamValue",
                       "stream values cannot be set during " + (c ? command_name(c->cmd) : std::string("no command")));
    instance_data* inst = s->instance(st->instance);
    PF_ParamDef& p = inst->params[static_cast<std::size_t>(st->index)];
    const double v = value->val.one_d;
    switch (p.param_type) {
    case PF_Param_FLOAT_SLIDER:
        if (!std::isfinite(v))
            return refused(*s, "AEGP_SetStreamValue", "the value is not a number");
        p.u.fs_d.value = std::clamp(v, double(p.u.fs_d.valid_min), double(p.u.fs_d.valid_max));
        break;
    case PF_Param_SLIDER:
        if (!std::isfinite(v))
            return refused(*s, "AEGP_SetStreamValue", "the value is not a number");
        p.u.sd.value = static_cast<PF_ParamValue>(
            std::clamp(std::lround(v), long(p.u.sd.valid_min), long(p.u.sd.valid_max)));
        break;
    case PF_Param_CHECKBOX: p.u.bd.value = v != 0.0 ? 1 : 0; break;
    case PF_Param_POPUP:
        if (v != std::trunc(v) || v < 1 || v > p.u.pd.num_choices)
            return refused(*s, "AEGP_SetStreamValue", "popup " + std::to_string(st->index) + " has no entry "
                                                          + number_text(v));
        p.u.pd.value = static_cast<PF_ParamValue>(v);
        break;
    case PF_Param_COLOR: {
        const AEGP_ColorVal& k = value->val.color;
        p.u.cd.value = PF_Pixel{byte_of(k.alphaF), byte_of(k.redF), byte_of(k.greenF), byte_of(k.blueF)};
        inst->stream_colors[st->index] = k;
        break;
    }
    default:
        return refused(*s, "AEGP_SetStreamValue", "parameter " + std::to_string(st->index) + " has no settable value");
    }
    stream_write w;
    w.instance = st->instance;
    w.index = st->index;
    w.param_type = p.param_type;
    w.value = value->val;
    w.command = c->cmd;
    s->stream_writes.push_back(w);
    return PF_Err_NONE;
}

// Version 7 has no value function the stand-in serves: its values are of
// the earlier record.
const AEGP_StreamSuite2 stream_suite2 = {
    .AEGP_IsStreamLegal = unserved_slot<"AEGP_IsStreamLegal">(),
    .AEGP_CanVaryOverTime = unserved_slot<"AEGP_CanVaryOverTime">(),
    .AEGP_GetValidInterpolations = unserved_slot<"AEGP_GetValidInterpolations">(),
    .AEGP_GetNewLayerStream = unserved_slot<"AEGP_GetNewLayerStream">(),
    .AEGP_GetEffectNumParamStreams = get_effect_num_param_streams,
    .AEGP_GetNewEffectStreamByIndex = get_new_effect_stream_by_index,
    .AEGP_GetNewMaskStream = unserved_slot<"AEGP_GetNewMaskStream">(),
    .AEGP_DisposeStream = dispose_stream};
const AEGP_StreamSuite4 stream_suite4 = {
    .AEGP_IsStreamLegal = stream_suite2.AEGP_IsStreamLegal,
    .AEGP_CanVaryOverTime = stream_suite2.AEGP_CanVaryOverTime,
    .AEGP_GetValidInterpolations = stream_suite2.AEGP_GetValidInterpolations,
    .AEGP_GetNewLayerStream = stream_suite2.AEGP_GetNewLayerStream,
    .AEGP_GetEffectNumParamStreams = get_effect_num_param_streams,
    .AEGP_GetNewEffectStreamByIndex = get_new_effect_stream_by_index,
    .AEGP_GetNewMaskStream = stream_suite2.AEGP_GetNewMaskStream,
    .AEGP_DisposeStream = dispose_stream,
    .AEGP_GetStreamName = unserved_slot<"AEGP_GetStreamName">(),
    .AEGP_GetStreamUnitsText = unserved_slot<"AEGP_GetStreamUnitsText">(),
    .AEGP_GetStreamProperties = unserved_slot<"AEGP_GetStreamProperties">(),
    .AEGP_IsStreamTimevarying = unserved_slot<"AEGP_IsStreamTimevarying">(),
    .AEGP_GetStreamType = unserved_slot<"AEGP_GetStreamType">(),
    .AEGP_GetNewStreamValue = unserved_slot<"AEGP_GetNewStreamValue">(),
    .AEGP_DisposeStreamValue = unserved_slot<"AEGP_DisposeStreamValue">(),
    .AEGP_SetStreamValue = set_stream_value};

// ---- AEGP Dynamic Stream

A_Err get_dynamic_stream_flags(AEGP_StreamRefH h, AEGP_DynStreamFlags* flags)
{
    AE_HOST_OR(bad);
    stream_object* st = live_stream(*s, h, "AEGP_GetDynamicStreamFlags");
    if (st == nullptr)
        return bad;
    if (flags == nullptr)
        return refused(*s, "AEGP_GetDynamicStreamFlags", "the address for the flags is null");
    *flags = s->instance(st->instance)->stream_flags[st->index];
    return PF_Err_NONE;
}

A_Err set_dynamic_stream_flag(AEGP_StreamRefH h, AEGP_DynStreamFlags one_flag, A_Boolean undoable, A_Boolean set)
{
    AE_HOST_OR(bad);
    stream_object* st = live_stream(*s, h, "AEGP_SetDynamicStreamFlag");
    if (st == nullptr)
        return bad;
    const command_context* c = some_context(*s);
    // The eyeball and the hidden flag are the ones that can be set, and a
    // change that is not undoable may only hide or show.
    if (one_flag != AEGP_DynStreamFlag_HIDDEN && one_flag != AEGP_DynStreamFlag_ACTIVE_EYEBALL)
        return refused(*s, "AEGP_SetDynamicStreamFlag",
                       "flag " + std::to_string(one_flag) + " is not one flag that can be set (active eyeball, hidden)");
    if (!undoable && one_flag != AEGP_DynStreamFlag_HIDDEN)
        return refused(*s, "AEGP_SetDynamicStreamFlag", "a change that is not undoable may only set the hidden flag");
    if (!allowed_during(c, {PF_Cmd_UPDATE_PARAMS_UI, PF_Cmd_USER_CHANGED_PARAM, PF_Cmd_DO_DIALOG, PF_Cmd_EVENT,
                            PF_Cmd_SEQUENCE_SETUP, PF_Cmd_SEQUENCE_RESETUP}))
        return refused(*s, "AEGP_SetDynamicStreamFlag",
                       "stream flags cannot be set during " + (c ? command_name(c->cmd) : std::string("no command")));
    if (undoable && c->cmd == PF_Cmd_UPDATE_PARAMS_UI)
        return refused(*s, "AEGP_SetDynamicStreamFlag", "an undoable change during update-params-UI");
    AEGP_DynStreamFlags& f = s->instance(st->instance)->stream_flags[st->index];
    f = set ? (f | one_flag) : (f & ~one_flag);
    return PF_Err_NONE;
}

const AEGP_DynamicStreamSuite4 dynamic_stream_suite = {
    .AEGP_GetNewStreamRefForLayer = unserved_slot<"AEGP_GetNewStreamRefForLayer">(),
    .AEGP_GetNewStreamRefForMask = unserved_slot<"AEGP_GetNewStreamRefForMask">(),
    .AEGP_GetStreamDepth = unserved_slot<"AEGP_GetStreamDepth">(),
    .AEGP_GetStreamGroupingType = unserved_slot<"AEGP_GetStreamGroupingType">(),
    .AEGP_GetNumStreamsInGroup = unserved_slot<"AEGP_GetNumStreamsInGroup">(),
    .AEGP_GetDynamicStreamFlags = get_dynamic_stream_flags,
    .AEGP_SetDynamicStreamFlag = set_dynamic_stream_flag};

// ---- AEGP Item: the active composition and its view

A_Err get_active_item(AEGP_ItemH* item)
{
    AE_HOST_OR(bad);
    if (item == nullptr)
        return refused(*s, "AEGP_GetActiveItem", "the address for the item is null");
    *item = s->config.active_item ? reinterpret_cast<AEGP_ItemH>(&s->item_token) : nullptr;
    return PF_Err_NONE;
}

A_Err get_item_mru_view(AEGP_ItemH item, AEGP_ItemViewP* view)
{
    AE_HOST_OR(bad);
    if (item == nullptr || item != reinterpret_cast<AEGP_ItemH>(&s->item_token) || !s->config.active_item)
        return refused(*s, "AEGP_GetItemMRUView", "the item is not one the host has");
    if (view == nullptr)
        return refused(*s, "AEGP_GetItemMRUView", "the address for the view is null");
    *view = s->config.item_has_view ? reinterpret_cast<AEGP_ItemViewP>(&s->view_token) : nullptr;
    return PF_Err_NONE;
}

const AEGP_ItemSuite8 item_suite = {
    .AEGP_GetFirstProjItem = unserved_slot<"AEGP_GetFirstProjItem">(),
    .AEGP_GetNextProjItem = unserved_slot<"AEGP_GetNextProjItem">(),
    .AEGP_GetActiveItem = get_active_item,
    .AEGP_IsItemSelected = unserved_slot<"AEGP_IsItemSelected">(),
    .AEGP_SelectItem = unserved_slot<"AEGP_SelectItem">(),
    .AEGP_GetItemType = unserved_slot<"AEGP_GetItemType">(),
    .AEGP_GetTypeName = unserved_slot<"AEGP_GetTypeName">(),
    .AEGP_GetItemName = unserved_slot<"AEGP_GetItemName">(),
    .AEGP_SetItemName = unserved_slot<"AEGP_SetItemName">(),
    .AEGP_GetItemID = unserved_slot<"AEGP_GetItemID">(),
    .AEGP_GetItemFlags = unserved_slot<"AEGP_GetItemFlags">(),
    .AEGP_SetItemUseProxy = unserved_slot<"AEGP_SetItemUseProxy">(),
    .AEGP_GetItemParentFolder = unserved_slot<"AEGP_GetItemParentFolder">(),
    .AEGP_SetItemParentFolder = unserved_slot<"AEGP_SetItemParentFolder">(),
    .AEGP_GetItemDuration = unserved_slot<"AEGP_GetItemDuration">(),
    .AEGP_GetItemCurrentTime = unserved_slot<"AEGP_GetItemCurrentTime">(),
    .AEGP_GetItemDimensions = unserved_slot<"AEGP_GetItemDimensions">(),
    .AEGP_GetItemPixelAspectRatio = unserved_slot<"AEGP_GetItemPixelAspectRatio">(),
    .AEGP_DeleteItem = unserved_slot<"AEGP_DeleteItem">(),
    .AEGP_CreateNewFolder = unserved_slot<"AEGP_CreateNewFolder">(),
    .AEGP_SetItemCurrentTime = unserved_slot<"AEGP_SetItemCurrentTime">(),
    .AEGP_GetItemCommentLength = unserved_slot<"AEGP_GetItemCommentLength">(),
    .AEGP_GetItemComment = unserved_slot<"AEGP_GetItemComment">(),
    .AEGP_SetItemComment = unserved_slot<"AEGP_SetItemComment">(),
    .AEGP_GetItemLabel = unserved_slot<"AEGP_GetItemLabel">(),
    .AEGP_SetItemLabel = unserved_slot<"AEGP_SetItemLabel">(),
    .AEGP_GetItemMRUView = get_item_mru_view,
};

// ---- AEGP Layer Render Options and Render: the instance's input layer

A_Err new_from_upstream_of_effect(AEGP_PluginID, AEGP_EffectRefH h, AEGP_LayerRenderOptionsH* out)
{
    AE_HOST_OR(bad);
    effect_object* e = live_effect(*s, h, "AEGP_NewFromUpstreamOfEffect");
    if (e == nullptr)
        return bad;
    if (out == nullptr)
        return refused(*s, "AEGP_NewFromUpstreamOfEffect", "the address for the options is null");
    layer_render_options_object* o = s->render_options.make();
    o->instance = e->instance;
    *out = reinterpret_cast<AEGP_LayerRenderOptionsH>(o);
    return PF_Err_NONE;
}

A_Err dispose_layer_render_options(AEGP_LayerRenderOptionsH h)
{
    AE_HOST_OR(bad);
    layer_render_options_object* o =
        live_object(*s, s->render_options, h, "AEGP_Dispose (layer render options)", "layer render options");
    if (o == nullptr)
        return bad;
    o->live = false;
    return PF_Err_NONE;
}

const AEGP_LayerRenderOptionsSuite2 layer_render_options_suite = {
    .AEGP_NewFromLayer = unserved_slot<"AEGP_NewFromLayer">(),
    .AEGP_NewFromUpstreamOfEffect = new_from_upstream_of_effect,
    .AEGP_NewFromDownstreamOfEffect = unserved_slot<"AEGP_NewFromDownstreamOfEffect">(),
    .AEGP_Duplicate = unserved_slot<"AEGP_Duplicate">(),
    .AEGP_Dispose = dispose_layer_render_options};

A_Err render_and_checkout_layer_frame(AEGP_LayerRenderOptionsH h, AEGP_RenderSuiteCheckForCancel cancel,
                                      AEGP_CancelRefcon refcon, AEGP_FrameReceiptH* receipt)
{
    AE_HOST_OR(bad);
    layer_render_options_object* o =
        live_object(*s, s->render_options, h, "AEGP_RenderAndCheckoutLayerFrame", "layer render options");
    if (o == nullptr)
        return bad;
    if (receipt == nullptr)
        return refused(*s, "AEGP_RenderAndCheckoutLayerFrame", "the address for the receipt is null");
    if (cancel != nullptr) {
        A_Boolean cancelled = 0;
        if (cancel(refcon, &cancelled) != PF_Err_NONE || cancelled)
            return PF_Interrupt_CANCEL;
    }
    const std::shared_ptr<world> input = s->instance(o->instance)->input;
    if (s->faults.fail_layer_renders || input == nullptr)
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    world_object* w = s->aegp_worlds.make();
    w->pixels = std::make_unique<world>(input->width(), input->height(), input->depth(), s->config.row_padding);
    w->pixels->copy_pixels_from(*input);
    w->type = type_of_depth(input->depth());
    w->in_receipt = true;
    receipt_object* r = s->receipts.make();
    r->world = w;
    *receipt = reinterpret_cast<AEGP_FrameReceiptH>(r);
    return PF_Err_NONE;
}

A_Err checkin_frame(AEGP_FrameReceiptH h)
{
    AE_HOST_OR(bad);
    receipt_object* r = live_object(*s, s->receipts, h, "AEGP_CheckinFrame", "frame receipt");
    if (r == nullptr)
        return bad;
    r->world->pixels.reset();
    r->world->live = false;
    r->live = false;
    return PF_Err_NONE;
}

A_Err get_receipt_world(AEGP_FrameReceiptH h, AEGP_WorldH* out)
{
    AE_HOST_OR(bad);
    receipt_object* r = live_object(*s, s->receipts, h, "AEGP_GetReceiptWorld", "frame receipt");
    if (r == nullptr)
        return bad;
    if (out == nullptr)
        return refused(*s, "AEGP_GetReceiptWorld", "the address for the world is null");
    *out = reinterpret_cast<AEGP_WorldH>(r->world);
    return PF_Err_NONE;
}

// Version 5's layer render: the plain layer or the effect's input are the
// same frame here, the instance's input layer.
A_Err render_and_checkout_layer_frame_v5(AEGP_LayerRenderOptionsH h, A_Boolean, AEGP_RenderSuiteCheckForCancel cancel,
                                         AEGP_CancelRefcon refcon, AEGP_FrameReceiptH* receipt)
{
    return render_and_checkout_layer_frame(h, cancel, refcon, receipt);
}

const AEGP_RenderSuite4 render_suite4 = {.AEGP_RenderAndCheckoutFrame = unserved_slot<"AEGP_RenderAndCheckoutFrame">(),
                                         .AEGP_RenderAndCheckoutLayerFrame = render_and_checkout_layer_frame_v5,
                                         .AEGP_CheckinFrame = checkin_frame,
                                         .AEGP_GetReceiptWorld = get_receipt_world};
// Synchronous renders only.
const AEGP_RenderSuite5 render_suite5 = {
    .AEGP_RenderAndCheckoutFrame = render_suite4.AEGP_RenderAndCheckoutFrame,
    .AEGP_RenderAndCheckoutLayerFrame = render_and_checkout_layer_frame,
    .AEGP_RenderAndCheckoutLayerFrame_Async = unserved_slot<"AEGP_RenderAndCheckoutLayerFrame_Async">(),
    .AEGP_CancelAsyncRequest = unserved_slot<"AEGP_CancelAsyncRequest">(),
    .AEGP_CheckinFrame = checkin_frame,
    .AEGP_GetReceiptWorld = get_receipt_world};

// ---- colour settings: the view's transform is the identity

bool is_view(host_state& s, AEGP_ItemViewP v)
{
    return v != nullptr && v == reinterpret_cast<AEGP_ItemViewP>(&s.view_token) && s.config.item_has_view;
}

A_Err does_view_have_color_space_xform(AEGP_ItemViewP view, A_Boolean* has)
{
    AE_HOST_OR(bad);
    if (!is_view(*s, view))
        return refused(*s, "AEGP_DoesViewHaveColorSpaceXform", "the view is not one the host has");
    if (has == nullptr)
        return refused(*s, "AEGP_DoesViewHaveColorSpaceXform", "the address for the answer is null");
    *has = s->config.view_has_color_transform ? 1 : 0;
    return PF_Err_NONE;
}

float sample(const world& w, A_long x, A_long y, int c)
{
    if (w.depth() == 8)
        return reinterpret_cast<const A_u_char*>(w.pixel8(x, y))[c] / 255.0f;
    if (w.depth() == 16)
        return reinterpret_cast<const A_u_short*>(w.pixel16(x, y))[c] / 32768.0f;
    return reinterpret_cast<const float*>(w.pixel32(x, y))[c];
}

void put(world& w, A_long x, A_long y, int c, float v)
{
    if (w.depth() == 32) {
        reinterpret_cast<float*>(w.pixel32(x, y))[c] = v;
        return;
    }
    const float clamped = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
    if (w.depth() == 8)
        reinterpret_cast<A_u_char*>(w.pixel8(x, y))[c] = static_cast<A_u_char>(std::lround(clamped * 255.0f));
    else
        reinterpret_cast<A_u_short*>(w.pixel16(x, y))[c] = static_cast<A_u_short>(std::lround(clamped * 32768.0f));
}

A_Err xform_working_to_view_color_space(AEGP_ItemViewP view, AEGP_WorldH src, AEGP_WorldH dst)
{
    AE_HOST_OR(bad);
    if (!is_view(*s, view))
        return refused(*s, "AEGP_XformWorkingToViewColorSpace", "the view is not one the host has");
    world_object* from = live_world(*s, src, "AEGP_XformWorkingToViewColorSpace");
    world_object* to = live_world(*s, dst, "AEGP_XformWorkingToViewColorSpace");
    if (from == nullptr || to == nullptr)
        return bad;
    if (from->pixels->width() != to->pixels->width() || from->pixels->height() != to->pixels->height())
        return refused(*s, "AEGP_XformWorkingToViewColorSpace", "the two worlds differ in size");
    ++s->color_transforms;
    if (from == to)
        return PF_Err_NONE;
    for (A_long y = 0; y < from->pixels->height(); ++y)
        for (A_long x = 0; x < from->pixels->width(); ++x)
            for (int c = 0; c < 4; ++c)
                put(*to->pixels, x, y, c, sample(*from->pixels, x, y, c));
    return PF_Err_NONE;
}


const AEGP_ColorSettingsSuite2 color_settings_suite = {
    .AEGP_GetBlendingTables = unserved_slot<"AEGP_GetBlendingTables">(),
    .AEGP_DoesViewHaveColorSpaceXform = does_view_have_color_space_xform,
    .AEGP_XformWorkingToViewColorSpace = xform_working_to_view_color_space};

// ---- the basic suite

struct offered_suite {
    const char* name;
    std::int32_t version;
    const void* after_effects;
    const void* premiere;          // null: After Effects only
};

const offered_suite offered[] = {
    {kPFHandleSuite, kPFHandleSuiteVersion1, &handle_suite_table, &handle_suite_table},
    {kPFANSISuite, kPFANSISuiteVersion1, &ansi_suite(), &ansi_suite()},
    {kPFEffectUISuite, kPFEffectUISuiteVersion1, &effect_ui_suite, &effect_ui_suite},
    {kPFParamUtilsSuite, kPFParamUtilsSuiteVersion3, &param_utils_suite, &param_utils_suite},
    {kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1, &pf_interface_suite, &pf_interface_suite_premiere},
    // Premiere Pro answers no AEGP calls: the PF Interface suite is there,
    // its functions are not, and the rest is After Effects' alone.
    {kAEGPColorSettingsSuite, kAEGPColorSettingsSuiteVersion2, &color_settings_suite, nullptr},
    {kAEGPWorldSuite, kAEGPWorldSuiteVersion3, &world_suite, nullptr},
    {kAEGPStreamSuite, kAEGPStreamSuiteVersion2, &stream_suite2, nullptr},
    {kAEGPStreamSuite, kAEGPStreamSuiteVersion4, &stream_suite4, nullptr},
    {kAEGPDynamicStreamSuite, kAEGPDynamicStreamSuiteVersion4, &dynamic_stream_suite, nullptr},
    {kAEGPEffectSuite, kAEGPEffectSuiteVersion1, &effect_suite, nullptr},
    {kAEGPEffectSuite, kAEGPEffectSuiteVersion2, &effect_suite, nullptr},
    {kAEGPItemSuite, kAEGPItemSuiteVersion8, &item_suite, nullptr},
    {kAEGPLayerRenderOptionsSuite, kAEGPLayerRenderOptionsSuiteVersion2, &layer_render_options_suite, nullptr},
    {kAEGPRenderSuite, kAEGPRenderSuiteVersion4, &render_suite4, nullptr},
    {kAEGPRenderSuite, kAEGPRenderSuiteVersion5, &render_suite5, nullptr},
};

SPErr acquire_suite(const char* name, std::int32_t version, const void** suite)
{
    AE_HOST_OR(kSPSuiteNotFoundError);
    if (suite == nullptr || name == nullptr)
        return refused(*s, "AcquireSuite", "a null name or address for the suite", kSPSuiteNotFoundError);
    *suite = nullptr;
    const std::string what = std::string("\"") + name + "\" version " + std::to_string(version);
    if (s->withheld.count({name, version}) != 0 || s->withheld.count({name, -1}) != 0)
        return refused(*s, "AcquireSuite", what + " is withheld", kSPSuiteNotFoundError);
    bool known_name = false;
    for (const auto& o : offered) {
        if (std::strcmp(o.name, name) != 0)
            continue;
        known_name = true;
        if (o.version != version)
            continue;
        const void* table = s->premiere() ? o.premiere : o.after_effects;
        if (table == nullptr)
            return refused(*s, "AcquireSuite", what + " is not in " + name_of(s->config.app),
                           kSPSuiteNotFoundError);
        ++s->acquired[{name, version}];
        *suite = table;
        return kSPNoError;
    }
    return refused(*s, "AcquireSuite", what + (known_name ? " is not a version the host offers" : " is not a suite the host has"),
                   kSPSuiteNotFoundError);
}

SPErr release_suite(const char* name, std::int32_t version)
{
    AE_HOST_OR(kSPSuiteNotFoundError);
    if (name == nullptr)
        return refused(*s, "ReleaseSuite", "a null name", kSPSuiteNotFoundError);
    const auto it = s->acquired.find({name, version});
    if (it == s->acquired.end() || it->second == 0)
        return refused(*s, "ReleaseSuite", std::string("\"") + name + "\" version " + std::to_string(version)
                                               + " was not acquired",
                       kSPSuiteNotFoundError);
    --it->second;
    return kSPNoError;
}

std::int32_t is_equal(const char* a, const char* b) { return a != nullptr && b != nullptr && std::strcmp(a, b) == 0; }

std::set<void*> blocks;

SPErr allocate_block(std::size_t size, void** block)
{
    AE_HOST_OR(kSPSuiteNotFoundError);
    if (block == nullptr)
        return refused(*s, "AllocateBlock", "the address for the block is null", kSPSuiteNotFoundError);
    *block = std::malloc(size == 0 ? 1 : size);
    if (*block != nullptr)
        blocks.insert(*block);
    return *block != nullptr ? kSPNoError : PF_Err_OUT_OF_MEMORY;
}

SPErr free_block(void* block)
{
    AE_HOST_OR(kSPSuiteNotFoundError);
    if (blocks.erase(block) == 0)
        return refused(*s, "FreeBlock", "the block was not allocated by the host", kSPSuiteNotFoundError);
    std::free(block);
    return kSPNoError;
}

SPErr reallocate_block(void* block, std::size_t size, void** moved)
{
    AE_HOST_OR(kSPSuiteNotFoundError);
    if (moved == nullptr || (block != nullptr && blocks.count(block) == 0))
        return refused(*s, "ReallocateBlock", "the block was not allocated by the host", kSPSuiteNotFoundError);
    void* p = std::realloc(block, size == 0 ? 1 : size);
    if (p == nullptr)
        return PF_Err_OUT_OF_MEMORY;
    blocks.erase(block);
    blocks.insert(p);
    *moved = p;
    return kSPNoError;
}

SPErr undefined()
{
    AE_HOST_OR(kSPSuiteNotFoundError);
    return refused(*s, "Undefined", "the basic suite's undefined function", kSPSuiteNotFoundError);
}

const SPBasicSuite basic = {.AcquireSuite = acquire_suite,
                            .ReleaseSuite = release_suite,
                            .IsEqual = is_equal,
                            .AllocateBlock = allocate_block,
                            .FreeBlock = free_block,
                            .ReallocateBlock = reallocate_block,
                            .Undefined = undefined};

} // namespace

const SPBasicSuite* basic_suite() { return &basic; }

} // namespace ae_host
