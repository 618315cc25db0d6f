// The dialog command: the host's visible main window, the input frame through
// the AEGP layer render in After Effects and through check-out in Premiere
// Pro, the write-back each host takes, and the view's colour settings.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "probe_session.h"

namespace {

using namespace ae_host;
using ae_probe::during;
using ae_probe::probe_session;
using ae_probe::suite;

std::uint32_t first_pixel(const world& w)
{
    const auto* p = w.pixel8(0, 0);
    return (std::uint32_t(p->alpha) << 24) | (std::uint32_t(p->red) << 16) | (std::uint32_t(p->green) << 8) | p->blue;
}

TEST(AeHostDialog, AfterEffectsGivesTheInputThroughTheLayerRenderAndTakesTheStreamWrite)
{
    probe_session s(host_app::after_effects, 8, 40, 30);
    s.host.clear_records();
    ASSERT_EQ(s.host.do_dialog(*s.instance), PF_Err_NONE);
    EXPECT_EQ(s.control->dialog_runs, 1);
    EXPECT_TRUE(s.control->main_window_visible);
    EXPECT_TRUE(s.control->dialog_had_effect);
    EXPECT_EQ(s.control->grabbed_width, 40);
    EXPECT_EQ(s.control->grabbed_height, 30);
    EXPECT_EQ(s.control->grabbed_first_pixel, first_pixel(*s.input));
    EXPECT_EQ(s.instance->param(probe_steps).u.sd.value, 7);
    const auto writes = s.host.stream_writes();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].index, probe_steps);
    EXPECT_EQ(writes[0].command, PF_Cmd_DO_DIALOG);
    EXPECT_EQ(s.host.live_frame_receipts(), 0u);
    EXPECT_EQ(s.host.live_layer_render_options(), 0u);
    EXPECT_EQ(s.host.live_effect_refs(), 0u);
    EXPECT_EQ(s.host.live_worlds(), 0u);
    EXPECT_TRUE(s.host.refusals().empty());

    // The main window belongs to the host's own thread.
    DWORD window_thread = 0;
    s.host.run_on_main_window_thread([&] { window_thread = GetCurrentThreadId(); });
    EXPECT_EQ(GetWindowThreadProcessId(static_cast<HWND>(s.host.main_window()), nullptr), window_thread);
    EXPECT_NE(window_thread, GetCurrentThreadId());
}

TEST(AeHostDialog, PremiereProChecksTheInputOutAndTakesTheValuesOfParams)
{
    for (const int depth : {8, 16}) {
        probe_session s(host_app::premiere_pro, depth, 40, 30);
        s.host.clear_records();
        AEGP_PFInterfaceSuite1 functions{};
        auto h = during(s.host, PF_Cmd_DO_DIALOG, [&](PF_InData* in, PF_ParamDef**) {
            functions = *suite<AEGP_PFInterfaceSuite1>(in, kAEGPPFInterfaceSuite, 1);
        });
        ASSERT_EQ(s.host.do_dialog(*s.instance), PF_Err_NONE);
        EXPECT_EQ(functions.AEGP_GetNewEffectForEffect, nullptr) << "as in Premiere Pro itself";
        EXPECT_EQ(functions.AEGP_GetEffectLayer, nullptr);
        EXPECT_TRUE(s.control->main_window_visible);
        EXPECT_EQ(s.control->grabbed_width, 40);
        EXPECT_EQ(s.control->grabbed_height, 30);
        if (depth == 8) {
            EXPECT_EQ(s.control->grabbed_first_pixel, first_pixel(*s.input));
        }
        EXPECT_EQ(s.instance->param(probe_steps).u.sd.value, 7);
        EXPECT_EQ(s.host.last_command()->applied_changes, (std::vector<PF_ParamIndex>{probe_steps}));
        EXPECT_EQ(s.host.outstanding_checkouts(), 0u);
        EXPECT_TRUE(s.host.stream_writes().empty());
        EXPECT_TRUE(s.host.refusals().empty());
    }
}

TEST(AeHostDialog, AfterEffectsTakesNoValuesFromParamsAfterTheDialog)
{
    probe_session s;
    auto h = during(s.host, PF_Cmd_DO_DIALOG, [&](PF_InData*, PF_ParamDef* params[]) {
        params[probe_mode]->u.pd.value = 2;
        params[probe_mode]->uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;
    });
    ASSERT_EQ(s.host.do_dialog(*s.instance), PF_Err_NONE);
    EXPECT_EQ(s.instance->param(probe_mode).u.pd.value, 1);
    EXPECT_EQ(s.host.last_command()->ignored_changes, (std::vector<PF_ParamIndex>{probe_mode}));
}

TEST(AeHostDialog, AFrameThatCannotBeFetchedIsAnErrorOfTheCallsThatFetchIt)
{
    for (const host_app app : {host_app::after_effects, host_app::premiere_pro}) {
        probe_session s(app);
        if (app == host_app::after_effects)
            s.host.faults().fail_layer_renders = true;
        else
            s.host.faults().fail_checkouts = true;
        EXPECT_NE(s.host.do_dialog(*s.instance), PF_Err_NONE) << name_of(app);
        EXPECT_NE(s.control->dialog_error, PF_Err_NONE);
        EXPECT_EQ(s.host.live_frame_receipts(), 0u);
        EXPECT_EQ(s.host.outstanding_checkouts(), 0u);
    }
}

TEST(AeHostDialog, CheckoutsLeftOpenAtTheEndOfTheCommandAreRefused)
{
    probe_session s(host_app::premiere_pro);
    s.host.clear_records();
    PF_ParamDef kept{};
    auto h = during(s.host, PF_Cmd_DO_DIALOG, [&](PF_InData* in, PF_ParamDef**) {
        in->inter.checkout_param(in->effect_ref, probe_amount, 0, 1, 30, &kept);
    });
    s.host.do_dialog(*s.instance);
    EXPECT_EQ(kept.u.fs_d.value, 50.0);
    ASSERT_EQ(s.host.refusal_count(), 1u);
    EXPECT_EQ(s.host.refusals()[0].reason, "the effect left 1 parameter(s) checked out");
    EXPECT_EQ(s.host.outstanding_checkouts(), 0u);
}

TEST(AeHostColorSettings, TheViewsTransformIsTheIdentityAndItsSwitchIsTheHosts)
{
    for (const bool transform : {false, true}) {
        probe_session s;
        s.host.config().view_has_color_transform = transform;
        s.host.clear_records();
        A_Boolean has = 2;
        float before[4] = {}, after[4] = {};
        A_Err err = -1;
        auto h = during(s.host, PF_Cmd_DO_DIALOG, [&](PF_InData* in, PF_ParamDef**) {
            const auto* items = suite<AEGP_ItemSuite8>(in, kAEGPItemSuite, 13);
            const auto* colors = suite<AEGP_ColorSettingsSuite2>(in, kAEGPColorSettingsSuite, 3);
            const auto* worlds = suite<AEGP_WorldSuite3>(in, kAEGPWorldSuite, 3);
            AEGP_ItemH item = nullptr;
            AEGP_ItemViewP view = nullptr;
            items->AEGP_GetActiveItem(&item);
            items->AEGP_GetItemMRUView(item, &view);
            colors->AEGP_DoesViewHaveColorSpaceXform(view, &has);
            AEGP_WorldH grid = nullptr, shown = nullptr;
            worlds->AEGP_New(0, AEGP_WorldType_32, 2, 1, &grid);
            worlds->AEGP_New(0, AEGP_WorldType_32, 2, 1, &shown);
            PF_PixelFloat* g = nullptr;
            PF_PixelFloat* v = nullptr;
            worlds->AEGP_GetBaseAddr32(grid, &g);
            g[1] = {1.0f, 0.25f, 0.5f, 0.75f};
            std::memcpy(before, &g[1], sizeof before);
            err = colors->AEGP_XformWorkingToViewColorSpace(view, grid, shown);
            worlds->AEGP_GetBaseAddr32(shown, &v);
            std::memcpy(after, &v[1], sizeof after);
            worlds->AEGP_Dispose(grid);
            worlds->AEGP_Dispose(shown);
        });
        ASSERT_EQ(s.host.do_dialog(*s.instance), PF_Err_NONE);
        EXPECT_EQ(has, transform ? 1 : 0);
        EXPECT_EQ(err, PF_Err_NONE);
        EXPECT_EQ(std::vector<float>(after, after + 4), std::vector<float>(before, before + 4));
        EXPECT_EQ(s.host.color_transforms(), 1u);
        EXPECT_TRUE(s.host.refusals().empty());
    }
}

TEST(AeHostColorSettings, WithoutAnActiveViewThereIsNoViewToAskAbout)
{
    probe_session s;
    s.host.config().item_has_view = false;
    s.host.clear_records();
    AEGP_ItemViewP view = reinterpret_cast<AEGP_ItemViewP>(1);
    A_Err asked = -1;
    auto h = during(s.host, PF_Cmd_DO_DIALOG, [&](PF_InData* in, PF_ParamDef**) {
        const auto* items = suite<AEGP_ItemSuite8>(in, kAEGPItemSuite, 13);
        AEGP_ItemH item = nullptr;
        items->AEGP_GetActiveItem(&item);
        items->AEGP_GetItemMRUView(item, &view);
        A_Boolean has = 0;
        asked = suite<AEGP_ColorSettingsSuite2>(in, kAEGPColorSettingsSuite, 3)->AEGP_DoesViewHaveColorSpaceXform(view, &has);
    });
    s.host.do_dialog(*s.instance);
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(asked, PF_Err_BAD_CALLBACK_PARAM);
}

} // namespace
