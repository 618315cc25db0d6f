// ps-host as its users run it: the main job's run over the chart, the
// registry that carries the state to the next run, recorded and replayed
// actions with the dialog on and off, a selection, and a clear message with
// a non-zero exit for every failure.
#include <gtest/gtest.h>

#include <png.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "session/editor_user.h"
#include "support/program_run.h"
#include "tools/host-common/host_error.h"
#include "tools/host-common/picture.h"
#include "tools/ps-host/host_files.h"

namespace {

namespace fs = std::filesystem;

using velora_test::run_result;

// Runs ps-host with the arguments (each quoted) and collects what it
// printed on both streams; `started` hears the process id once it runs.
run_result ps_host(const std::vector<std::string>& args, const std::function<void(DWORD)>& started = {})
{
    return velora_test::run_program(PS_HOST_EXE, args, started);
}

struct cli : ::testing::Test {
    fs::path dir;
    std::string luts = VELORA_EXAMPLE_LUTS;

    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("ps-host-cli-" + std::to_string(GetCurrentProcessId()));
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    std::string at(const char* name) const { return stand_in::utf8_of(dir / name); }
    std::vector<std::string> look() const
    {
        return {"--lut", "1=" + luts + "/warm-film.cube", "--lut", "2=" + luts + "/teal-orange.3dl", "--set",
                "LUT 1 Intensity=70", "--set", "LUT 2 Intensity=60"};
    }
    std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) const
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

bool same_pixels(const stand_in::picture& a, const stand_in::picture& b)
{
    return a.width == b.width && a.height == b.height && a.rgba == b.rgba;
}

// A grey PNG of 8 or 16 bits (stand_in::write_png writes RGBA only): a ramp.
void write_grey_png(const fs::path& path, int bits)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 32;
    image.height = 8;
    image.format = bits == 16 ? PNG_FORMAT_LINEAR_Y : PNG_FORMAT_GRAY;
    std::vector<std::uint16_t> wide(32 * 8);
    std::vector<std::uint8_t> narrow(32 * 8);
    for (std::size_t i = 0; i < wide.size(); ++i) {
        wide[i] = static_cast<std::uint16_t>(i * 256);
        narrow[i] = static_cast<std::uint8_t>(i);
    }
    const void* pixels = bits == 16 ? static_cast<const void*>(wide.data()) : narrow.data();
    ASSERT_NE(png_image_write_to_file(&image, stand_in::utf8_of(path).c_str(), 0, pixels, 0, nullptr), 0)
        << image.message;
    ASSERT_TRUE(stand_in::read_png(path).grey);
}

TEST_F(cli, TheChartGoesThroughTheLookAndProgressIsShown)
{
    const auto r = ps_host(with(look(), {"--registry", at("reg.txt"), "--save-source", at("chart.png"), "--output",
                                         at("out.png")}));
    ASSERT_EQ(r.exit_code, 0u) << r.output;
    EXPECT_NE(r.output.find("progress 100 %"), std::string::npos) << r.output;
    const auto chart = stand_in::read_png(at("chart.png"));
    const auto out = stand_in::read_png(at("out.png"));
    EXPECT_EQ(out.width, 960);
    EXPECT_EQ(out.height, 540);
    EXPECT_FALSE(same_pixels(chart, out));
}

TEST_F(cli, TheNextRunStartsFromTheStateTheLastOneFinishedWith)
{
    ASSERT_EQ(ps_host(with(look(), {"--registry", at("reg.txt"), "--output", at("first.png")})).exit_code, 0u);
    const auto second = ps_host({"--registry", at("reg.txt"), "--output", at("second.png")});
    ASSERT_EQ(second.exit_code, 0u) << second.output;
    const auto fresh = ps_host({"--registry", at("fresh.txt"), "--output", at("fresh.png")});
    ASSERT_EQ(fresh.exit_code, 0u) << fresh.output;
    const auto first = stand_in::read_png(at("first.png"));
    EXPECT_TRUE(same_pixels(first, stand_in::read_png(at("second.png"))));
    EXPECT_FALSE(same_pixels(first, stand_in::read_png(at("fresh.png"))));
    // A setting on its own changes only itself, over the stored LUTs.
    const auto lower = ps_host({"--registry", at("reg.txt"), "--set", "LUT 2 Intensity=10", "--output", at("lower.png")});
    ASSERT_EQ(lower.exit_code, 0u) << lower.output;
    EXPECT_FALSE(same_pixels(first, stand_in::read_png(at("lower.png"))));
    EXPECT_FALSE(same_pixels(stand_in::read_png(at("fresh.png")), stand_in::read_png(at("lower.png"))));
}

TEST_F(cli, ARecordedActionReplaysWithTheDialogOffWithoutTheEditor)
{
    ASSERT_EQ(ps_host(with(look(), {"--registry", at("reg.txt"), "--record", at("look.action"), "--output",
                                    at("recorded.png")}))
                  .exit_code,
              0u);
    const ps_host::action a = ps_host::read_action(dir / "look.action");
    EXPECT_FALSE(a.dialog);
    EXPECT_EQ(a.filter_name, "Velora...");
    EXPECT_EQ(a.d.items.size(), 16u);
    // Another registry, another look in it: the action still gives its own.
    ASSERT_EQ(ps_host({"--registry", at("other.txt"), "--set", "Master All=20", "--output", at("x.png")}).exit_code, 0u);
    std::optional<velora_test::editor_user> watcher;
    const auto r = ps_host({"--registry", at("other.txt"), "--play", at("look.action"), "--dialog", "off", "--output",
                            at("played.png")},
                           [&](DWORD pid) { watcher.emplace(std::vector<velora_test::editor_step>{}, 60000, pid); });
    ASSERT_EQ(r.exit_code, 0u) << r.output;
    ASSERT_TRUE(watcher);
    watcher->finish();
    EXPECT_FALSE(watcher->saw_editor());
    EXPECT_TRUE(same_pixels(stand_in::read_png(at("recorded.png")), stand_in::read_png(at("played.png"))));
}

TEST_F(cli, AnActionPlayedWithTheDialogOnOpensTheEditorOverTheHostsWindow)
{
    ASSERT_EQ(ps_host(with(look(), {"--registry", at("reg.txt"), "--record", at("look.action"), "--output",
                                    at("recorded.png")}))
                  .exit_code,
              0u);
    std::optional<velora_test::editor_user> closer;
    const auto r = ps_host({"--registry", at("reg.txt"), "--play", at("look.action"), "--dialog", "on", "--output",
                            at("played.png")},
                           [&](DWORD pid) { closer.emplace(std::vector<velora_test::editor_step>{}, 60000, pid); });
    ASSERT_EQ(r.exit_code, 0u) << r.output;
    ASSERT_TRUE(closer);
    closer->finish();
    EXPECT_TRUE(closer->saw_editor());
    EXPECT_EQ(closer->title(), "Korvane Labs - Velora");
    EXPECT_NE(closer->owner(), nullptr) << "over ps-host's main window";
    EXPECT_TRUE(same_pixels(stand_in::read_png(at("recorded.png")), stand_in::read_png(at("played.png"))))
        << "the editor was closed without a change";
}

TEST_F(cli, OpenGuiRunsTheFilterFromTheMenuWithItsEditorAndRecordsTheDialog)
{
    std::optional<velora_test::editor_user> closer;
    const auto r = ps_host(with(look(), {"--registry", at("reg.txt"), "--open-gui", "--depth", "8", "--record",
                                         at("gui.action"), "--output", at("gui.png")}),
                           [&](DWORD pid) { closer.emplace(std::vector<velora_test::editor_step>{}, 60000, pid); });
    ASSERT_EQ(r.exit_code, 0u) << r.output;
    ASSERT_TRUE(closer);
    closer->finish();
    EXPECT_TRUE(closer->saw_editor());
    EXPECT_TRUE(ps_host::read_action(dir / "gui.action").dialog);
    EXPECT_EQ(stand_in::read_png(at("gui.png")).width, 960);
}

TEST_F(cli, ASelectionKeepsUnselectedPixelsAndFiltersSelectedOnes)
{
    stand_in::picture mask;
    mask.width = 960;
    mask.height = 540;
    mask.rgba.assign(960u * 540u * 4u, 65535);
    for (int y = 0; y < 540; ++y)
        for (int x = 0; x < 480; ++x)
            for (int c = 0; c < 3; ++c)
                mask.at(x, y)[c] = 0;   // the left half unselected
    stand_in::write_png(dir / "mask.png", mask, 8);
    ASSERT_EQ(ps_host(with(look(), {"--registry", at("a.txt"), "--save-source", at("chart.png"), "--output", at("all.png")})).exit_code, 0u);
    const auto r = ps_host(with(look(), {"--registry", at("b.txt"), "--mask", at("mask.png"), "--output", at("half.png")}));
    ASSERT_EQ(r.exit_code, 0u) << r.output;
    const auto chart = stand_in::read_png(at("chart.png"));
    const auto all = stand_in::read_png(at("all.png"));
    const auto half = stand_in::read_png(at("half.png"));
    int kept = 0, filtered = 0;
    for (int y = 0; y < 540; y += 7)
        for (int x = 0; x < 960; x += 5) {
            const bool left = x < 480;
            const auto* h = half.at(x, y);
            const auto* want = left ? chart.at(x, y) : all.at(x, y);
            // 16-bit documents keep 15 bits: the chart's samples come back
            // within one step of Photoshop's scale.
            bool same = true;
            for (int c = 0; c < 3; ++c)
                same = same && std::abs(int(h[c]) - int(want[c])) <= 2;
            if (same)
                ++(left ? kept : filtered);
            EXPECT_TRUE(same) << x << "," << y;
        }
    EXPECT_GT(kept, 0);
    EXPECT_GT(filtered, 0);
}

TEST_F(cli, FailuresEndWithAMessageAndANonZeroExitAndLeaveTheRegistryAlone)
{
    ASSERT_EQ(ps_host(with(look(), {"--registry", at("reg.txt"), "--record", at("good.action"), "--output", at("o.png")})).exit_code, 0u);
    const std::string registry_before = ps_host::read_file(dir / "reg.txt");
    { std::ofstream(at("not-an-image.png")) << "plain text"; }
    { std::ofstream(at("broken.txt")) << "ps-host descriptor registry 1\nentry x\n'psc1' 'tdta' 0\n"; }
    { std::ofstream(at("broken.action")) << "ps-host action 1\nfilter 'klps' 'klps' Velora...\ndialog maybe\nend\n"; }
    { std::ofstream(at("other.action")) << "ps-host action 1\nfilter 'abcd' 'efgh' Other\ndialog off\nend\n"; }
    {
        std::string damaged = registry_before;
        damaged.replace(damaged.find("'tdta' 7331") + 7, 4, "0000");   // "s1vc" becomes zeros
        std::ofstream(at("damaged-state.txt"), std::ios::binary) << damaged;
    }
    stand_in::picture small;
    small.width = small.height = 4;
    small.rgba.assign(64, 65535);
    stand_in::write_png(dir / "small.png", small, 8);
    struct case_t {
        const char* what;
        std::vector<std::string> args;
        DWORD exit_code;
        std::string message;
    };
    const std::string reg = at("reg.txt");
    const case_t cases[] = {
        {"missing image", {"--registry", reg, "--input", at("nowhere.png"), "--output", at("o.png")}, 3, "cannot read the image"},
        {"not an image", {"--registry", reg, "--input", at("not-an-image.png"), "--output", at("o.png")}, 3, "not-an-image.png"},
        {"mask of another size", {"--registry", reg, "--mask", at("small.png"), "--output", at("o.png")}, 3, "4 x 4"},
        {"unknown parameter", {"--registry", reg, "--set", "LUT 9 Intensity=3", "--output", at("o.png")}, 1, "LUT 1 Intensity"},
        {"value of the wrong kind", {"--registry", reg, "--set", "LUT 1 Enabled=maybe", "--output", at("o.png")}, 1, "on or off"},
        {"missing LUT", {"--registry", reg, "--lut", "1=" + at("nowhere.cube"), "--output", at("o.png")}, 3, "cannot read the LUT file"},
        {"damaged registry file", {"--registry", at("broken.txt"), "--output", at("o.png")}, 3, "broken.txt"},
        {"damaged state in the registry", {"--registry", at("damaged-state.txt"), "--output", at("o.png")}, 2, "-30901"},
        {"damaged action", {"--registry", reg, "--play", at("broken.action"), "--output", at("o.png")}, 3, "broken.action"},
        {"action of another filter", {"--registry", reg, "--play", at("other.action"), "--output", at("o.png")}, 3, "another filter"},
        {"32-bit document", {"--registry", reg, "--depth", "32", "--output", at("o.png")}, 3, "enable expression"},
        {"not a filter", {"--registry", reg, "--plugin", at("not-an-image.png"), "--output", at("o.png")}, 3, "cannot load"},
        {"output folder missing", {"--registry", reg, "--output", at("no/such/folder/o.png")}, 3, "cannot write the image"},
        {"dialog without play", {"--registry", reg, "--dialog", "on", "--output", at("o.png")}, 1, "--dialog goes with --play"},
        {"play with settings", {"--registry", reg, "--play", at("good.action"), "--set", "Master All=1", "--output", at("o.png")}, 1, "--play"},
        {"no output", {"--registry", reg}, 1, "--output is needed"},
        {"unknown option", {"--frobnicate"}, 1, "unknown option --frobnicate"},
    };
    for (const auto& c : cases) {
        std::error_code ignored;
        fs::remove(dir / "o.png", ignored);
        const auto r = ps_host(c.args);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.what << ": " << r.output;
        EXPECT_NE(r.output.find("ps-host: "), std::string::npos) << c.what << ": " << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << ": " << r.output;
        EXPECT_FALSE(fs::exists(dir / "o.png")) << c.what << ": nothing was written";
        EXPECT_EQ(ps_host::read_file(dir / "reg.txt"), registry_before) << c.what;
    }
}

// A grey PNG opens as a grey document, as in Photoshop, at the bits --depth
// gives: Gray 16 passes the PiPL's enable expression and the filter refuses
// it with filterBadMode at its first selector; Grayscale (8 bits) the enable
// expression refuses. Either way nothing is written and the registry stays.
TEST_F(cli, AGreyImageIsAGreyDocumentThatTheFilterRefusesWithoutWritingAnything)
{
    ASSERT_EQ(ps_host(with(look(), {"--registry", at("reg.txt"), "--output", at("rgb.png")})).exit_code, 0u);
    const std::string registry_before = ps_host::read_file(dir / "reg.txt");
    write_grey_png(dir / "grey16.png", 16);
    write_grey_png(dir / "grey8.png", 8);
    struct case_t {
        const char* what;
        std::vector<std::string> args;
        DWORD exit_code;
        std::vector<std::string> message;
    };
    const std::string reg = at("reg.txt");
    const case_t cases[] = {
        {"16-bit grey", {"--input", at("grey16.png")}, 2, {"Prepare selector failed", "-30101 (filterBadMode"}},
        {"16-bit grey from the menu", {"--input", at("grey16.png"), "--open-gui"}, 2,
         {"Parameters selector failed", "-30101"}},
        {"8-bit grey at 16 bits", {"--input", at("grey8.png")}, 2, {"-30101"}},
        {"8-bit grey at 8 bits", {"--input", at("grey8.png"), "--depth", "8"}, 3,
         {"GrayScaleMode documents of 8 bits", "enable expression"}},
        {"16-bit grey at 32 bits", {"--input", at("grey16.png"), "--depth", "32"}, 3,
         {"Gray32Mode documents of 32 bits", "enable expression"}},
    };
    for (const auto& c : cases) {
        const auto r = ps_host(with(c.args, {"--registry", reg, "--record", at("o.action"), "--output", at("o.png")}));
        EXPECT_EQ(r.exit_code, c.exit_code) << c.what << ": " << r.output;
        for (const auto& m : c.message)
            EXPECT_NE(r.output.find(m), std::string::npos) << c.what << ": " << r.output;
        EXPECT_FALSE(fs::exists(dir / "o.png")) << c.what;
        EXPECT_FALSE(fs::exists(dir / "o.action")) << c.what;
        EXPECT_EQ(ps_host::read_file(dir / "reg.txt"), registry_before) << c.what;
    }
}

TEST_F(cli, DescribeListsThePiPLAndTheTerminology)
{
    const auto r = ps_host({"--describe"});
    ASSERT_EQ(r.exit_code, 0u) << r.output;
    EXPECT_NE(r.output.find("Velora... (category Korvane Labs), entry point PluginMain"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\"LUT 1 Intensity\" 'BLDF' 'doub'"), std::string::npos) << r.output;
    const auto help = ps_host({"--help"});
    EXPECT_EQ(help.exit_code, 0u);
    EXPECT_NE(help.output.find("--play ACTION"), std::string::npos);
}

} // namespace
