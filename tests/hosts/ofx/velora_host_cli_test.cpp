// velora-host as its users run it: the main job's command line, the project
// file that restores an instance, and a clear message with a non-zero exit
// for every failure.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ofx_session.h"
#include "session/editor_user.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"
#include "tools/velora-host/picture.h"
#include "tools/velora-host/stand_in_host.h"

namespace {

namespace fs = std::filesystem;

using velora_test::run_result;

// Runs velora-host with the arguments; `started` hears the process id.
run_result velora_host(const std::vector<std::string>& args, const std::function<void(DWORD)>& started = {})
{
    return velora_test::run_program(VELORA_HOST_EXE, args, started);
}

struct cli_fixture : ::testing::Test {
    velora_test::scratch_folder scratch{"velora-cli"};
    const fs::path& dir = scratch.path();
    std::string luts = VELORA_EXAMPLE_LUTS;

    std::string at(const char* name) const { return scratch.at(name); }
};

std::string file_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool same_pixels(const velora_host::picture& a, const velora_host::picture& b)
{
    return a.width == b.width && a.height == b.height && a.rgba == b.rgba;
}

TEST_F(cli_fixture, TheMainJobRendersTheChartThroughTheLutMix)
{
    const run_result r = velora_host({"--lut", "1=" + luts + "/warm-film.cube", "--lut", "2=" + luts + "/teal-orange.3dl",
                                      "--set", "LUT 1 Intensity=70", "--set", "LUT 2 Intensity=60", "--save-source",
                                      at("chart.png"), "--output", at("out.png")});
    ASSERT_EQ(r.exit_code, 0u) << r.output;
    const auto chart = velora_host::read_png(at("chart.png"));
    const auto out = velora_host::read_png(at("out.png"));
    EXPECT_EQ(chart.width, 960);
    EXPECT_EQ(out.width, chart.width);
    EXPECT_FALSE(same_pixels(chart, out));
}

TEST_F(cli_fixture, AProjectFileRestoresTheInstanceOnTheNextRun)
{
    const std::string project = at("look.project");
    run_result r = velora_host({"--lut", "1=" + luts + "/warm-film.cube", "--lut", "3=" + luts + "/teal-orange.3dl",
                                "--set", "LUT 3 Intensity=45", "--set", "Master All=80", "--project", project,
                                "--output", at("first.png")});
    ASSERT_EQ(r.exit_code, 0u) << r.output;
    const std::string text = file_text(project);
    EXPECT_NE(text.find("LUT 3 Intensity = 45"), std::string::npos) << text.substr(0, 400);
    EXPECT_NE(text.find("binaryStateParam = czF2Y"), std::string::npos) << "the state block, Base64";

    r = velora_host({"--project", project, "--output", at("second.png")});
    ASSERT_EQ(r.exit_code, 0u) << r.output;
    r = velora_host({"--output", at("plain.png")});
    ASSERT_EQ(r.exit_code, 0u) << r.output;
    const auto first = velora_host::read_png(at("first.png"));
    EXPECT_TRUE(same_pixels(first, velora_host::read_png(at("second.png"))));
    EXPECT_FALSE(same_pixels(first, velora_host::read_png(at("plain.png"))));
}

TEST_F(cli_fixture, EveryDepthAndTheOpenGuiButtonRunToTheEnd)
{
    for (const char* depth : {"8", "16", "float"}) {
        std::optional<velora_test::editor_user> closer;
        const run_result r = velora_host({"--lut", "1=" + luts + "/warm-film.cube", "--depth", depth, "--open-gui",
                                          "--output", at("depth.png")},
                                         [&](DWORD pid) { closer.emplace(std::vector<velora_test::editor_step>{}, 60000, pid); });
        EXPECT_EQ(r.exit_code, 0u) << depth << ": " << r.output;
        EXPECT_EQ(velora_host::read_png(at("depth.png")).height, 540) << depth;
        ASSERT_TRUE(closer);
        closer->finish();
        EXPECT_TRUE(closer->saw_editor()) << depth << ": the editor opened";
        EXPECT_EQ(closer->title(), "Korvane Labs - Velora") << depth;
        EXPECT_NE(closer->owner(), nullptr) << depth << ": over velora-host's main window";
    }
}

TEST_F(cli_fixture, OpenGuiEditsOverTheHostsWindowAndTheProjectKeepsTheEdits)
{
    const std::string probe = VELORA_PROBE_BUNDLE;
    const std::string project = at("gui.project");
    std::optional<velora_test::editor_user> user;
    run_result r = velora_host({"--plugin", probe, "--open-gui", "--project", project, "--output", at("gui.png")},
                               [&](DWORD pid) {
                                   user.emplace(std::vector<velora_test::editor_step>{
                                                    velora_test::wait_for_previews(1),
                                                    velora_test::set_parameter("Gain", 0.5f),
                                                    velora_test::set_parameter("Invert", 1.0f)},
                                                60000, pid);
                               });
    ASSERT_EQ(r.exit_code, 0u) << r.output;
    ASSERT_TRUE(user);
    user->finish();
    ASSERT_TRUE(user->saw_editor());
    EXPECT_TRUE(user->all_steps_done());
    EXPECT_EQ(user->preview_size().cx, 960) << "the chart, whole";
    EXPECT_NE(user->owner(), nullptr) << "over the host's main window";

    // The frame shows the edits, and the project keeps them.
    r = velora_host({"--plugin", probe, "--set", "Gain=0.5", "--set", "Invert=1", "--output", at("set.png")});
    ASSERT_EQ(r.exit_code, 0u) << r.output;
    r = velora_host({"--plugin", probe, "--project", project, "--output", at("again.png")});
    ASSERT_EQ(r.exit_code, 0u) << r.output;
    const auto gui = velora_host::read_png(at("gui.png"));
    EXPECT_TRUE(same_pixels(gui, velora_host::read_png(at("set.png"))));
    EXPECT_TRUE(same_pixels(gui, velora_host::read_png(at("again.png"))));
    const std::string text = file_text(project);
    EXPECT_NE(text.find("Gain = 0.5"), std::string::npos) << text;
    EXPECT_NE(text.find("binaryStateParam = cHJiM"), std::string::npos) << "the probe's state block, Base64";
}

TEST_F(cli_fixture, FailuresEndWithAMessageAndANonZeroExit)
{
    { std::ofstream(at("not-an-image.png")) << "plain text"; }
    { std::ofstream(at("short.cube")) << "LUT_3D_SIZE 17\n0 0 0\n0.5 0.5 0.5\n"; }
    { std::ofstream(at("look.txt")) << "0 0 0\n"; }
    { std::ofstream(at("words.3dl")) << "0 1023\n0 0 0\n0 0 0\n0 abc 0\n"; }
    fs::create_directories(at("folder.cube"));
    { std::ofstream(at("broken.project")) << "this line has no value\n"; }
    struct case_t {
        const char* what;
        std::vector<std::string> args;
        DWORD exit_code;
        std::string message;
    };
    const case_t cases[] = {
        {"missing image", {"--input", at("nowhere.png"), "--output", at("o.png")}, 3, "cannot read the image"},
        {"not an image", {"--input", at("not-an-image.png"), "--output", at("o.png")}, 3, "not-an-image.png"},
        // The LUT's message names the problem.
        {"missing LUT", {"--lut", "1=" + at("nowhere.cube"), "--output", at("o.png")}, 3,
         "cannot read the LUT file " + at("nowhere.cube") + ": there is no such file"},
        {"LUT that cannot be opened", {"--lut", "1=" + at("folder.cube"), "--output", at("o.png")}, 3,
         "folder.cube: it cannot be opened"},
        {"damaged LUT", {"--lut", "2=" + at("short.cube"), "--output", at("o.png")}, 3, "short.cube: ERROR while loading CUBE LUT"},
        {"word in a LUT", {"--lut", "2=" + at("words.3dl"), "--output", at("o.png")}, 3,
         "words.3dl: line 4: 'abc' is not a number"},
        {"not a LUT file", {"--lut", "1=" + at("look.txt"), "--output", at("o.png")}, 3,
         "look.txt: its name does not end in .cube or .3dl"},
        {"damaged project", {"--project", at("broken.project"), "--output", at("o.png")}, 3, "damaged at line 1"},
        {"unknown parameter", {"--set", "Sparkle=3", "--output", at("o.png")}, 1, "no parameter \"Sparkle\""},
        {"bad value", {"--set", "Master All=lots", "--output", at("o.png")}, 1, "is no value of the parameter"},
        {"not a number", {"--set", "Global Bypass=nan", "--output", at("o.png")}, 1, "\"nan\" is no value of the parameter"},
        {"infinity", {"--set", "Master All=-inf", "--output", at("o.png")}, 1, "\"-inf\" is no value of the parameter"},
        {"beyond any double", {"--set", "Master All=1e999", "--output", at("o.png")}, 1, "is no value of the parameter"},
        {"bad slot", {"--lut", "6=" + luts + "/warm-film.cube", "--output", at("o.png")}, 1, "N from 1 to 5"},
        {"unknown option", {"--sparkle", "--output", at("o.png")}, 1, "unknown option --sparkle"},
        {"no output", {}, 1, "--output is needed"},
        {"unwritable output", {"--output", at("no-such-folder/o.png")}, 3, "cannot write the image"},
        {"no plug-in", {"--plugin", at("nothing.ofx"), "--output", at("o.png")}, 3, "cannot load the plug-in file"},
    };
    for (const auto& c : cases) {
        const run_result r = velora_host(c.args);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.what << ": " << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << ": " << r.output;
        EXPECT_EQ(r.output.rfind("velora-host: ", 0), 0u) << c.what << ": " << r.output;
    }
}

// Files of the folder whose names hold the text (leftovers of a write).
std::vector<std::string> files_named(const fs::path& dir, const std::string& part)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(part) != std::string::npos)
            found.push_back(entry.path().filename().string());
    return found;
}

TEST_F(cli_fixture, AProjectWhoseStateThePluginRefusesEndsTheRunAndStaysAsItWas)
{
    const std::string project = at("look.project");
    ASSERT_EQ(velora_host({"--lut", "1=" + luts + "/warm-film.cube", "--project", project, "--output", at("a.png")})
                  .exit_code,
              0u);
    // A state cut short, as a project damaged in a copy holds it.
    std::string text = file_text(project);
    const auto state = text.find("binaryStateParam = ");
    ASSERT_NE(state, std::string::npos);
    text.erase(state + 19 + 1000, text.find('\n', state) - (state + 19 + 1000));
    { std::ofstream(project, std::ios::binary) << text; }

    const run_result r = velora_host({"--project", project, "--set", "Master All=50", "--output", at("b.png")});
    EXPECT_EQ(r.exit_code, 3u) << r.output;
    EXPECT_NE(r.output.find("the plug-in refused the state stored in the project"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("nothing was rendered or written"), std::string::npos) << r.output;
    EXPECT_EQ(file_text(project), text) << "the project is as it was";
    EXPECT_FALSE(fs::exists(at("b.png")));
}

TEST_F(cli_fixture, AProjectKeepsWhatThePluginDoesNotKnowAndTheValuesTheEffectHolds)
{
    const std::string project = at("kept.project");
    { std::ofstream(project) << "# by hand\nSparkle Level = 3\nLUT 2 Intensity = 40\n"; }
    const run_result r = velora_host({"--project", project, "--set", "LUT 1 Intensity=500", "--output", at("o.png")});
    ASSERT_EQ(r.exit_code, 0u) << r.output;
    // A value out of range is limited, as a host holds it, and said so.
    EXPECT_NE(r.output.find("velora-host: \"LUT 1 Intensity\" = 500 is outside its range 0..150; it holds 150"),
              std::string::npos)
        << r.output;
    const std::string text = file_text(project);
    EXPECT_NE(text.find("LUT 1 Intensity = 150\n"), std::string::npos) << text;
    EXPECT_NE(text.find("LUT 2 Intensity = 40\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Sparkle Level = 3\n"), std::string::npos) << "what it read, kept: " << text;
    EXPECT_TRUE(files_named(dir, ".part").empty());

    // The frame is the one the limited value gives.
    ASSERT_EQ(velora_host({"--set", "LUT 1 Intensity=150", "--output", at("150.png")}).exit_code, 0u);
    EXPECT_TRUE(same_pixels(velora_host::read_png(at("o.png")), velora_host::read_png(at("150.png"))));
}

TEST_F(cli_fixture, AnEditorThatCannotOpenEndsTheRunWithItsReason)
{
    const std::string project = at("gui.project");
    { std::ofstream(project) << "Gain = 0.5\n"; }
    const std::string before = file_text(project);
    // The probe makes no editor view on request.
    SetEnvironmentVariableW(L"VELORA_PROBE_FAIL", L"view");
    const run_result r = velora_host({"--plugin", VELORA_PROBE_BUNDLE, "--open-gui", "--project", project,
                                      "--output", at("gui.png")});
    SetEnvironmentVariableW(L"VELORA_PROBE_FAIL", nullptr);
    EXPECT_EQ(r.exit_code, 2u) << r.output;
    EXPECT_NE(r.output.find("the plug-in's editor did not open: No view window handle."), std::string::npos)
        << r.output;
    EXPECT_EQ(file_text(project), before);
    EXPECT_FALSE(fs::exists(at("gui.png")));
}

TEST_F(cli_fixture, AFailureStatusOfThePluginEndsTheRunWithItsNumber)
{
    // The probe file fails to make an instance's component on request.
    SetEnvironmentVariableW(L"VELORA_PROBE_FAIL", L"create");
    const run_result r = velora_host({"--plugin", VELORA_PROBE_BUNDLE, "--output", at("o.png")});
    SetEnvironmentVariableW(L"VELORA_PROBE_FAIL", nullptr);
    EXPECT_EQ(r.exit_code, 2u) << r.output;
    EXPECT_NE(r.output.find("create-instance action failed with status 1 (Failed)"), std::string::npos) << r.output;
}

TEST(HostStatus, EveryStatusButOkIsAFailureWithItsNumberAndName)
{
    EXPECT_NO_THROW(velora_host::expect_ok(ofx::stat_ok, "x"));
    EXPECT_NO_THROW(velora_host::expect_ok(ofx::stat_reply_default, "x", true));
    for (ofx::status s : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 1000, 77}) {
        try {
            velora_host::expect_ok(s, "render action");
            ADD_FAILURE() << s;
        } catch (const velora_host::host_error& e) {
            EXPECT_EQ(e.exit_code, 2);
            const std::string m = e.what();
            EXPECT_NE(m.find("render action failed with status " + std::to_string(s) + " ("), std::string::npos) << m;
        }
    }
}

TEST(HostStatus, DescribeListsTheParameters)
{
    const run_result r = velora_host({"--describe"});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_NE(r.output.find("\"LUT 1 Intensity\" Double default 100 range 0..150"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\"Global Bypass\" Boolean default 0 (secret)"), std::string::npos) << r.output;
}

} // namespace
