// ae-host as its users run it, on the probe effect: a render of the chart or
// of one's own picture at both depths and in both hosts, a project that
// restores the instance, the dialog's edits kept, and a clear message with a
// non-zero exit for every failure.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>

#include "probe_session.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"
#include "tools/host-common/picture.h"

namespace {

using velora_test::run_result;

struct ae_host_cli : ::testing::Test {
    velora_test::scratch_folder scratch{"ae-host-cli"};
    std::string probe = ae_probe::probe_file().string();

    std::string at(const char* name) const { return scratch.at(name); }
    // What it printed with plain line ends.
    run_result ae_host(std::vector<std::string> args) const
    {
        run_result r = velora_test::run_program(AE_HOST_EXE, args);
        std::erase(r.output, '\r');
        return r;
    }
    std::string text_of(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(ae_host_cli, RendersTheChartThroughTheEffectAtBothDepthsInBothHosts)
{
    const stand_in::picture chart = stand_in::make_test_chart();
    for (const char* host : {"ae", "premiere"})
        for (const char* depth : {"8", "16"}) {
            const run_result r = ae_host({"--plugin", probe, "--host", host, "--depth", depth, "--output", at("o.png")});
            ASSERT_EQ(r.exit_code, 0u) << host << " " << depth << ": " << r.output;
            const stand_in::picture out = stand_in::read_png(at("o.png"));
            ASSERT_EQ(out.width, chart.width);
            ASSERT_EQ(out.height, chart.height);
            // The probe inverts red, green and blue.
            for (int y = 0; y < chart.height; y += 37)
                for (int x = 0; x < chart.width; x += 53)
                    for (int c = 0; c < 3; ++c)
                        ASSERT_NEAR(out.at(x, y)[c], 65535 - chart.at(x, y)[c], 300)
                            << host << " " << depth << " at " << x << ", " << y;
        }
}

TEST_F(ae_host_cli, OnesOwnPictureAndTheValuesSetOnTheCommandLine)
{
    stand_in::picture picture;
    picture.width = 4;
    picture.height = 2;
    picture.rgba = {65535, 0, 0, 65535, 0, 65535, 0, 65535, 0, 0, 65535, 65535, 0, 0, 0, 65535,
                    65535, 65535, 65535, 65535, 32896, 32896, 32896, 65535, 0, 0, 0, 0, 65535, 0, 65535, 65535};
    stand_in::write_png(at("in.png"), picture, 16);
    const run_result r = ae_host({"--plugin", probe, "--input", at("in.png"), "--set", "Mode=Swap", "--set",
                                  "Enabled=off", "--output", at("out.png")});
    ASSERT_EQ(r.exit_code, 0u) << r.output;
    const stand_in::picture out = stand_in::read_png(at("out.png"));
    ASSERT_EQ(out.width, 4);
    // Swap exchanges red and blue.
    EXPECT_EQ((std::vector<int>(out.at(0, 0), out.at(0, 0) + 4)), (std::vector<int>{0, 0, 65535, 65535}));
    EXPECT_EQ((std::vector<int>(out.at(2, 0), out.at(2, 0) + 4)), (std::vector<int>{65535, 0, 0, 65535}));
}

TEST_F(ae_host_cli, AProjectRestoresTheInstanceAndKeepsTheDialogsEdits)
{
    const std::string project = at("look.project");
    run_result r = ae_host({"--plugin", probe, "--set", "Mode=Swap", "--project", project, "--output", at("first.png")});
    ASSERT_EQ(r.exit_code, 0u) << r.output;
    std::string text = text_of(project);
    EXPECT_NE(text.find("parameter Mode = Swap"), std::string::npos) << text;
    EXPECT_NE(text.find("sequence data = 70726f62"), std::string::npos) << text;

    r = ae_host({"--plugin", probe, "--project", project, "--output", at("second.png")});
    ASSERT_EQ(r.exit_code, 0u) << r.output;
    r = ae_host({"--plugin", probe, "--output", at("plain.png")});
    ASSERT_EQ(r.exit_code, 0u) << r.output;
    const auto first = stand_in::read_png(at("first.png"));
    EXPECT_EQ(first.rgba, stand_in::read_png(at("second.png")).rgba);
    EXPECT_NE(first.rgba, stand_in::read_png(at("plain.png")).rgba);

    // The probe's dialog sets Steps to 7 (after the value on the command line).
    for (const char* host : {"ae", "premiere"}) {
        r = ae_host({"--plugin", probe, "--host", host, "--set", "Steps=2", "--open-gui", "--project", project,
                     "--output", at("gui.png")});
        ASSERT_EQ(r.exit_code, 0u) << host << ": " << r.output;
        text = text_of(project);
        EXPECT_NE(text.find("parameter Steps = 7"), std::string::npos) << host << ":\n" << text;
        EXPECT_NE(text.find("parameter Amount = 20"), std::string::npos) << host << ": the supervised change\n" << text;
    }
}

TEST_F(ae_host_cli, DescribeAboutAndVerboseSayWhatTheEffectDeclaredAndLogged)
{
    const run_result r = ae_host({"--plugin", probe, "--describe", "--about", "--verbose"});
    ASSERT_EQ(r.exit_code, 0u) << r.output;
    for (const char* line : {"plug-in log: probe: global set-up\n", "Probe v1.2\nfor tests\n", "Probe (match name \"Probe Match\", After Effects",
                             "options button \"Probe Options\"", "1 \"Amount\" float slider default 50 range 0..100",
                             "3 \"Mode\" popup default Invert choices Invert|Keep|Swap",
                             "5 \"Tint\" colour default 10 20 30 255"})
        EXPECT_NE(r.output.find(line), std::string::npos) << line << " in\n" << r.output;
}

TEST_F(ae_host_cli, EveryFailureEndsWithAMessageAndANonZeroExit)
{
    std::ofstream(at("damaged.project"), std::ios::binary) << "effect = Probe Match\nthis line has no equals sign\n";
    std::ofstream(at("not-a.png")) << "not a picture";
    const struct {
        std::vector<std::string> args;
        const char* environment;   // NAME=VALUE for the effect, or null
        DWORD exit_code;
        const char* message;
    } cases[] = {
        {{"--frobnicate"}, nullptr, 1, "unknown option --frobnicate"},
        {{"--plugin", probe}, nullptr, 1, "--output is needed"},
        {{"--plugin", probe, "--depth", "12", "--output", at("o.png")}, nullptr, 1, "--depth is 8 or 16"},
        {{"--plugin", probe, "--host", "resolve", "--output", at("o.png")}, nullptr, 1, "--host is ae or premiere"},
        {{"--plugin", probe, "--set", "Nope=1", "--output", at("o.png")}, nullptr, 1,
         "the effect has no parameter \"Nope\"; it has:\n  Amount\n  Steps\n  Mode\n  Enabled\n  Tint"},
        {{"--plugin", probe, "--set", "Amount=500", "--output", at("o.png")}, nullptr, 1,
         "\"500\" is no value of the parameter \"Amount\" (from 0 to 100)"},
        {{"--plugin", probe, "--lut", "6=x.cube", "--output", at("o.png")}, nullptr, 1, "--lut needs N=FILE"},
        {{"--plugin", ae_probe::probe_file("AeProbeNoPipl").string(), "--output", at("o.png")}, nullptr, 3,
         "the file has no PiPL resource"},
        {{"--plugin", at("missing.aex"), "--output", at("o.png")}, nullptr, 3, "cannot load the effect file"},
        {{"--plugin", probe, "--input", at("missing.png"), "--output", at("o.png")}, nullptr, 3,
         "cannot read the image"},
        {{"--plugin", probe, "--input", at("not-a.png"), "--output", at("o.png")}, nullptr, 3, "cannot read the image"},
        {{"--plugin", probe, "--project", at("damaged.project"), "--output", at("o.png")}, nullptr, 3,
         "is damaged at line 2"},
        {{"--plugin", probe, "--lut", "1=x.cube", "--output", at("o.png")}, nullptr, 3,
         "the instance's sequence data is not the \"1xea\" record of this effect"},
        {{"--plugin", probe, "--output", at("o.png")}, "PROBE_FAIL=11", 2,
         "the effect's render failed with error 512 (PF_Err_INTERNAL_STRUCT_DAMAGED)"},
        {{"--plugin", probe, "--output", at("o.png")}, "PROBE_FAIL=1", 2, "the effect's global set-up failed"},
        {{"--plugin", probe, "--output", at("o.png")}, "PROBE_MISBEHAVE=1", 2,
         "refused host_lock_handle (during PF_Cmd_RENDER): the handle was not made by the host"},
        {{"--plugin", probe, "--output", at("dir-that-is-not-there/o.png")}, nullptr, 3, "o.png"},
    };
    for (const auto& c : cases) {
        // The program inherits the variable for this one run.
        const std::string e = c.environment != nullptr ? c.environment : "";
        const std::string name = e.substr(0, e.find('='));
        if (!e.empty())
            SetEnvironmentVariableA(name.c_str(), e.substr(e.find('=') + 1).c_str());
        const run_result r = ae_host(c.args);
        if (!e.empty())
            SetEnvironmentVariableA(name.c_str(), nullptr);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.message << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.message << " in\n" << r.output;
        EXPECT_EQ(r.output.rfind("ae-host: ", 0), 0u) << r.output;
    }
    EXPECT_EQ(text_of(at("damaged.project")), "effect = Probe Match\nthis line has no equals sign\n");
}

} // namespace
