// The entry point and the global commands: the command table, the version
// and flags against the PiPL, the colour grid, the about text, missing
// suites, and global set-down.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <filesystem>

#include "ae_session.h"
#include "hosts/ae/ae_globals.h"
#include "tools/ae-host/host_state.h"
#include "tools/host-common/pipl.h"

namespace {

using ae_host::host_app;
using stand_in::four_cc;
using velora_test::ae_session;

using ae_global = ae_session;

TEST_F(ae_global, CommandsWithoutAHandlerReturnZeroAndTouchNothing)
{
    start();
    auto& i = add_instance();
    const auto before = i.sequence_bytes();
    for (const PF_Cmd cmd : {2, 15, 16, 17, 18, 19, 1000}) {
        EXPECT_EQ(host->send(cmd, &i), PF_Err_NONE) << cmd;
        const auto out = host->last_command()->out;
        EXPECT_EQ(out.out_flags, 0) << cmd;
        EXPECT_EQ(out.out_flags2, 0) << cmd;
        EXPECT_EQ(out.my_version, 0u) << cmd;
        EXPECT_EQ(out.return_msg[0], '\0') << cmd;
        EXPECT_EQ(out.sequence_data, i.sequence_data()) << cmd;
    }
    EXPECT_EQ(i.sequence_bytes(), before);
}

TEST_F(ae_global, VersionAndFlagsAreThoseOfThePipl)
{
    start();
    const auto& pipl = host->pipl();
    EXPECT_EQ(host->my_version(), 0x00190000u);
    EXPECT_EQ(static_cast<std::uint32_t>(*pipl.int32(four_cc("eVER"))), host->my_version());
    EXPECT_EQ(*pipl.int32(four_cc("eGLO")), host->out_flags());
    EXPECT_EQ(*pipl.int32(four_cc("eGL2")), host->out_flags2());
    EXPECT_EQ(host->out_flags(), 0x06008430);
    EXPECT_EQ(host->out_flags2(), 0x18008040);
}

TEST_F(ae_global, AfterEffectsGetsTheColourGridPremiereProNoWorlds)
{
    start(host_app::after_effects);
    EXPECT_EQ(kl1::aex::detected_host_kind.load(), kl1::host_after_effects);
    EXPECT_EQ(host->live_worlds(), 2u);
    ASSERT_NE(kl1::aex::color_grid_world, nullptr);
    ASSERT_NE(kl1::aex::view_color_grid_world, nullptr);
    // The grid through the host's own world suite, as the adapter filled it.
    auto& worlds = host->state().aegp_worlds;
    auto* grid = worlds.live(kl1::aex::color_grid_world);
    ASSERT_NE(grid, nullptr);
    // Both grids are float worlds of one row (made of world type 3).
    for (AEGP_WorldH h : {kl1::aex::color_grid_world, kl1::aex::view_color_grid_world}) {
        const auto* w = worlds.live(h);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->pixels->depth(), 32);
        ASSERT_EQ(w->pixels->width(), 5832);
        ASSERT_EQ(w->pixels->height(), 1);
    }
    EXPECT_EQ(host->refusal_count(), 0u);
    struct case_t {
        A_long index;
        float r, g, b;
    };
    for (const auto c : {case_t{0, 0, 0, 0}, case_t{1, 0, 0, 15 / 255.0f}, case_t{18, 0, 15 / 255.0f, 0},
                         case_t{5831, 1, 1, 1}}) {
        const PF_PixelFloat p = *grid->pixels->pixel32(c.index, 0);
        EXPECT_FLOAT_EQ(p.alpha, 1.0f) << c.index;
        EXPECT_FLOAT_EQ(p.red, c.r) << c.index;
        EXPECT_FLOAT_EQ(p.green, c.g) << c.index;
        EXPECT_FLOAT_EQ(p.blue, c.b) << c.index;
    }
    EXPECT_EQ(host->global_setdown(), PF_Err_NONE);
    EXPECT_EQ(host->live_worlds(), 0u);
    EXPECT_EQ(kl1::aex::color_grid_world, nullptr);

    host.reset();
    start(host_app::premiere_pro);
    EXPECT_EQ(kl1::aex::detected_host_kind.load(), kl1::host_premiere_pro);
    EXPECT_EQ(host->live_worlds(), 0u);
}

TEST_F(ae_global, TheHostKindStaysUnknownInAnotherHost)
{
    make_host([](PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef* p[], PF_LayerDef* o, void* e) {
        if (in != nullptr)
            in->appl_id = static_cast<A_long>(four_cc("XXXX"));
        return EntryPointFunc(cmd, in, out, p, o, e);
    });
    kl1::aex::detected_host_kind = -1;
    EXPECT_EQ(host->global_setup(), PF_Err_NONE);
    EXPECT_EQ(kl1::aex::detected_host_kind.load(), -1);
    EXPECT_EQ(host->live_worlds(), 0u);
}

TEST_F(ae_global, TheAboutTextNamesTheEffectAndTheRunningHost)
{
    start();
    ASSERT_EQ(host->about(), PF_Err_NONE);
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string exe = std::filesystem::path(path).stem().string();
    EXPECT_EQ(host->about_text(),
              "Velora v3.2.0.0\nCopyright (c) Korvane Labs\n\nHost name: " + exe + "\nHost version: v1.0.0.0");
}

TEST_F(ae_global, WithoutTheBasicSuiteTheGlobalCommandsReturn516)
{
    start();
    ae_host::command_options no_basic;
    no_basic.null_basic_suite = true;
    EXPECT_EQ(host->send(PF_Cmd_ABOUT, nullptr, no_basic), PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_EQ(host->global_setup(no_basic), PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_EQ(host->global_setdown(no_basic), PF_Err_BAD_CALLBACK_PARAM);
}

TEST_F(ae_global, AMissingWorldSuiteEndsGlobalSetupAfterTheVersionAndFlags)
{
    make_host(EntryPointFunc);
    host->withhold_suite(kAEGPWorldSuite);
    EXPECT_EQ(host->global_setup(), PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_EQ(host->last_command()->out.my_version, 0x00190000u);
    EXPECT_EQ(host->last_command()->out.out_flags, 0x06008430);
    EXPECT_EQ(host->outstanding_suites().size(), 0u);
    host->clear_records();   // the withheld suite was asked for and refused
}

TEST_F(ae_global, GlobalSetdownDropsEveryInstanceOnceAndASecondFindsNothing)
{
    start();
    std::vector<std::weak_ptr<kl1::icomponent_v1>> components;
    for (int k = 0; k < 3; ++k)
        components.push_back(component_of(add_instance()));
    EXPECT_EQ(kl1::aex::ae_instance_map.size(), 3u);
    EXPECT_EQ(host->global_setdown(), PF_Err_NONE);
    EXPECT_EQ(kl1::aex::ae_instance_map.size(), 0u);
    for (const auto& c : components)
        EXPECT_TRUE(c.expired());
    EXPECT_EQ(host->global_setdown(), PF_Err_NONE);
    EXPECT_EQ(host->live_worlds(), 0u);
}

// The built file itself, loaded as the real hosts load it.
TEST(VeloraAex, TheHostFindsTheEntryThroughThePiplAndRunsAFrame)
{
    for (const auto app : {host_app::after_effects, host_app::premiere_pro}) {
        ae_host::host_config config;
        config.app = app;
        ae_host::effect_host host(VELORA_AEX_PATH, config);
        EXPECT_EQ(host.effect_name(), "Velora");
        EXPECT_EQ(host.match_name(), "Velora");
        ASSERT_EQ(host.global_setup(), PF_Err_NONE);
        ASSERT_EQ(host.params_setup(), PF_Err_NONE);
        EXPECT_EQ(host.declared_parameters().size(), app == host_app::after_effects ? 24u : 25u);
        auto& i = host.new_instance();
        ASSERT_EQ(host.sequence_setup(i), PF_Err_NONE);
        auto input = std::make_shared<ae_host::world>(64, 32, 16, 8);
        input->fill(0x40);
        i.set_input(input);
        ae_host::world output(64, 32, 16, 8);
        EXPECT_EQ(host.render_frame(i, output), PF_Err_NONE);
        EXPECT_TRUE(output.padding_intact());
        EXPECT_EQ(host.refusal_count(), 0u);
    }
}

} // namespace
