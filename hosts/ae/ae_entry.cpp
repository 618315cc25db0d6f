// The entry point of Velora.aex, where commands are dispatched and anything
// thrown becomes an error code for the host, and the global commands.
#include <windows.h>

#include <cstring>
#include <new>
#include <string>

#include "core/framework/log.h"
#include "core/framework/module.h"
#include "hosts/ae/ae_commands.h"
#include "hosts/ae/ae_globals.h"
#include "hosts/ae/aex_host_interface.h"
#include "hosts/common/about_text.h"
#include "hosts/common/display_grid.h"

namespace kl1::aex {

namespace {

constexpr A_long application_after_effects = ae_four_cc("FXTC");
constexpr A_long application_premiere = ae_four_cc("PrMr");

A_u_long my_version_of(const version_info& v)
{
    return PF_VERSION(static_cast<A_u_long>(v.major), static_cast<A_u_long>(v.minor), static_cast<A_u_long>(v.third),
                      PF_Stage_DEVELOP, static_cast<A_u_long>(v.fourth));
}

// Every colour of the 18-step grid, red outermost, alpha 1.
void fill_color_grid(PF_PixelFloat* pixels)
{
    std::memset(pixels, 0, sizeof(PF_PixelFloat) * grid_colors);
    PF_PixelFloat* p = pixels;
    constexpr float scale = 1.0f / 255.0f;
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 15)
            for (int b = 0; b < 256; b += 15)
                *p++ = {1.0f, static_cast<float>(r) * scale, static_cast<float>(g) * scale,
                        static_cast<float>(b) * scale};
}

void dispose_world(const AEGP_WorldSuite3& worlds, AEGP_WorldH& world)
{
    if (world != nullptr) {
        worlds.AEGP_Dispose(world);
        world = nullptr;
    }
}

} // namespace

PF_Err About(PF_InData* in_data, PF_OutData* out_data)
{
    std::shared_ptr<icomponent_v1> component(create_ccomponent());
    if (!component)
        return PF_Err_OUT_OF_MEMORY;
    auto host = std::make_shared<aex_host_interface>(component);
    component->set_host(host);
    const std::string text = about_text(*component, *host).substr(0, PF_MAX_EFFECT_MSG_LEN);

    {
        suite_cache suites(in_data->pica_basicP);
        suites.ansi_suite().sprintf(out_data->return_msg, "%s", text.c_str());
    }
    component->detach_host();
    return PF_Err_NONE;
}

PF_Err GlobalSetup(PF_InData* in_data, PF_OutData* out_data)
{
    suite_cache suites(in_data->pica_basicP);
    std::unique_ptr<icomponent_v1> component(create_ccomponent());
    if (!component)
        return PF_Err_OUT_OF_MEMORY;
    out_data->my_version = my_version_of(component->get_version());
    out_data->out_flags = PF_OutFlag_SEQUENCE_DATA_NEEDS_FLATTENING | PF_OutFlag_I_DO_DIALOG
                        | PF_OutFlag_PIX_INDEPENDENT | PF_OutFlag_CUSTOM_UI | PF_OutFlag_DEEP_COLOR_AWARE
                        | PF_OutFlag_SEND_UPDATE_PARAMS_UI;
    out_data->out_flags2 = PF_OutFlag2_DOESNT_NEED_EMPTY_PIXELS
                         | PF_OutFlag2_PPRO_DO_NOT_CLONE_SEQUENCE_DATA_FOR_RENDER
                         | PF_OutFlag2_SUPPORTS_THREADED_RENDERING
                         | PF_OutFlag2_MUTABLE_RENDER_SEQUENCE_DATA_SLOWER;

    if (in_data->utils != nullptr && in_data->utils->get_platform_data != nullptr) {
        void* module = get_module_handle();
        in_data->utils->get_platform_data(in_data->effect_ref, PF_PlatData_RES_DLLINSTANCE, &module);
        set_module_handle(module);
    }

    if (in_data->appl_id == application_after_effects) {
        detected_host_kind = host_after_effects;
        const AEGP_WorldSuite3& worlds = suites.world_suite();
        // A second set-up without a set-down between makes the worlds anew.
        dispose_world(worlds, color_grid_world);
        dispose_world(worlds, view_color_grid_world);
        worlds.AEGP_New(0, AEGP_WorldType_32, grid_colors, 1, &color_grid_world);
        worlds.AEGP_New(0, AEGP_WorldType_32, grid_colors, 1, &view_color_grid_world);
        PF_PixelFloat* pixels = nullptr;
        if (color_grid_world != nullptr && worlds.AEGP_GetBaseAddr32(color_grid_world, &pixels) == 0
            && pixels != nullptr)
            fill_color_grid(pixels);
    } else if (in_data->appl_id == application_premiere) {
        detected_host_kind = host_premiere_pro;
    }
    return PF_Err_NONE;
}

PF_Err GlobalSetdown(PF_InData* in_data, PF_OutData*)
{
    suite_cache suites(in_data->pica_basicP);
    if (color_grid_world != nullptr)
        dispose_world(suites.world_suite(), color_grid_world);
    if (view_color_grid_world != nullptr)
        dispose_world(suites.world_suite(), view_color_grid_world);
    while (auto entry = ae_instance_map.take_first())
        if (entry->second)
            entry->second->detach_host();
    return PF_Err_NONE;
}

namespace {

PF_Err dispatch(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                void* extra)
{
    switch (cmd) {
    case PF_Cmd_ABOUT: return About(in_data, out_data);
    case PF_Cmd_GLOBAL_SETUP: return GlobalSetup(in_data, out_data);
    case PF_Cmd_GLOBAL_SETDOWN: return GlobalSetdown(in_data, out_data);
    case PF_Cmd_PARAMS_SETUP: return ParamsSetup(in_data, out_data, params, output);
    case PF_Cmd_SEQUENCE_SETUP: return SequenceSetup(in_data, out_data);
    case PF_Cmd_SEQUENCE_RESETUP: return SequenceResetup(in_data, out_data);
    case PF_Cmd_SEQUENCE_FLATTEN: return SequenceFlatten(in_data, out_data);
    case PF_Cmd_SEQUENCE_SETDOWN: return SequenceSetdown(in_data, out_data);
    case PF_Cmd_DO_DIALOG: return DoDialog(in_data, out_data, params);
    case PF_Cmd_FRAME_SETUP: return FrameSetup(in_data, params);
    case PF_Cmd_RENDER: return AeRender(in_data, params, output);
    case PF_Cmd_FRAME_SETDOWN: return FrameSetdown(in_data);
    case PF_Cmd_USER_CHANGED_PARAM:
        UserChangedParam(in_data, out_data, params, static_cast<PF_UserChangedParamExtra*>(extra));
        return PF_Err_NONE;
    case PF_Cmd_UPDATE_PARAMS_UI: return UpdateParamsUI(in_data, out_data, params);
    default: return PF_Err_NONE;
    }
}

// Which records a command reads: without them it cannot run.
bool has_records(PF_Cmd cmd, const PF_InData* in_data, const PF_OutData* out_data, PF_ParamDef* params[],
                 const PF_LayerDef* output)
{
    switch (cmd) {
    case PF_Cmd_FRAME_SETDOWN: return in_data != nullptr;
    case PF_Cmd_FRAME_SETUP: return in_data != nullptr && params != nullptr;
    case PF_Cmd_RENDER: return in_data != nullptr && params != nullptr && params[0] != nullptr && output != nullptr;
    case PF_Cmd_PARAMS_SETUP: return in_data != nullptr && out_data != nullptr;
    case PF_Cmd_DO_DIALOG:
    case PF_Cmd_USER_CHANGED_PARAM:
    case PF_Cmd_UPDATE_PARAMS_UI: return in_data != nullptr && out_data != nullptr && params != nullptr;
    default: return in_data != nullptr && out_data != nullptr;
    }
}

} // namespace

PF_Err entry_point(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                   void* extra)
{
    if (cmd < 0 || cmd > PF_Cmd_QUERY_DYNAMIC_FLAGS)
        return PF_Err_NONE;
    switch (cmd) {
    case PF_Cmd_UNUSED_0:
    case PF_Cmd_EVENT:
    case PF_Cmd_GET_EXTERNAL_DEPENDENCIES:
    case PF_Cmd_COMPLETELY_GENERAL:
    case PF_Cmd_QUERY_DYNAMIC_FLAGS: return PF_Err_NONE;
    default: break;
    }
    if (!has_records(cmd, in_data, out_data, params, output)) {
        log("AE command {0} without the records it needs", cmd);
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    }
    // Nothing thrown may reach the host.
    try {
        return dispatch(cmd, in_data, out_data, params, output, extra);
    } catch (const suite_error& e) {
        log("AE command {0}: {1}", cmd, e.what());
        return e.code;
    } catch (const std::bad_alloc&) {
        log("AE command {0}: out of memory", cmd);
        return PF_Err_OUT_OF_MEMORY;
    } catch (const std::exception& e) {
        log("AE command {0} failed: {1}", cmd, e.what());
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    } catch (int code) {
        log("AE command {0}: error code {1}", cmd, code);
        return code;
    } catch (...) {
        log("AE command {0} failed (unknown exception)", cmd);
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    }
}

} // namespace kl1::aex

extern "C" __declspec(dllexport) PF_Err EntryPointFunc(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data,
                                                      PF_ParamDef* params[], PF_LayerDef* output, void* extra)
{
    return kl1::aex::entry_point(cmd, in_data, out_data, params, output, extra);
}
