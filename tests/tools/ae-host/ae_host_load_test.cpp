// Finding the effect: the host reads the PiPL and calls the entry it names,
// refuses files that are no effect, and compares what global set-up reports
// with what the PiPL said.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "probe_session.h"

// The probe's entry, linked into this program too.
extern "C" PF_Err ProbeEntry(PF_Cmd, PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*, void*);

namespace {

using namespace ae_host;
using ae_probe::probe_file;

TEST(AeHostLoad, CallsTheEntryThatThePiplNames)
{
    effect_host host(probe_file());
    EXPECT_EQ(host.effect_name(), "Probe");
    EXPECT_EQ(host.match_name(), "Probe Match");
    // The probe exports ProbeEntry and no EntryPointFunc: only the PiPL
    // leads there.
    EXPECT_EQ(GetProcAddress(static_cast<HMODULE>(host.module()), "EntryPointFunc"), nullptr);
    ASSERT_EQ(host.global_setup(), PF_Err_NONE);
    EXPECT_EQ(host.my_version(), 0x00090000u);
    EXPECT_EQ(host.out_flags(), 0x06008430);
    EXPECT_EQ(host.out_flags2(), 0x08000000);
    EXPECT_TRUE(host.refusals().empty());
}

TEST(AeHostLoad, RefusesAFileThatIsNoEffectAndUnloadsIt)
{
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"AeProbeNoPipl", "the file has no PiPL resource"},
        {"AeProbeWrongKind", "its PiPL is of kind '8BFM', not 'eFKT'"},
        {"AeProbeDamaged", "the PiPL is cut short"},
        {"AeProbeMissingEntry", "does not export the entry \"NoSuchEntry\" that its PiPL names"},
        {"AeProbeSpecTooNew", "needs effect interface 13.99; the host offers 13.28"},
        {"NoSuchFile", "cannot load the effect file"},
    };
    for (const auto& c : cases) {
        const auto file = probe_file(c.file);
        try {
            effect_host host(file);
            ADD_FAILURE() << c.file << " was taken";
        } catch (const host_error& e) {
            EXPECT_EQ(e.exit_code, exit_bad_input) << c.file;
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.file << ": " << e.what();
        }
        EXPECT_EQ(GetModuleHandleW(file.wstring().c_str()), nullptr) << c.file << " stays loaded";
    }
    // A refused file leaves the way free for the next host.
    effect_host host(probe_file());
    EXPECT_EQ(host.global_setup(), PF_Err_NONE);
}

TEST(AeHostLoad, GlobalSetupThatDisagreesWithThePiplIsRefused)
{
    effect_host host(probe_file("AeProbeFlagsMismatch"));
    ASSERT_EQ(host.global_setup(), PF_Err_NONE);
    const auto refusals = host.refusals();
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0].call, "PiPL");
    EXPECT_EQ(refusals[0].command, PF_Cmd_GLOBAL_SETUP);
    EXPECT_NE(refusals[0].reason.find("out_flags 0x06008430 but the PiPL's 'eGLO' says 0x06008410"),
              std::string::npos)
        << refusals[0].reason;
}

TEST(AeHostLoad, AnyCommandNumberIsSentAsItIsAndItsOutDataRecorded)
{
    effect_host host(probe_file());
    ASSERT_EQ(host.global_setup(), PF_Err_NONE);
    std::vector<PF_Cmd> seen;
    ae_probe::hook h(host, [&](PF_Cmd cmd, PF_InData*, PF_OutData*, PF_ParamDef**, PF_LayerDef*,
                               void*) -> std::optional<PF_Err> {
        seen.push_back(cmd);
        return std::nullopt;
    });
    for (const PF_Cmd cmd : {2, 15, 16, 17, 18, 19, 1000})
        EXPECT_EQ(host.send(cmd), PF_Err_NONE) << cmd;
    EXPECT_EQ(seen, (std::vector<PF_Cmd>{2, 15, 16, 17, 18, 19, 1000}));
    const auto record = *host.last_command();
    EXPECT_EQ(record.cmd, 1000);
    EXPECT_EQ(std::memcmp(&record.given, &record.out, sizeof record.out), 0) << "the probe answers them touching nothing";
}

TEST(AeHostLoad, OneHostAtATime)
{
    auto first = std::make_unique<effect_host>(probe_file());
    try {
        effect_host second(probe_file());
        ADD_FAILURE() << "a second host ran";
    } catch (const host_error& e) {
        EXPECT_EQ(e.exit_code, exit_usage);
    }
    first.reset();
    effect_host again(probe_file());
    EXPECT_EQ(again.global_setup(), PF_Err_NONE);
}

TEST(AeHostLoad, GlobalSetdownAtTheEndAndTheFileUnloaded)
{
    const auto file = probe_file();
    std::vector<PF_Cmd> seen;
    {
        effect_host host(file);
        // A hook of its own: it must see the commands of the host's
        // destructor and goes with the unloaded file.
        probe_control* control = ae_probe::control_of(host);
        control->context = &seen;
        control->hook = [](void* context, PF_Cmd cmd, PF_InData*, PF_OutData*, PF_ParamDef**, PF_LayerDef*, void*,
                           PF_Err*) {
            static_cast<std::vector<PF_Cmd>*>(context)->push_back(cmd);
            return false;
        };
        ASSERT_EQ(host.global_setup(), PF_Err_NONE);
        ASSERT_EQ(host.params_setup(), PF_Err_NONE);
        effect_instance& i = host.new_instance();
        ASSERT_EQ(host.sequence_setup(i), PF_Err_NONE);
        seen.clear();
    }
    EXPECT_EQ(seen, (std::vector<PF_Cmd>{PF_Cmd_SEQUENCE_SETDOWN, PF_Cmd_GLOBAL_SETDOWN}));
    EXPECT_EQ(GetModuleHandleW(file.wstring().c_str()), nullptr);
}

TEST(AeHostLoad, AnEffectLinkedIntoTheProgramRunsThroughItsEntry)
{
    std::vector<std::uint8_t> pipl;
    {
        HMODULE file = LoadLibraryW(probe_file().wstring().c_str());
        ASSERT_NE(file, nullptr);
        pipl = stand_in::resource_bytes(file, L"PIPL", 16000, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
        FreeLibrary(file);
    }
    effect_host host(ProbeEntry, pipl);
    EXPECT_EQ(host.module(), GetModuleHandleW(nullptr));
    HINSTANCE resources = nullptr;
    auto h = ae_probe::during(host, PF_Cmd_GLOBAL_SETUP, [&](PF_InData* in, PF_ParamDef**) {
        in->utils->get_platform_data(in->effect_ref, PF_PlatData_RES_DLLINSTANCE, &resources);
    });
    ASSERT_EQ(host.global_setup(), PF_Err_NONE);
    EXPECT_EQ(resources, GetModuleHandleW(nullptr));
    ASSERT_EQ(host.params_setup(), PF_Err_NONE);
    EXPECT_EQ(host.declared_parameters().size(), static_cast<std::size_t>(probe_param_count));
    EXPECT_TRUE(host.refusals().empty());
}

TEST(AeHostLoad, ALinkedEffectWithAPiplThatIsNoEffectsIsRefused)
{
    std::vector<std::uint8_t> pipl;
    {
        HMODULE file = LoadLibraryW(probe_file("AeProbeWrongKind").wstring().c_str());
        ASSERT_NE(file, nullptr);
        pipl = stand_in::resource_bytes(file, L"PIPL", 16000, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
        FreeLibrary(file);
    }
    ASSERT_FALSE(pipl.empty());
    EXPECT_THROW(effect_host(ProbeEntry, pipl), host_error);
    EXPECT_THROW(effect_host(ProbeEntry, std::vector<std::uint8_t>(pipl.begin(), pipl.begin() + 7)), host_error);
}

} // namespace
