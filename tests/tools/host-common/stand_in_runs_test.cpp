// Every stand-in host's files as its users meet them, each host with its
// real plug-in file: a run writes all of its files or none, whichever of
// them cannot be written (its folder missing, or held open by another
// program so that it cannot be replaced), and leaves nothing beside them;
// and a picture whose header claims more than its data is refused before
// anything is decoded.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "png_files.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"
#include "tools/host-common/host_error.h"
#include "tools/host-common/picture.h"

namespace {

namespace fs = std::filesystem;

// One file of a host's run: the option that names it and what the host
// calls it.
struct run_file {
    std::string option;
    std::string what;
};

struct host {
    const char* name;
    std::string exe;
    std::vector<std::string> options;   // every run takes these
    std::vector<run_file> files;        // the output first
    std::string look;                   // a --set that changes what every file holds, over a LUT
};

const std::vector<host>& hosts()
{
    static const std::vector<host> all = {
        {"velora-host", VELORA_HOST_EXE, {}, {{"--output", "the image"}, {"--save-source", "the source image"},
                                             {"--project", "the project"}}, "LUT 1 Intensity="},
        {"ae-host", AE_HOST_EXE, {}, {{"--output", "the image"}, {"--project", "the project"}}, "LUT 1 Intensity="},
        {"ps-host", PS_HOST_EXE, {"--quiet"}, {{"--output", "the image"}, {"--save-source", "the source image"},
                                              {"--registry", "the registry"}, {"--record", "the action"}},
         "LUT 1 Intensity="},
    };
    return all;
}

std::string text_of(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct stand_in_runs : ::testing::Test {
    velora_test::scratch_folder scratch{"stand-in-runs"};
    const fs::path& dir = scratch.path();
    std::string luts = VELORA_EXAMPLE_LUTS;

    void SetUp() override
    {
        // A small picture: the runs are about files, not pixels.
        stand_in::picture small;
        small.width = 16;
        small.height = 8;
        small.rgba.assign(16u * 8u * 4u, 40000);
        stand_in::write_png(dir / "in.png", small, 16);
    }

    // The run's files, by option: each in `dir`, one of them elsewhere.
    std::map<std::string, fs::path> paths(const host& h, const std::string& moved = {}, const fs::path& to = {}) const
    {
        std::map<std::string, fs::path> p;
        for (const auto& f : h.files)
            p[f.option] = f.option == moved ? to : dir / (std::string(h.name) + f.option.substr(2));
        return p;
    }
    velora_test::run_result run(const host& h, const std::map<std::string, fs::path>& files, int intensity) const
    {
        std::vector<std::string> args = h.options;
        for (const auto& [option, path] : files)
            args.insert(args.end(), {option, stand_in::utf8_of(path)});
        args.insert(args.end(), {"--input", stand_in::utf8_of(dir / "in.png"), "--lut", "1=" + luts + "/warm-film.cube",
                                 "--set", h.look + std::to_string(intensity)});
        velora_test::run_result r = velora_test::run_program(h.exe, args);
        std::erase(r.output, '\r');
        return r;
    }
    std::map<std::string, std::string> contents(const std::map<std::string, fs::path>& files) const
    {
        std::map<std::string, std::string> c;
        for (const auto& [option, path] : files)
            c[option] = text_of(path);
        return c;
    }
    std::vector<std::string> leftovers() const
    {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(dir))
            if (const std::string n = e.path().filename().string();
                n.find(".part") != std::string::npos || n.find(".old") != std::string::npos)
                found.push_back(n);
        return found;
    }
};

TEST_F(stand_in_runs, ARunThatCannotWriteOneOfItsFilesLeavesEveryOneAsItWas)
{
    for (const host& h : hosts()) {
        const auto files = paths(h);
        const velora_test::run_result first = run(h, files, 30);
        ASSERT_EQ(first.exit_code, 0u) << h.name << ": " << first.output;
        const auto before = contents(files);
        for (const auto& [option, text] : before)
            ASSERT_FALSE(text.empty()) << h.name << " " << option;

        for (const run_file& f : h.files) {
            // Its folder is missing (the output's too: nothing is written).
            const fs::path nowhere = dir / "missing" / "file";
            const auto moved = paths(h, f.option, nowhere);
            velora_test::run_result r = run(h, moved, 90);
            EXPECT_EQ(r.exit_code, 3u) << h.name << " " << f.option << ": " << r.output;
            EXPECT_NE(r.output.find(std::string(h.name) + ": cannot write " + f.what + " " + stand_in::utf8_of(nowhere)
                                    + ": its folder " + stand_in::utf8_of(dir / "missing")
                                    + " does not exist; no file was changed"),
                      std::string::npos)
                << h.name << " " << f.option << ": " << r.output;
            auto now = contents(files);
            now.erase(f.option);
            auto kept = before;
            kept.erase(f.option);
            EXPECT_EQ(now, kept) << h.name << ": a run without its " << f.option;

            // Another program holds it open, so that it cannot be replaced:
            // the files moved before it get their old ones back.
            HANDLE held = CreateFileW(files.at(f.option).wstring().c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(held, INVALID_HANDLE_VALUE);
            r = run(h, files, 90);
            CloseHandle(held);
            EXPECT_EQ(r.exit_code, 3u) << h.name << " " << f.option << " held: " << r.output;
            EXPECT_NE(r.output.find(std::string(h.name) + ": cannot write " + f.what + " "
                                    + stand_in::utf8_of(files.at(f.option)) + ": "),
                      std::string::npos)
                << h.name << " " << f.option << " held: " << r.output;
            EXPECT_NE(r.output.find("; no file was changed"), std::string::npos) << r.output;
            EXPECT_EQ(contents(files), before) << h.name << ": " << f.option << " held";
            EXPECT_EQ(leftovers(), std::vector<std::string>{}) << h.name << " " << f.option;
        }
        // And with nothing in the way, every file is the new run's.
        const velora_test::run_result last = run(h, files, 90);
        ASSERT_EQ(last.exit_code, 0u) << h.name << ": " << last.output;
        const auto after = contents(files);
        for (const run_file& f : h.files) {
            if (f.option == "--save-source")   // the source is the same picture
                continue;
            EXPECT_NE(after.at(f.option), before.at(f.option)) << h.name << " " << f.option;
        }
        EXPECT_EQ(leftovers(), std::vector<std::string>{}) << h.name;
    }
}

TEST_F(stand_in_runs, APictureWhoseHeaderClaimsMoreThanItsDataIsRefusedBeforeItIsDecoded)
{
    const std::vector<std::uint8_t> lying = velora_test::lying_png();
    velora_test::save_file(dir / "lying.png", lying);
    const std::string refusal = ": cannot read the image " + stand_in::utf8_of(dir / "lying.png")
                              + ": it is damaged: its header claims 32768 x 32768 pixels, more than its "
                              + std::to_string(lying.size()) + " bytes of data can hold";
    struct case_t {
        const host& h;
        const char* option;
    };
    const case_t cases[] = {{hosts()[0], "--input"}, {hosts()[1], "--input"}, {hosts()[2], "--input"},
                            {hosts()[2], "--mask"}};
    for (const auto& c : cases) {
        std::vector<std::string> args = c.h.options;
        args.insert(args.end(), {c.option, stand_in::utf8_of(dir / "lying.png"), "--output",
                                 stand_in::utf8_of(dir / "o.png")});
        if (std::string(c.h.name) == "ps-host")
            args.insert(args.end(), {"--registry", stand_in::utf8_of(dir / "reg.txt")});
        velora_test::run_result r = velora_test::run_program(c.h.exe, args);
        std::erase(r.output, '\r');
        EXPECT_EQ(r.exit_code, 3u) << c.h.name << " " << c.option << ": " << r.output;
        EXPECT_EQ(r.output, c.h.name + refusal + "\n") << c.h.name << " " << c.option;
        EXPECT_FALSE(fs::exists(dir / "o.png")) << c.h.name;
    }
}

TEST_F(stand_in_runs, PsHostKeepsARegistryNamedWithoutAFolderWhereTheUserIs)
{
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    const velora_test::run_result r =
        velora_test::run_program(PS_HOST_EXE, {"--quiet", "--registry", "reg.txt", "--set", "LUT 1 Intensity=20",
                                               "--input", "in.png", "--output", "out.png"});
    fs::current_path(before);
    EXPECT_EQ(r.exit_code, 0u) << r.output;
    EXPECT_EQ(text_of(dir / "reg.txt").rfind("ps-host descriptor registry 1\n", 0), 0u);
    EXPECT_TRUE(fs::exists(dir / "out.png"));
}

} // namespace
