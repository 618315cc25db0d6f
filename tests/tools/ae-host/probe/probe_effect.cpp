// The probe effect: a small After Effects effect whose every step the tests
// of the stand-in host know. It declares five parameters, keeps a 16-byte
// sequence data record, renders through iterate and iterate16, supervises
// two parameters, hides one through the host's stream or parameter UI, and
// grabs its input frame in its dialog as After Effects and Premiere Pro
// allow. A test's hook (probe_control.h) can take over any command.
//
// For the program's tests, PROBE_FAIL=<command number> in the environment
// makes that command fail with PF_Err_INTERNAL_STRUCT_DAMAGED, and
// PROBE_MISBEHAVE=1 makes the render lock a handle the host never made.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "probe/probe_control.h"
#include "sdk/ae/ae_suites.h"

namespace {

probe_control control{};

constexpr char sequence_magic[4] = {'p', 'r', 'o', 'b'};

struct probe_sequence {
    char magic[4];
    std::int32_t generation;   // how many instances the probe had set up when this one was
    std::int32_t flattens;     // how often it was flattened
    std::int32_t unused;
};

int generation = 0;

bool premiere(const PF_InData* in) { return in->appl_id == ae_four_cc("PrMr"); }

template <typename S>
const S* acquire(PF_InData* in, const char* name, std::int32_t version)
{
    const void* suite = nullptr;
    if (in->pica_basicP == nullptr || in->pica_basicP->AcquireSuite(name, version, &suite) != kSPNoError)
        return nullptr;
    return static_cast<const S*>(suite);
}

void release(PF_InData* in, const char* name, std::int32_t version) { in->pica_basicP->ReleaseSuite(name, version); }

int env_int(const char* name)
{
    const char* v = std::getenv(name);
    return v != nullptr ? std::atoi(v) : -1;
}

// ---- commands

PF_Err global_setup(PF_InData* in, PF_OutData* out)
{
    out->my_version = PF_VERSION(1, 2, 0, PF_Stage_DEVELOP, 0);
    out->out_flags = PF_OutFlag_SEQUENCE_DATA_NEEDS_FLATTENING | PF_OutFlag_I_DO_DIALOG | PF_OutFlag_PIX_INDEPENDENT
                   | PF_OutFlag_CUSTOM_UI | PF_OutFlag_DEEP_COLOR_AWARE | PF_OutFlag_SEND_UPDATE_PARAMS_UI;
    out->out_flags2 = PF_OutFlag2_SUPPORTS_THREADED_RENDERING;
    OutputDebugStringA("probe: global set-up\n");
    HINSTANCE module = nullptr;
    return in->utils->get_platform_data(in->effect_ref, PF_PlatData_RES_DLLINSTANCE, &module);
}

PF_Err params_setup(PF_InData* in, PF_OutData* out)
{
    PF_ParamDef def;
    PF_Err err = PF_Err_NONE;
    auto add = [&](PF_ParamType type, const char* name, A_long id) {
        def.param_type = type;
        in->utils->ansi.strcpy(def.name, name);
        def.uu.id = id;
        def.flags |= PF_ParamFlag_SUPERVISE;
        if (err == PF_Err_NONE)
            err = in->inter.add_param(in->effect_ref, -1, &def);
        std::memset(&def, 0, sizeof def);
    };

    std::memset(&def, 0, sizeof def);
    def.u.fs_d.valid_min = def.u.fs_d.slider_min = 0;
    def.u.fs_d.valid_max = def.u.fs_d.slider_max = 100;
    def.u.fs_d.value = def.u.fs_d.dephault = 50;
    def.u.fs_d.precision = 1;
    add(PF_Param_FLOAT_SLIDER, "Amount", 1);

    def.u.sd.valid_min = def.u.sd.slider_min = 0;
    def.u.sd.valid_max = def.u.sd.slider_max = 10;
    def.u.sd.value = def.u.sd.dephault = 3;
    add(PF_Param_SLIDER, "Steps", 2);

    // The texts live in buffers the probe overwrites at once: the host must
    // keep copies of its own.
    char choices[32];
    std::strcpy(choices, "Invert|Keep|Swap");
    def.u.pd.num_choices = 3;
    def.u.pd.dephault = def.u.pd.value = 1;
    def.u.pd.u.namesptr = choices;
    add(PF_Param_POPUP, "Mode", 3);
    std::memset(choices, 'x', sizeof choices - 1);

    char on[8];
    std::strcpy(on, "On");
    def.u.bd.dephault = 1;
    def.u.bd.value = 1;
    def.u.bd.u.nameptr = on;
    add(PF_Param_CHECKBOX, "Enabled", 4);
    std::strcpy(on, "gone");

    def.u.cd.value = def.u.cd.dephault = PF_Pixel{255, 10, 20, 30};
    add(PF_Param_COLOR, "Tint", 5);
    if (err != PF_Err_NONE)
        return err;

    if (!premiere(in)) {
        if (const auto* ui = acquire<PF_EffectUISuite1>(in, kPFEffectUISuite, kPFEffectUISuiteVersion1)) {
            ui->PF_SetOptionsButtonName(in->effect_ref, "Probe Options");
            release(in, kPFEffectUISuite, kPFEffectUISuiteVersion1);
        }
        PF_CustomUIInfo info{};
        info.events = PF_CustomEFlag_EFFECT;
        in->inter.register_ui(in->effect_ref, &info);
    }
    out->num_params = probe_param_count;
    return PF_Err_NONE;
}

PF_Err sequence_setup(PF_InData* in, PF_OutData* out)
{
    PF_Handle h = in->utils->host_new_handle(sizeof(probe_sequence));
    if (h == nullptr)
        return PF_Err_OUT_OF_MEMORY;
    auto* s = static_cast<probe_sequence*>(in->utils->host_lock_handle(h));
    if (s == nullptr)
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    std::memcpy(s->magic, sequence_magic, 4);
    s->generation = ++generation;
    s->flattens = 0;
    s->unused = 0;
    in->utils->host_unlock_handle(h);
    out->sequence_data = h;
    return PF_Err_NONE;
}

PF_Err sequence_resetup(PF_InData* in, PF_OutData* out)
{
    if (in->sequence_data == nullptr || in->utils->host_get_handle_size(in->sequence_data) < sizeof(probe_sequence))
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    auto* s = static_cast<probe_sequence*>(in->utils->host_lock_handle(in->sequence_data));
    const bool ours = s != nullptr && std::memcmp(s->magic, sequence_magic, 4) == 0;
    in->utils->host_unlock_handle(in->sequence_data);
    if (!ours)
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    out->sequence_data = in->sequence_data;
    return PF_Err_NONE;
}

PF_Err sequence_flatten(PF_InData* in, PF_OutData* out)
{
    if (in->sequence_data == nullptr)
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    auto* s = static_cast<probe_sequence*>(*in->sequence_data);
    ++s->flattens;
    out->sequence_data = in->sequence_data;
    return PF_Err_NONE;
}

PF_Err sequence_setdown(PF_InData* in, PF_OutData* out)
{
    if (in->sequence_data == nullptr)
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    in->utils->host_dispose_handle(in->sequence_data);
    in->sequence_data = nullptr;
    out->sequence_data = nullptr;
    return PF_Err_NONE;
}

struct render_refcon {
    A_long mode;
};

template <typename Pixel, A_long Max>
PF_Err render_pixel(void* refcon, A_long x, A_long y, Pixel* in, Pixel* out)
{
    const auto* r = static_cast<const render_refcon*>(refcon);
    if (control.visits != nullptr)
        control.visits[static_cast<std::size_t>(y) * control.visits_width + x].fetch_add(1);
    out->alpha = in->alpha;
    if (r->mode == 1) {
        out->red = static_cast<decltype(out->red)>(Max - in->red);
        out->green = static_cast<decltype(out->green)>(Max - in->green);
        out->blue = static_cast<decltype(out->blue)>(Max - in->blue);
    } else if (r->mode == 3) {
        out->red = in->blue;
        out->green = in->green;
        out->blue = in->red;
    } else {
        out->red = in->red;
        out->green = in->green;
        out->blue = in->blue;
    }
    return PF_Err_NONE;
}

PF_Err render(PF_InData* in, PF_ParamDef* params[], PF_LayerDef* output)
{
    if (env_int("PROBE_MISBEHAVE") == 1) {
        int not_a_handle = 0;
        void* p = &not_a_handle;
        in->utils->host_lock_handle(reinterpret_cast<PF_Handle>(&p));
    }
    render_refcon refcon{params[probe_mode]->u.pd.value};
    PF_EffectWorld* input = &params[0]->u.ld;
    if ((output->world_flags & PF_WorldFlag_DEEP) != 0)
        return in->utils->iterate16(in, 0, output->height, input, nullptr, &refcon, render_pixel<PF_Pixel16, 32768>,
                                    output);
    return in->utils->iterate(in, 0, output->height, input, nullptr, &refcon, render_pixel<PF_Pixel8, 255>, output);
}

PF_Err user_changed_param(PF_ParamDef* params[], const PF_UserChangedParamExtra* extra)
{
    if (extra != nullptr && extra->param_index == probe_steps) {
        params[probe_amount]->u.fs_d.value = params[probe_steps]->u.sd.value * 10.0;
        params[probe_amount]->uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;
    }
    return PF_Err_NONE;
}

// Tint shows only while Enabled is on: through the stream's hidden flag in
// After Effects, through the parameter's UI flags in Premiere Pro.
PF_Err update_params_ui(PF_InData* in, PF_ParamDef* params[])
{
    const bool hide = params[probe_enabled]->u.bd.value == 0;
    PF_Err err = PF_Err_NONE;
    if (premiere(in)) {
        const auto* utils = acquire<PF_ParamUtilsSuite3>(in, kPFParamUtilsSuite, kPFParamUtilsSuiteVersion3);
        if (utils == nullptr)
            return PF_Err_BAD_CALLBACK_PARAM;
        PF_ParamDef copy = *params[probe_tint];
        copy.ui_flags = hide ? (copy.ui_flags | PF_PUI_INVISIBLE) : (copy.ui_flags & ~PF_PUI_INVISIBLE);
        err = utils->PF_UpdateParamUI(in->effect_ref, probe_tint, &copy);
        release(in, kPFParamUtilsSuite, kPFParamUtilsSuiteVersion3);
        return err;
    }
    const auto* pf = acquire<AEGP_PFInterfaceSuite1>(in, kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1);
    const auto* streams = acquire<AEGP_StreamSuite2>(in, kAEGPStreamSuite, kAEGPStreamSuiteVersion2);
    const auto* dynamic = acquire<AEGP_DynamicStreamSuite4>(in, kAEGPDynamicStreamSuite, kAEGPDynamicStreamSuiteVersion4);
    const auto* effects = acquire<AEGP_EffectSuite1>(in, kAEGPEffectSuite, kAEGPEffectSuiteVersion2);
    if (pf == nullptr || streams == nullptr || dynamic == nullptr || effects == nullptr)
        return PF_Err_BAD_CALLBACK_PARAM;
    AEGP_EffectRefH effect = nullptr;
    AEGP_StreamRefH stream = nullptr;
    err = pf->AEGP_GetNewEffectForEffect(0, in->effect_ref, &effect);
    if (err == PF_Err_NONE)
        err = streams->AEGP_GetNewEffectStreamByIndex(0, effect, probe_tint, &stream);
    if (err == PF_Err_NONE)
        err = dynamic->AEGP_SetDynamicStreamFlag(stream, AEGP_DynStreamFlag_HIDDEN, 0, hide ? 1 : 0);
    if (stream != nullptr)
        streams->AEGP_DisposeStream(stream);
    if (effect != nullptr)
        effects->AEGP_DisposeEffect(effect);
    release(in, kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1);
    release(in, kAEGPStreamSuite, kAEGPStreamSuiteVersion2);
    release(in, kAEGPDynamicStreamSuite, kAEGPDynamicStreamSuiteVersion4);
    release(in, kAEGPEffectSuite, kAEGPEffectSuiteVersion2);
    return err;
}

void note_grabbed(const PF_EffectWorld& w)
{
    control.grabbed_width = w.width;
    control.grabbed_height = w.height;
    if (w.data == nullptr || w.width == 0 || w.height == 0)
        return;
    std::uint32_t v = 0;
    if ((w.world_flags & PF_WorldFlag_DEEP) != 0) {
        const auto* p = reinterpret_cast<const PF_Pixel16*>(w.data);
        v = (std::uint32_t(p->alpha / 128) << 24) | (std::uint32_t(p->red / 128) << 16)
          | (std::uint32_t(p->green / 128) << 8) | std::uint32_t(p->blue / 128);
    } else {
        const PF_Pixel8* p = w.data;
        v = (std::uint32_t(p->alpha) << 24) | (std::uint32_t(p->red) << 16) | (std::uint32_t(p->green) << 8) | p->blue;
    }
    control.grabbed_first_pixel = v;
}

// After Effects: the input frame through an effect reference and the AEGP
// render, and Steps set to 7 through its stream. Premiere Pro: the input
// checked out as parameter 0, and Steps set in params[] with its change flag.
PF_Err do_dialog(PF_InData* in, PF_ParamDef* params[])
{
    ++control.dialog_runs;
    HWND main = nullptr;
    PF_Err err = in->utils->get_platform_data(in->effect_ref, PF_PlatData_MAIN_WND, &main);
    control.main_window_visible = err == PF_Err_NONE && main != nullptr && IsWindowVisible(main);
    if (premiere(in)) {
        PF_ParamDef layer;
        std::memset(&layer, 0, sizeof layer);
        err = in->inter.checkout_param(in->effect_ref, 0, in->current_time, in->time_step, in->time_scale, &layer);
        if (err == PF_Err_NONE) {
            note_grabbed(layer.u.ld);
            err = in->inter.checkin_param(in->effect_ref, &layer);
        }
        params[probe_steps]->u.sd.value = 7;
        params[probe_steps]->uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;
        control.dialog_error = err;
        return err;
    }
    const auto* pf = acquire<AEGP_PFInterfaceSuite1>(in, kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1);
    const auto* options = acquire<AEGP_LayerRenderOptionsSuite2>(in, kAEGPLayerRenderOptionsSuite,
                                                                 kAEGPLayerRenderOptionsSuiteVersion2);
    const auto* render = acquire<AEGP_RenderSuite5>(in, kAEGPRenderSuite, kAEGPRenderSuiteVersion5);
    const auto* worlds = acquire<AEGP_WorldSuite3>(in, kAEGPWorldSuite, kAEGPWorldSuiteVersion3);
    const auto* streams = acquire<AEGP_StreamSuite4>(in, kAEGPStreamSuite, kAEGPStreamSuiteVersion4);
    const auto* effects = acquire<AEGP_EffectSuite1>(in, kAEGPEffectSuite, kAEGPEffectSuiteVersion1);
    if (pf == nullptr || options == nullptr || render == nullptr || worlds == nullptr || streams == nullptr
        || effects == nullptr)
        return control.dialog_error = PF_Err_BAD_CALLBACK_PARAM;
    AEGP_EffectRefH effect = nullptr;
    AEGP_LayerRenderOptionsH layer_options = nullptr;
    AEGP_FrameReceiptH receipt = nullptr;
    AEGP_WorldH frame = nullptr;
    err = pf->AEGP_GetNewEffectForEffect(0, in->effect_ref, &effect);
    control.dialog_had_effect = err == PF_Err_NONE;
    if (err == PF_Err_NONE)
        err = options->AEGP_NewFromUpstreamOfEffect(0, effect, &layer_options);
    if (err == PF_Err_NONE)
        err = render->AEGP_RenderAndCheckoutLayerFrame(layer_options, nullptr, nullptr, &receipt);
    if (err == PF_Err_NONE)
        err = render->AEGP_GetReceiptWorld(receipt, &frame);
    if (err == PF_Err_NONE) {
        PF_EffectWorld w{};
        err = worlds->AEGP_FillOutPFEffectWorld(frame, &w);
        if (err == PF_Err_NONE)
            note_grabbed(w);
    }
    if (receipt != nullptr)
        render->AEGP_CheckinFrame(receipt);
    if (layer_options != nullptr)
        options->AEGP_Dispose(layer_options);
    if (err == PF_Err_NONE) {
        AEGP_StreamRefH stream = nullptr;
        err = streams->AEGP_GetNewEffectStreamByIndex(0, effect, probe_steps, &stream);
        if (err == PF_Err_NONE) {
            AEGP_StreamValue2 value{};
            value.streamH = stream;
            value.val.one_d = 7;
            err = streams->AEGP_SetStreamValue(0, stream, &value);
            streams->AEGP_DisposeStream(stream);
        }
    }
    if (effect != nullptr)
        effects->AEGP_DisposeEffect(effect);
    release(in, kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1);
    release(in, kAEGPLayerRenderOptionsSuite, kAEGPLayerRenderOptionsSuiteVersion2);
    release(in, kAEGPRenderSuite, kAEGPRenderSuiteVersion5);
    release(in, kAEGPWorldSuite, kAEGPWorldSuiteVersion3);
    release(in, kAEGPStreamSuite, kAEGPStreamSuiteVersion4);
    release(in, kAEGPEffectSuite, kAEGPEffectSuiteVersion1);
    control.dialog_error = err;
    return err;
}

} // namespace

extern "C" __declspec(dllexport) probe_control* probe_control_block() { return &control; }

extern "C" __declspec(dllexport) PF_Err ProbeEntry(PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef* params[],
                                                   PF_LayerDef* output, void* extra)
{
    PF_Err result = PF_Err_NONE;
    if (control.hook != nullptr && control.hook(control.context, cmd, in, out, params, output, extra, &result))
        return result;
    if (cmd == env_int("PROBE_FAIL"))
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    switch (cmd) {
    case PF_Cmd_ABOUT: in->utils->ansi.sprintf(out->return_msg, "%s v%d.%d\nfor tests", "Probe", 1, 2); return 0;
    case PF_Cmd_GLOBAL_SETUP: return global_setup(in, out);
    case PF_Cmd_PARAMS_SETUP: return params_setup(in, out);
    case PF_Cmd_SEQUENCE_SETUP: return sequence_setup(in, out);
    case PF_Cmd_SEQUENCE_RESETUP: return sequence_resetup(in, out);
    case PF_Cmd_SEQUENCE_FLATTEN: return sequence_flatten(in, out);
    case PF_Cmd_SEQUENCE_SETDOWN: return sequence_setdown(in, out);
    case PF_Cmd_RENDER: return render(in, params, output);
    case PF_Cmd_USER_CHANGED_PARAM:
        return user_changed_param(params, static_cast<const PF_UserChangedParamExtra*>(extra));
    case PF_Cmd_UPDATE_PARAMS_UI: return update_params_ui(in, params);
    case PF_Cmd_DO_DIALOG: return do_dialog(in, params);
    default: return PF_Err_NONE;
    }
}
