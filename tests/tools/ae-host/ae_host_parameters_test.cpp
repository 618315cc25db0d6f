// The parameter list: the host keeps what the effect declared (with copies
// of its texts), refuses records the real host would not take, applies the
// values the effect changes where the host honours them, and keeps each
// parameter's stream state and UI flags.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "probe_session.h"

namespace {

using namespace ae_host;
using ae_probe::during;
using ae_probe::probe_session;

TEST(AeHostParameters, KeepsTheDeclaredListWithCopiesOfItsTexts)
{
    probe_session s;
    const auto declared = s.host.declared_parameters();
    ASSERT_EQ(declared.size(), static_cast<std::size_t>(probe_param_count));
    EXPECT_EQ(declared[0].def.param_type, PF_Param_LAYER);
    std::vector<std::string> names;
    for (const auto& p : declared)
        names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Input", "Amount", "Steps", "Mode", "Enabled", "Tint"}));
    // The probe overwrote its buffers right after adding.
    EXPECT_EQ(declared[probe_mode].choices, (std::vector<std::string>{"Invert", "Keep", "Swap"}));
    EXPECT_EQ(declared[probe_enabled].checkbox_text, "On");
    EXPECT_STREQ(s.instance->param(probe_mode).u.pd.u.namesptr, "Invert|Keep|Swap");
    EXPECT_STREQ(s.instance->param(probe_enabled).u.bd.u.nameptr, "On");
    EXPECT_EQ(declared[probe_amount].def.uu.id, 1);

    // Instances start at the defaults.
    EXPECT_EQ(s.instance->param(probe_amount).u.fs_d.value, 50.0);
    EXPECT_EQ(s.instance->param(probe_steps).u.sd.value, 3);
    EXPECT_EQ(s.instance->param(probe_mode).u.pd.value, 1);
    EXPECT_EQ(s.instance->param(probe_enabled).u.bd.value, 1);
    const PF_Pixel tint = s.instance->param(probe_tint).u.cd.value;
    EXPECT_EQ((std::vector<int>{tint.alpha, tint.red, tint.green, tint.blue}), (std::vector<int>{255, 10, 20, 30}));

    EXPECT_EQ(s.host.options_button_name(), "Probe Options");
    ASSERT_EQ(s.host.registered_ui().size(), 1u);
    EXPECT_EQ(s.host.registered_ui()[0].events, PF_CustomEFlag_EFFECT);
    EXPECT_TRUE(s.host.refusals().empty());
}

// The custom UI record is read as the real host lays it out: eleven 32-bit
// fields, the host's own first, then the events and, for the composition,
// layer and preview windows, width, height and alignment.
TEST(AeHostParameters, TheCustomUIRecordIsReadFieldByFieldAtThePublishedPlaces)
{
    effect_host host(ae_probe::probe_file());
    ASSERT_EQ(host.global_setup(), PF_Err_NONE);
    std::int32_t fields[11] = {0, 7, 101, 102, 1, 201, 202, 2, 301, 302, 3};
    auto h = during(host, PF_Cmd_PARAMS_SETUP, [&](PF_InData* in, PF_ParamDef**) {
        in->inter.register_ui(in->effect_ref, reinterpret_cast<PF_CustomUIInfo*>(fields));
    });
    ASSERT_EQ(host.params_setup(), PF_Err_NONE);
    const auto registered = host.registered_ui();
    ASSERT_EQ(registered.size(), 2u);   // the test's, then the probe's own
    const PF_CustomUIInfo& ui = registered[0];
    EXPECT_EQ((std::vector<A_long>{ui.reserved, ui.events, ui.comp_ui_width, ui.comp_ui_height, ui.comp_ui_alignment,
                                   ui.layer_ui_width, ui.layer_ui_height, ui.layer_ui_alignment, ui.preview_ui_width,
                                   ui.preview_ui_height, ui.preview_ui_alignment}),
              std::vector<A_long>(std::begin(fields), std::end(fields)));
    EXPECT_TRUE(host.refusals().empty());
}

TEST(AeHostParameters, RefusesRecordsTheRealHostWouldNotTake)
{
    struct bad_case {
        const char* what;
        void (*make)(PF_ParamDef&);
        A_long index;
        const char* reason;
    };
    const bad_case cases[] = {
        {"a popup that names fewer choices than it claims",
         [](PF_ParamDef& d) {
             d.param_type = PF_Param_POPUP;
             d.u.pd.num_choices = 3;
             d.u.pd.dephault = 1;
             d.u.pd.u.namesptr = "A|B";
         },
         -1, "it claims 3 choices but names 2 (\"A|B\")"},
        {"a popup whose default is no choice",
         [](PF_ParamDef& d) {
             d.param_type = PF_Param_POPUP;
             d.u.pd.num_choices = 2;
             d.u.pd.dephault = 3;
             d.u.pd.u.namesptr = "A|B";
         },
         -1, "its default entry 3 is not one of its 2 choices"},
        {"a slider whose default lies outside its range",
         [](PF_ParamDef& d) {
             d.param_type = PF_Param_SLIDER;
             d.u.sd.valid_max = d.u.sd.slider_max = 10;
             d.u.sd.dephault = 11;
         },
         -1, "its default lies outside its valid range"},
        {"a name without its terminating zero",
         [](PF_ParamDef& d) {
             d.param_type = PF_Param_CHECKBOX;
             std::memset(d.name, 'n', sizeof d.name);
         },
         -1, "its name is not terminated within 32 bytes"},
        {"an id that another parameter has", [](PF_ParamDef& d) { d.param_type = PF_Param_CHECKBOX; d.uu.id = 2; },
         -1, "its id 2 is already the id of \"Steps\""},
        {"an index that is not the next one", [](PF_ParamDef& d) { d.param_type = PF_Param_CHECKBOX; }, 5,
         "index 5 is neither -1 nor the next index"},
        {"a type that does not exist", [](PF_ParamDef& d) { d.param_type = 99; }, -1,
         "its type 99 is no parameter type"},
    };
    for (const auto& c : cases) {
        effect_host host(ae_probe::probe_file());
        ASSERT_EQ(host.global_setup(), PF_Err_NONE);
        PF_Err err = -1;
        ae_probe::hook h(host, [&](PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef**, PF_LayerDef*,
                                   void*) -> std::optional<PF_Err> {
            if (cmd != PF_Cmd_PARAMS_SETUP)
                return std::nullopt;
            // A good parameter first, then the bad one.
            PF_ParamDef good{};
            good.param_type = PF_Param_CHECKBOX;
            std::strcpy(good.name, "Steps");
            good.uu.id = 2;
            EXPECT_EQ(in->inter.add_param(in->effect_ref, -1, &good), PF_Err_NONE);
            PF_ParamDef def{};
            std::strcpy(def.name, "Bad");
            def.uu.id = 100;
            c.make(def);
            err = in->inter.add_param(in->effect_ref, c.index, &def);
            out->num_params = 2;
            return PF_Err_NONE;
        });
        EXPECT_EQ(host.params_setup(), PF_Err_NONE) << c.what;
        EXPECT_NE(err, PF_Err_NONE) << c.what;
        ASSERT_EQ(host.refusal_count(), 1u) << c.what;
        EXPECT_EQ(host.refusals()[0].call, "add_param");
        EXPECT_NE(host.refusals()[0].reason.find(c.reason), std::string::npos) << c.what << ": "
                                                                               << host.refusals()[0].reason;
        EXPECT_EQ(host.declared_parameters().size(), 2u) << c.what;
    }
}

TEST(AeHostParameters, ParameterSetupWhoseCountDisagreesIsRefused)
{
    effect_host host(ae_probe::probe_file());
    ASSERT_EQ(host.global_setup(), PF_Err_NONE);
    ae_probe::hook h(host, [&](PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef**, PF_LayerDef*,
                               void*) -> std::optional<PF_Err> {
        if (cmd != PF_Cmd_PARAMS_SETUP)
            return std::nullopt;
        PF_ParamDef def{};
        def.param_type = PF_Param_CHECKBOX;
        std::strcpy(def.name, "Only");
        in->inter.add_param(in->effect_ref, -1, &def);
        out->num_params = 3;   // the input layer and one parameter make 2
        return PF_Err_NONE;
    });
    EXPECT_EQ(host.params_setup(), PF_Err_NONE);
    ASSERT_EQ(host.refusal_count(), 1u);
    EXPECT_EQ(host.refusals()[0].reason, "parameter set-up reports num_params 3 but added 1 parameters to the input layer");
}

TEST(AeHostSupervision, UserChangedParamTakesTheValuesTheEffectChanged)
{
    probe_session s;
    s.host.clear_records();
    ASSERT_EQ(s.host.change_parameter(*s.instance, "Steps", "4"), PF_Err_NONE);
    EXPECT_EQ(s.instance->param(probe_steps).u.sd.value, 4);
    EXPECT_EQ(s.instance->param(probe_amount).u.fs_d.value, 40.0) << "the probe's supervision: Amount = Steps × 10";
    const auto history = s.host.history();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].cmd, PF_Cmd_USER_CHANGED_PARAM);
    EXPECT_EQ(history[0].applied_changes, (std::vector<PF_ParamIndex>{probe_amount}));
    EXPECT_EQ(history[1].cmd, PF_Cmd_UPDATE_PARAMS_UI) << "the effect asked for the update after changes";
    EXPECT_TRUE(s.host.refusals().empty());

    // Without its extra record the command still reaches the effect.
    EXPECT_EQ(s.host.user_changed_param(*s.instance, probe_steps, {.null_extra = true}), PF_Err_NONE);
}

TEST(AeHostSupervision, ValuesChangedInParamsOutsideUserChangedParamAreNotTaken)
{
    for (const PF_Cmd cmd : {PF_Cmd_UPDATE_PARAMS_UI, PF_Cmd_RENDER, PF_Cmd_SEQUENCE_FLATTEN}) {
        probe_session s;
        s.host.clear_records();
        auto h = during(s.host, cmd, [&](PF_InData*, PF_ParamDef* params[]) {
            params[probe_steps]->u.sd.value = 9;
            params[probe_steps]->uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;
        });
        world output(s.input->width(), s.input->height(), 8);
        if (cmd == PF_Cmd_UPDATE_PARAMS_UI)
            s.host.update_params_ui(*s.instance);
        else if (cmd == PF_Cmd_RENDER)
            s.host.render_frame(*s.instance, output);
        else
            s.host.sequence_flatten(*s.instance);
        EXPECT_EQ(s.instance->param(probe_steps).u.sd.value, 3) << command_name(cmd);
        bool ignored = false;
        for (const auto& r : s.host.history())
            ignored = ignored || (r.cmd == cmd && r.ignored_changes == std::vector<PF_ParamIndex>{probe_steps});
        EXPECT_TRUE(ignored) << command_name(cmd);
    }
}

TEST(AeHostStreams, AfterEffectsHidesThroughTheStreamAndPremiereProThroughTheParametersUi)
{
    for (const host_app app : {host_app::after_effects, host_app::premiere_pro}) {
        probe_session s(app);
        s.host.clear_records();
        ASSERT_EQ(s.host.change_parameter(*s.instance, "Enabled", "off"), PF_Err_NONE) << name_of(app);
        const bool ae = app == host_app::after_effects;
        EXPECT_EQ(s.instance->stream_hidden(probe_tint), ae) << name_of(app);
        EXPECT_EQ((s.instance->param(probe_tint).ui_flags & PF_PUI_INVISIBLE) != 0, !ae) << name_of(app);
        const auto updates = s.host.param_ui_updates();
        ASSERT_EQ(updates.size(), ae ? 0u : 1u) << name_of(app);
        if (!ae) {
            EXPECT_EQ(updates[0].index, probe_tint);
            EXPECT_EQ(updates[0].command, PF_Cmd_UPDATE_PARAMS_UI);
            EXPECT_EQ(updates[0].name, "Tint");
        }
        ASSERT_EQ(s.host.change_parameter(*s.instance, "Enabled", "on"), PF_Err_NONE);
        EXPECT_FALSE(s.instance->stream_hidden(probe_tint));
        EXPECT_EQ(s.instance->param(probe_tint).ui_flags & PF_PUI_INVISIBLE, 0);
        EXPECT_TRUE(s.host.refusals().empty()) << name_of(app);
        EXPECT_EQ(s.host.live_streams(), 0u);
        EXPECT_EQ(s.host.live_effect_refs(), 0u);
    }
}

TEST(AeHostStreams, AStreamWriteShowsInTheParameterAndIsRecorded)
{
    probe_session s;
    s.host.clear_records();
    auto h = during(s.host, PF_Cmd_USER_CHANGED_PARAM, [&](PF_InData* in, PF_ParamDef**) {
        const auto* pf = ae_probe::suite<AEGP_PFInterfaceSuite1>(in, kAEGPPFInterfaceSuite, 1);
        const auto* streams = ae_probe::suite<AEGP_StreamSuite4>(in, kAEGPStreamSuite, 9);
        AEGP_EffectRefH effect = nullptr;
        pf->AEGP_GetNewEffectForEffect(0, in->effect_ref, &effect);
        const std::pair<A_long, AEGP_StreamVal2> writes[] = {
            {probe_enabled, AEGP_StreamVal2{.one_d = 200}},   // a checkbox takes any non-zero value as on
            {probe_mode, AEGP_StreamVal2{.one_d = 3}},
            {probe_tint, AEGP_StreamVal2{.color = {1.0, 0.5, 0.25, 1.0}}},
            {probe_mode, AEGP_StreamVal2{.one_d = 4}},          // refused: no fourth entry
        };
        for (const auto& [index, value] : writes) {
            AEGP_StreamRefH stream = nullptr;
            streams->AEGP_GetNewEffectStreamByIndex(0, effect, index, &stream);
            AEGP_StreamValue2 v{stream, value};
            streams->AEGP_SetStreamValue(0, stream, &v);
            streams->AEGP_DisposeStream(stream);
        }
        ae_probe::suite<AEGP_EffectSuite2>(in, kAEGPEffectSuite, 2)->AEGP_DisposeEffect(effect);
    });
    ASSERT_EQ(s.host.change_parameter(*s.instance, "Amount", "10"), PF_Err_NONE);
    EXPECT_EQ(s.instance->param(probe_enabled).u.bd.value, 1);
    EXPECT_EQ(s.instance->param(probe_mode).u.pd.value, 3);
    const PF_Pixel tint = s.instance->param(probe_tint).u.cd.value;
    EXPECT_EQ((std::vector<int>{tint.alpha, tint.red, tint.green, tint.blue}), (std::vector<int>{255, 127, 63, 255}));
    ASSERT_TRUE(s.instance->stream_color(probe_tint));
    EXPECT_EQ(s.instance->stream_color(probe_tint)->greenF, 0.25);
    const auto writes = s.host.stream_writes();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].index, probe_enabled);
    EXPECT_EQ(writes[0].value.one_d, 200.0);
    EXPECT_EQ(writes[0].command, PF_Cmd_USER_CHANGED_PARAM);
    ASSERT_EQ(s.host.refusal_count(), 1u);
    EXPECT_EQ(s.host.refusals()[0].reason, "popup 3 has no entry 4");
}

} // namespace
