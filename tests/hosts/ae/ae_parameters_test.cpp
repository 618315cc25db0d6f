// The component's parameters as the host's: what parameter set-up declares
// in each host, host values into the component, editor changes written
// back (through streams in After Effects), and which parameters show.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "ae_session.h"
#include "core/framework/parameters.h"
#include "hosts/ae/ae_param_mapping.h"

namespace {

using ae_host::host_app;
using velora_test::ae_session;

using ae_parameters = ae_session;

TEST_F(ae_parameters, AfterEffectsGetsTheComponentsParametersAndTheOptionsButton)
{
    start(host_app::after_effects);
    const auto declared = host->declared_parameters();
    ASSERT_EQ(declared.size(), 24u);
    EXPECT_EQ(host->options_button_name(), "Open GUI");
    ASSERT_EQ(host->registered_ui().size(), 1u);
    EXPECT_EQ(host->registered_ui()[0].events, PF_CustomEFlag_COMP | PF_CustomEFlag_LAYER | PF_CustomEFlag_EFFECT);
    // As the host reads it: eleven 32-bit fields, the host's own first, then
    // the events (comp 1, layer 2, effect 4); no area sizes asked for.
    std::int32_t fields[11];
    static_assert(sizeof fields == sizeof(PF_CustomUIInfo));
    std::memcpy(fields, &host->registered_ui()[0], sizeof fields);
    EXPECT_EQ(std::vector<std::int32_t>(std::begin(fields), std::end(fields)),
              (std::vector<std::int32_t>{0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(declared[1].name, "Global Bypass");
    EXPECT_EQ(declared[1].def.param_type, PF_Param_CHECKBOX);
    EXPECT_EQ(declared[1].def.ui_flags, PF_PUI_NO_ECW_UI);
    EXPECT_EQ(declared[1].checkbox_text, "On");
    const auto solo = host->parameter_index("Solo Selector");
    ASSERT_GT(solo, 0);
    EXPECT_EQ(declared[static_cast<std::size_t>(solo)].choices,
              (std::vector<std::string>{"-1", "0", "1", "2", "3", "4"}));
    EXPECT_EQ(declared[static_cast<std::size_t>(solo)].def.u.pd.dephault, 1);
    for (std::size_t k = 1; k < declared.size(); ++k) {
        EXPECT_EQ(declared[k].def.uu.id, static_cast<A_long>(k - 1)) << declared[k].name;
        EXPECT_EQ(declared[k].def.flags, PF_ParamFlag_SUPERVISE) << declared[k].name;
    }
}

TEST_F(ae_parameters, PremiereProGetsTheHiddenStateHashAndNoOptionsButton)
{
    start(host_app::premiere_pro);
    const auto declared = host->declared_parameters();
    ASSERT_EQ(declared.size(), 25u);
    EXPECT_EQ(host->options_button_name(), "");
    EXPECT_TRUE(host->registered_ui().empty());
    const auto& hash = declared[24];
    EXPECT_EQ(hash.name, "ComponentStateHash");
    EXPECT_EQ(hash.def.param_type, PF_Param_SLIDER);
    EXPECT_EQ(hash.def.uu.id, 23);
    EXPECT_EQ(hash.def.ui_flags, PF_PUI_NO_ECW_UI);
    EXPECT_EQ(hash.def.u.sd.valid_max, 32767);
    EXPECT_EQ(hash.def.u.sd.value, 0);
}

TEST_F(ae_parameters, AFailingEffectUiSuiteIsReportedAndSetupGoesOn)
{
    make_host(EntryPointFunc);
    ASSERT_EQ(host->global_setup(), PF_Err_NONE);
    host->withhold_suite(kPFEffectUISuite);
    ASSERT_EQ(host->params_setup(), PF_Err_NONE);
    const auto out = host->last_command()->out;
    EXPECT_STREQ(out.return_msg, "Couldn't load Effect UI suite.");
    EXPECT_NE(out.out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE, 0);
    EXPECT_EQ(host->declared_parameters().size(), 24u);
    host->clear_records();   // the withheld suite was asked for and refused
}

TEST_F(ae_parameters, HostValuesReachTheComponentEachInItsOwnForm)
{
    start();
    auto& i = add_instance();
    struct case_t {
        const char* name;
        const char* text;
    };
    for (const auto c : {case_t{"LUT 3 Intensity", "55.5"}, case_t{"LUT 3 Enabled", "off"},
                         case_t{"Solo Selector", "1"}, case_t{"Saved Mute State", "17"}})
        ASSERT_EQ(host->change_parameter(i, c.name, c.text), PF_Err_NONE) << c.name;
    auto c = component_of(i);
    EXPECT_EQ(c->get_parameter_by_name("LUT 3 Intensity")->get_value().value.f, 55.5f);
    EXPECT_EQ(c->get_parameter_by_name("LUT 3 Enabled")->get_value().value.b, 0);
    // The popup's third entry stands for -1 + 3 - 1.
    EXPECT_EQ(c->get_parameter_by_name("Solo Selector")->get_value().value.i, 1);
    EXPECT_EQ(c->get_parameter_by_name("Saved Mute State")->get_value().value.i, 17);
    // Copies from the host are never written back.
    EXPECT_TRUE(host->stream_writes().empty());
}

TEST_F(ae_parameters, EditorChangesAreWrittenBackThroughStreamsInAfterEffects)
{
    start(host_app::after_effects);
    auto& i = add_instance();
    edit(i, "LUT 2 Intensity", 25.0f);
    edit(i, "LUT 4 Enabled", 0.0f);
    edit(i, "LUT 4 Enabled", 1.0f);
    edit(i, "LUT 5 Enabled", 0.0f);
    host->clear_records();
    // Any user change lets the adapter write back what the editor queued.
    ASSERT_EQ(host->user_changed_param(i, host->parameter_index("Master All")), PF_Err_NONE);
    const auto writes = host->stream_writes();
    ASSERT_EQ(writes.size(), 2u);   // LUT 4 Enabled is back at its host value
    EXPECT_EQ(writes[0].index, host->parameter_index("LUT 2 Intensity"));
    EXPECT_EQ(writes[0].value.one_d, 25.0);
    EXPECT_EQ(writes[1].index, host->parameter_index("LUT 5 Enabled"));
    EXPECT_EQ(writes[1].value.one_d, 0.0);
    EXPECT_EQ(i.param(host->parameter_index("LUT 2 Intensity")).u.fs_d.value, 25.0);
    EXPECT_EQ(i.param(host->parameter_index("LUT 5 Enabled")).u.bd.value, 0);
    EXPECT_EQ(host->live_streams(), 0u);
    EXPECT_EQ(host->live_effect_refs(), 0u);

    // A checkbox switched on is a stream value from 1 to 256 and the value 1.
    edit(i, "LUT 5 Enabled", 1.0f);
    host->clear_records();
    ASSERT_EQ(host->user_changed_param(i, host->parameter_index("Master All")), PF_Err_NONE);
    ASSERT_EQ(host->stream_writes().size(), 1u);
    const double on = host->stream_writes()[0].value.one_d;
    EXPECT_GE(on, 1.0);
    EXPECT_LE(on, 256.0);
    EXPECT_EQ(i.param(host->parameter_index("LUT 5 Enabled")).u.bd.value, 1);

    // Nothing queued: nothing written, no change flag.
    host->clear_records();
    ASSERT_EQ(host->user_changed_param(i, host->parameter_index("Master All")), PF_Err_NONE);
    EXPECT_TRUE(host->stream_writes().empty());
    EXPECT_TRUE(host->last_command()->applied_changes.empty());
}

TEST_F(ae_parameters, PremiereProTakesEditorChangesThroughTheParamDefsAndTheStateHash)
{
    start(host_app::premiere_pro);
    auto& i = add_instance();
    edit(i, "Boost Skin Tones", 12.0f);
    ASSERT_EQ(host->user_changed_param(i, host->parameter_index("Master All")), PF_Err_NONE);
    EXPECT_TRUE(host->stream_writes().empty());
    EXPECT_EQ(i.param(host->parameter_index("Boost Skin Tones")).u.fs_d.value, 12.0);
    EXPECT_EQ(i.param(24).u.sd.value, kl1::aex::state_hash(component_of(i)->get_state()));
    const auto applied = host->last_command()->applied_changes;
    EXPECT_NE(std::find(applied.begin(), applied.end(), 24), applied.end());
}

TEST_F(ae_parameters, UserChangedParamWithoutItsExtraRecordDoesNothing)
{
    start();
    auto& i = add_instance();
    edit(i, "LUT 1 Intensity", 9.0f);
    ae_host::command_options no_extra;
    no_extra.null_extra = true;
    EXPECT_EQ(host->user_changed_param(i, 1, no_extra), PF_Err_NONE);
    EXPECT_TRUE(host->stream_writes().empty());
}

TEST_F(ae_parameters, UpdateParamsUiAlwaysAsksForARefreshAndHidesDisabledParameters)
{
    start(host_app::after_effects);
    // Without an instance there is nothing to update, but the refresh is asked.
    auto& none = host->new_instance();
    EXPECT_EQ(host->update_params_ui(none), PF_Err_NONE);
    EXPECT_NE(host->last_command()->out.out_flags & PF_OutFlag_REFRESH_UI, 0);

    auto& i = add_instance();
    component_of(i)->get_parameter_by_name("LUT 3 Intensity")->set_enabled(false);
    ASSERT_EQ(host->update_params_ui(i), PF_Err_NONE);
    EXPECT_NE(host->last_command()->out.out_flags & PF_OutFlag_REFRESH_UI, 0);
    EXPECT_TRUE(i.stream_hidden(host->parameter_index("LUT 3 Intensity")));
    EXPECT_FALSE(i.stream_hidden(host->parameter_index("LUT 3 Enabled")));
    EXPECT_EQ(host->live_streams(), 0u);
    EXPECT_EQ(host->live_effect_refs(), 0u);
}

TEST_F(ae_parameters, PremiereProHidesThroughTheParamUiFlags)
{
    start(host_app::premiere_pro);
    auto& i = add_instance();
    component_of(i)->get_parameter_by_name("Master Average")->set_enabled(false);
    ASSERT_EQ(host->update_params_ui(i), PF_Err_NONE);
    const auto updates = host->param_ui_updates();
    ASSERT_EQ(updates.size(), 23u);
    const auto master = host->parameter_index("Master Average");
    for (const auto& u : updates)
        EXPECT_EQ((u.def.ui_flags & PF_PUI_INVISIBLE) != 0, u.index == master) << u.name;
}

} // namespace
