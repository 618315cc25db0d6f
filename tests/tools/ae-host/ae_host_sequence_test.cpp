// Sequence data: the host keeps the handle the effect returns and hands it
// back, takes over data the effect replaced, refuses handles it never made,
// and stores the flattened data with the values in a project file, from
// which a fresh load restores the instance through re-setup.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "probe_session.h"
#include "support/scratch_folder.h"
#include "tools/ae-host/project_file.h"
#include "tools/ae-host/sequence_data.h"

namespace {

using namespace ae_host;
using ae_probe::during;
using ae_probe::probe_session;

namespace fs = std::filesystem;

struct project_fixture : ::testing::Test {
    velora_test::scratch_folder scratch{"ae-host-sequence"};
    const fs::path& dir = scratch.path();
    std::string text_of(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(project_fixture, TheFlattenedDataAndTheValuesComeBackThroughAProjectAfterAFreshLoad)
{
    const fs::path file = dir / "look.project";
    std::vector<std::uint8_t> stored;
    {
        probe_session s;
        ASSERT_EQ(s.host.change_parameter(*s.instance, "Mode", "Swap"), PF_Err_NONE);
        ASSERT_EQ(s.host.change_parameter(*s.instance, "Amount", "75.5"), PF_Err_NONE);
        ASSERT_EQ(s.host.change_parameter(*s.instance, "Tint", "1 2 3"), PF_Err_NONE);
        ASSERT_EQ(s.host.sequence_flatten(*s.instance), PF_Err_NONE);
        stored = s.instance->sequence_bytes();
        ASSERT_EQ(stored.size(), 16u);
        EXPECT_EQ(s.host.handle_size(s.instance->sequence_data()), 16u);
        write_project(file, project_of(s.host, *s.instance));
        EXPECT_TRUE(s.host.refusals().empty());
    }
    const std::string text = text_of(file);
    for (const char* line : {"effect = Probe Match\n", "parameter Amount = 75.5\n", "parameter Mode = Swap\n",
                             "parameter Enabled = on\n", "parameter Tint = 1 2 3 255\n",
                             "sequence data = 70726f62010000000100000000000000\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    EXPECT_FALSE(fs::exists(file.string() + ".tmp" + std::to_string(GetCurrentProcessId())));

    effect_host host(ae_probe::probe_file());
    ASSERT_EQ(host.global_setup(), PF_Err_NONE);
    ASSERT_EQ(host.params_setup(), PF_Err_NONE);
    effect_instance& i = host.new_instance();
    const project p = read_project(file);
    restore_values(host, i, p, file);
    ASSERT_TRUE(p.sequence_data);
    EXPECT_EQ(*p.sequence_data, stored);
    i.set_sequence_bytes(*p.sequence_data);
    const PF_Handle handed = i.sequence_data();
    ASSERT_EQ(host.sequence_resetup(i), PF_Err_NONE);
    EXPECT_EQ(i.sequence_data(), handed) << "the probe keeps the handle it was given";
    EXPECT_EQ(i.sequence_bytes(), stored);
    EXPECT_EQ(i.param(probe_mode).u.pd.value, 3);
    EXPECT_EQ(i.param(probe_amount).u.fs_d.value, 75.5);
    EXPECT_EQ(i.param(probe_tint).u.cd.value.blue, 3);
    EXPECT_TRUE(host.refusals().empty());
}

TEST_F(project_fixture, ADamagedOrForeignProjectIsRefusedWithItsCause)
{
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"effect = Probe Match\nsequence data = 7072zz\n", "its sequence data is not hexadecimal bytes"},
        {"effect = Probe Match\nsequence data = 707\n", "its sequence data is not hexadecimal bytes"},
        {"effect = Probe Match\nno equals sign here\n", "is damaged at line 2"},
        {"effect = Probe Match\nwhatever = 1\n", "it holds \"whatever\", which is no parameter"},
        {"effect = Someone Else\n", "holds the effect \"Someone Else\", not \"Probe Match\""},
        {"effect = Probe Match\nparameter Mode = Sideways\n", "\"Sideways\" is no value of the parameter \"Mode\""},
        {"effect = Probe Match\nparameter Amount = 101\n", "(from 0 to 100)"},
    };
    effect_host host(ae_probe::probe_file());
    ASSERT_EQ(host.global_setup(), PF_Err_NONE);
    ASSERT_EQ(host.params_setup(), PF_Err_NONE);
    effect_instance& i = host.new_instance();
    const fs::path file = dir / "damaged.project";
    for (const auto& c : cases) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        try {
            restore_values(host, i, read_project(file), file);
            ADD_FAILURE() << c.text;
        } catch (const host_error& e) {
            EXPECT_EQ(e.exit_code, exit_bad_input) << c.text;
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.text << ": " << e.what();
        }
        EXPECT_EQ(text_of(file), c.text) << "the file stays as it was";
    }
    EXPECT_EQ(i.param(probe_amount).u.fs_d.value, 50.0);
}

TEST(AeHostSequence, TheHostTakesReplacedDataOverAndRefusesHandlesItNeverMade)
{
    probe_session s;
    const PF_Handle first = s.instance->sequence_data();
    PF_Handle replacement = nullptr;
    {
        // A re-setup that unflattens into new data and leaves the old to the host.
        ae_probe::hook h(s.host, [&](PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef**, PF_LayerDef*,
                                     void*) -> std::optional<PF_Err> {
            if (cmd != PF_Cmd_SEQUENCE_RESETUP)
                return std::nullopt;
            replacement = in->utils->host_new_handle(16);
            std::memcpy(*replacement, *in->sequence_data, 16);
            out->sequence_data = replacement;
            return PF_Err_NONE;
        });
        ASSERT_EQ(s.host.sequence_resetup(*s.instance), PF_Err_NONE);
    }
    EXPECT_EQ(s.instance->sequence_data(), replacement);
    EXPECT_FALSE(s.host.handle_live(first)) << "the host disposed of the data the effect replaced";
    EXPECT_TRUE(s.host.refusals().empty());

    void* block = nullptr;
    {
        ae_probe::hook h(s.host, [&](PF_Cmd cmd, PF_InData*, PF_OutData* out, PF_ParamDef**, PF_LayerDef*,
                                     void*) -> std::optional<PF_Err> {
            if (cmd != PF_Cmd_SEQUENCE_FLATTEN)
                return std::nullopt;
            out->sequence_data = reinterpret_cast<PF_Handle>(&block);
            return PF_Err_NONE;
        });
        ASSERT_EQ(s.host.sequence_flatten(*s.instance), PF_Err_NONE);
    }
    EXPECT_EQ(s.instance->sequence_data(), replacement) << "a foreign handle is not taken";
    ASSERT_EQ(s.host.refusal_count(), 1u);
    EXPECT_EQ(s.host.refusals()[0].call, "sequence data");

    ASSERT_EQ(s.host.sequence_setdown(*s.instance), PF_Err_NONE);
    EXPECT_EQ(s.instance->sequence_data(), nullptr);
    EXPECT_EQ(s.host.live_handles(), 0u);
}

TEST(AeHostSequence, TheSequenceRecordOfVeloraIsReadOnlyWhenWhole)
{
    sequence_record r;
    r.instance_id = 0x0000123400005678ull;
    r.state = {1, 2, 3, 4, 5};
    const auto bytes = sequence_data_of(r);
    ASSERT_EQ(bytes.size(), 21u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "1xea");
    EXPECT_EQ(bytes[4], 5);
    const auto back = parse_sequence_data(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->instance_id, r.instance_id);
    EXPECT_EQ(back->state, r.state);
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(parse_sequence_data(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + cut))) << cut;
    auto foreign = bytes;
    foreign[0] = 'X';
    EXPECT_FALSE(parse_sequence_data(foreign));
    auto negative = bytes;
    negative[7] = 0x80;
    EXPECT_FALSE(parse_sequence_data(negative));
}

} // namespace
