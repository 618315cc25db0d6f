#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/lut/lut_data.h"
#include "core/lut/lut_test_files.h"

namespace {

using velora_test::expect_failure;
using velora_test::lines_of;
using velora_test::repeat;
using velora_test::failure;
using velora_test::read_bytes;
using velora_test::temp_folder;
using velora_test::write_bytes;

const char* const too_few = "ERROR while loading CUBE LUT: Less values than dimension^3 are not supported.";
const char* const edge_below_2 = "Edge length must be at least 2";

// Eight data lines for an edge-2 table in file order (red fastest): line k
// holds k/8, 0.5, 1 - k/8.
std::string coded_points(const char* end = "\n")
{
    std::string s;
    for (int k = 0; k < 8; ++k)
        s += fmt::format("{} 0.5 {}{}", k / 8.0, 1.0 - k / 8.0, end);
    return s;
}

// Point (r, g, b) of the edge-2 table those lines give.
kl1::float4 coded_point(std::size_t r, std::size_t g, std::size_t b)
{
    const float k = static_cast<float>(r + 2 * g + 4 * b);
    return {1.0f, k / 8.0f, 0.5f, 1.0f - k / 8.0f};
}

void expect_coded(const kl1::lut_data& lut)
{
    ASSERT_EQ(lut.edge_length, 2u);
    ASSERT_EQ(lut.points.size(), 8u);
    for (std::size_t r = 0; r < 2; ++r)
        for (std::size_t g = 0; g < 2; ++g)
            for (std::size_t b = 0; b < 2; ++b)
                EXPECT_EQ(lut.at(r, g, b), coded_point(r, g, b)) << r << g << b;
}

// An identity of the edge in CUBE data lines; the shortest decimal form of
// each float reads back as the same float.
std::string identity_points(std::size_t e)
{
    std::string s;
    const float d = static_cast<float>(e - 1);
    for (std::size_t b = 0; b < e; ++b)
        for (std::size_t g = 0; g < e; ++g)
            for (std::size_t r = 0; r < e; ++r)
                s += fmt::format("{} {} {}\n", static_cast<float>(r) / d, static_cast<float>(g) / d,
                                 static_cast<float>(b) / d);
    return s;
}

kl1::lut_data read_text(const std::string& text, bool* ok = nullptr)
{
    return velora_test::read_text_with(kl1::read_cube_lut, text, ok);
}

TEST(CubeReader, ReadsTheRulesOfTheFormat)
{
    struct read_case {
        const char* what;
        std::string text;
    };
    const read_case cases[] = {
        {"upper-case keyword", "LUT_3D_SIZE 2\n" + coded_points()},
        {"lower-case keyword", "lut_3d_size 2\n" + coded_points()},
        {"mixed-case 1-D size", "Lut_1D_Size 2\n" + coded_points()},
        {"later size wins", "LUT_3D_SIZE 33\nLUT_3D_SIZE 2\n" + coded_points()},
        {"title, comments, blank lines and unknown keywords",
         "TITLE \"a b c\"\n# LUT_3D_SIZE 33\n\n   \n  # indented comment\nLUT_3D_SIZE 2\nLUT_IN_VIDEO_RANGE\n" +
             coded_points()},
        {"CR LF line ends", "TITLE \"x\"\r\nLUT_3D_SIZE 2\r\n" + coded_points("\r\n")},
        {"leading and trailing blanks", "\t LUT_3D_SIZE 2 \t\n" + fmt::format("  {} \n", coded_points())},
        {"blank and short lines inside the data",
         "LUT_3D_SIZE 2\n0 0.5 1\n\n0.25\n1 2\nLUT_3D_SIZE 3\n# a\n" + coded_points().substr(8)},
        {"more points than needed", "LUT_3D_SIZE 2\n" + coded_points() + "not a number at all\n"},
        {"last line without a line end", "LUT_3D_SIZE 2\n" + coded_points().substr(0, coded_points().size() - 1)},
        {"fields after the third", "LUT_3D_SIZE 2\n" + [] {
             std::string s;
             for (int k = 0; k < 8; ++k)
                 s += fmt::format("{} 0.5 {} x 7\n", k / 8.0, 1.0 - k / 8.0);
             return s;
         }()},
        {"byte-order mark before the size", "\xEF\xBB\xBFLUT_3D_SIZE 2\n" + coded_points()},
        {"explicit default domain", "DOMAIN_MIN 0 0 0\nDOMAIN_MAX 1 1 1\nLUT_3D_SIZE 2\n" + coded_points()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool ok = false;
        expect_coded(read_text(c.text, &ok));
        EXPECT_TRUE(ok);
    }
}

TEST(CubeReader, ReadsIdentitiesOfTheCommonEdges)
{
    for (std::size_t e : {2u, 17u, 32u, 33u}) {
        SCOPED_TRACE(e);
        // The 17-point file has no keyword at all: 17 is the default.
        const std::string header = e == 17 ? "" : fmt::format("TITLE \"id\"\nLUT_3D_SIZE {}\n", e);
        const kl1::lut_data lut = read_text(header + identity_points(e));
        kl1::lut_data identity(e);
        identity.set_identity();
        EXPECT_EQ(lut.edge_length, e);
        EXPECT_EQ(lut.points, identity.points);
        EXPECT_TRUE(lut.name.empty());
    }
}

TEST(CubeReader, ReadsTheFixtureFiles)
{
    kl1::lut_data identity(2);
    identity.set_identity();
    bool ok = false;
    EXPECT_EQ(kl1::read_cube_lut(velora_test::lut_fixture("cube/keywords_crlf.cube"), &ok).points, identity.points);
    EXPECT_TRUE(ok);
    const kl1::lut_data lut = kl1::read_cube_lut(velora_test::lut_fixture("cube/domain_1023_no_final_line_end.cube"), &ok);
    ASSERT_EQ(lut.edge_length, 2u);
    const float top = 1023.0f / 1024.0f;
    EXPECT_EQ(lut.at(1, 0, 1), (kl1::float4{1.0f, top, 0.0f, top}));
    EXPECT_EQ(lut.at(1, 1, 1), (kl1::float4{1.0f, top, top, top}));
}

TEST(CubeReader, NormalisesByTheDomain)
{
    // Default domain: limited to [0, 1].
    kl1::lut_data lut = read_text("LUT_3D_SIZE 2\n1.5 -0.25 1e30\n-1e30 0.5 1\n" + repeat("0 0 0\n", 6));
    EXPECT_EQ(lut.at(0, 0, 0), (kl1::float4{1.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(lut.at(1, 0, 0), (kl1::float4{1.0f, 0.0f, 0.5f, 1.0f}));

    // An upper bound of 1023 counts 1024 steps; each channel has its own.
    lut = read_text("DOMAIN_MAX 1023 1023 1\nLUT_3D_SIZE 2\n1023 512 1\n0 2047 0.5\n" + repeat("0 0 0\n", 6));
    EXPECT_EQ(lut.at(0, 0, 0), (kl1::float4{1.0f, 1023.0f / 1024.0f, 0.5f, 1.0f}));
    EXPECT_EQ(lut.at(1, 0, 0), (kl1::float4{1.0f, 0.0f, 2047.0f / 1024.0f, 0.5f}));

    // A lower bound is taken off before dividing and limits the result.
    lut = read_text("DOMAIN_MIN 1 0 0\nDOMAIN_MAX 3 1 1\nLUT_3D_SIZE 2\n2 0 0\n4 0 0\n" + repeat("0 0 0\n", 6));
    EXPECT_EQ(lut.at(0, 0, 0).r, 1.0f);            // (2 - 1) / 3 = 0.333 limited to [1, 3]
    EXPECT_EQ(lut.at(1, 0, 0).r, 1.0f);            // (4 - 1) / 3 = 1
    EXPECT_EQ(lut.at(0, 1, 0).r, 1.0f);            // below the bound

    // A domain of no width divides by zero; no NaN may reach the table.
    lut = read_text("DOMAIN_MIN 0.5 0 0\nDOMAIN_MAX 0.5 1 1\nLUT_3D_SIZE 2\n0.5 0 0\n0.7 0 0\n0.2 0 0\n" +
                    repeat("0 0 0\n", 5));
    for (const auto& p : lut.points)
        EXPECT_EQ(p.r, 0.5f);
}

TEST(CubeReader, RaisesTheErrorOfEachDamage)
{
    struct damage_case {
        const char* what;
        std::string text;
        failure kind;
        const char* message;
    };
    const damage_case cases[] = {
        {"one point missing", "LUT_3D_SIZE 2\n" + coded_points().substr(8), failure::logic_error, too_few},
        {"empty file", "", failure::logic_error, too_few},
        {"only a header", "TITLE \"x\"\nLUT_3D_SIZE 2\n", failure::logic_error, too_few},
        {"tab-separated data", "LUT_3D_SIZE 2\n" + repeat("0\t0\t0\n", 8), failure::logic_error, too_few},
        {"edge 1", "LUT_3D_SIZE 1\n" + coded_points(), failure::logic_error, edge_below_2},
        {"edge 0", "LUT_1D_SIZE 0\n", failure::logic_error, edge_below_2},
        {"1-D size of 4096 read as a 3-D edge", "LUT_1D_SIZE 4096\n", failure::length_error, nullptr},
        {"edge just past the limit", "LUT_3D_SIZE 257\n" + coded_points(), failure::length_error, nullptr},
        {"negative edge", "LUT_3D_SIZE -1\n", failure::length_error, nullptr},
        {"size keyword without its number", "LUT_3D_SIZE\n", failure::out_of_range, "line 1: field 2 is missing"},
        {"domain with two numbers", "DOMAIN_MIN 0 0\n", failure::out_of_range, "line 1: field 4 is missing"},
        {"size that is no number", "LUT_3D_SIZE two\n", failure::invalid_argument, "line 1: 'two' is not a number"},
        {"size after two spaces", "LUT_3D_SIZE  2\n", failure::invalid_argument,
         "line 1: an empty field is not a number"},
        {"domain that is no number", "DOMAIN_MAX 1 one 1\n", failure::invalid_argument,
         "line 1: 'one' is not a number"},
        {"two spaces between numbers", "LUT_3D_SIZE 2\n0  0 0\n", failure::invalid_argument,
         "line 2: an empty field is not a number"},
        {"comment of three words in the data", "LUT_3D_SIZE 2\n0 0 0\n# a comment\n", failure::invalid_argument,
         "line 3: '#' is not a number"},
        {"letters in the data", "LUT_3D_SIZE 2\n0 0 0\n-x y z\n", failure::invalid_argument,
         "line 3: '-x' is not a number"},
        {"letters after blank and comment lines, CR LF", "# look\r\n\r\nLUT_3D_SIZE 2\r\n0 0 0\r\n\r\n0 abc 0\r\n",
         failure::invalid_argument, "line 6: 'abc' is not a number"},
        {"NaN value", "LUT_3D_SIZE 2\n0 nan 0\n", failure::invalid_argument, "line 2: 'nan' is not a number"},
        {"infinite value", "LUT_3D_SIZE 2\n0 0 -inf\n", failure::out_of_range, "line 2: '-inf' is out of range"},
        {"value beyond single precision", "LUT_3D_SIZE 2\n1e39 0 0\n", failure::out_of_range,
         "line 2: '1e39' is out of range"},
        {"NaN domain", "DOMAIN_MIN nan 0 0\n", failure::invalid_argument, "line 1: 'nan' is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool ok = false;
        expect_failure([&] { read_text(c.text, &ok); }, c.kind, c.message);
        EXPECT_FALSE(ok);
    }
}

TEST(CubeReader, SurvivesLongLinesAndBinaryGarbage)
{
    // A long comment and a long title are read past like any other line,
    // up to the length a line may have.
    const std::string spaces(60'000, ' ');
    expect_coded(read_text("# " + std::string(65'534, 'c') + "\nTITLE \"" + spaces + "\"\nLUT_3D_SIZE 2" + spaces +
                           "\n" + coded_points()));
    // Tens of thousands of empty fields cost no more than the line itself.
    expect_failure([&] { read_text("LUT_3D_SIZE 2\n0" + spaces + "0\n"); }, failure::invalid_argument, nullptr);
    // A longer line, in the header or among the data, is refused by its number.
    expect_failure([&] { read_text("TITLE \"x\"\n# " + std::string(3'000'000, 'c') + "\n" + coded_points()); },
                   failure::length_error, "ERROR while loading LUT: line 2 is longer than 65536 bytes.");
    expect_failure([&] { read_text("LUT_3D_SIZE 2\n0 0 0\n0 0" + std::string(70'000, ' ') + "\n"); },
                   failure::length_error, "ERROR while loading LUT: line 3 is longer than 65536 bytes.");
    std::string garbage;
    for (int i = 0; i < 200000; ++i)
        garbage += static_cast<char>((i * 7919) % 256);
    for (const std::string& text : {garbage, "LUT_3D_SIZE 2\n" + garbage, "0 0 0\n" + garbage}) {
        try {
            read_text(text);
        } catch (const std::logic_error&) {
        }
    }
}

TEST(CubeReader, AcceptsEveryEdgeUpToTheLimit)
{
    // 256 passes the limit and allocates its table; the file then lacks points.
    expect_failure([] { read_text("LUT_3D_SIZE 256\n0 0 0\n"); }, failure::logic_error, too_few);
}

TEST(CubeReader, GivesTheIdentityForAFileThatCannotBeOpened)
{
    temp_folder folder;
    kl1::lut_data identity(17);
    identity.set_identity();
    for (bool before : {false, true}) {
        bool ok = before;
        const kl1::lut_data lut = kl1::read_cube_lut(folder.file("missing.cube"), &ok);
        EXPECT_EQ(ok, before);   // left as the caller set it
        EXPECT_EQ(lut.edge_length, 17u);
        EXPECT_EQ(lut.points, identity.points);
    }
    EXPECT_EQ(kl1::read_cube_lut(folder.file("missing.cube"), nullptr).points, identity.points);
    EXPECT_EQ(kl1::read_cube_lut(velora_test::utf8_from_path(folder.path()), nullptr).points,
              identity.points);   // a folder is no file
    EXPECT_EQ(kl1::read_cube_lut("", nullptr).points, identity.points);
    // A NUL would cut the name short and open another file.
    const std::string real = folder.file("a.cube");
    write_bytes(real, "LUT_3D_SIZE 2\n" + coded_points());
    bool ok = false;
    EXPECT_EQ(kl1::read_cube_lut(real + std::string(1, '\0') + "x", &ok).edge_length, 17u);
    EXPECT_FALSE(ok);
}

TEST(CubeReader, OpensNonAsciiFileNames)
{
    temp_folder folder;
    const std::string path = folder.file("Gr\xC3\xBCn \xE6\x97\xA5\xE6\x9C\xAC.cube");   // "Grün 日本.cube"
    write_bytes(path, "LUT_3D_SIZE 2\n" + coded_points());
    ASSERT_TRUE(std::filesystem::exists(velora_test::path_from_utf8(path)));
    bool ok = false;
    expect_coded(kl1::read_cube_lut(path, &ok));
    EXPECT_TRUE(ok);
}

// --- Writer

TEST(CubeWriter, WritesTheIdentityOfEdge17)
{
    temp_folder folder;
    kl1::lut_data lut(17);
    lut.set_identity();
    const std::string path = folder.file("warm.look.cube");
    ASSERT_TRUE(lut.write_cube(path, 17, "", ""));
    const std::vector<std::string> lines = lines_of(read_bytes(path));
    ASSERT_EQ(lines.size(), 3u + 4913u);
    EXPECT_EQ(lines[0], "#Generated by: Korvane Labs");
    EXPECT_EQ(lines[1], "TITLE \"warm.look\"");
    EXPECT_EQ(lines[2], "LUT_3D_SIZE 17");
    EXPECT_EQ(lines[3], "0.0000 0.0000 0.0000");
    EXPECT_EQ(lines[4], "0.0625 0.0000 0.0000");   // red changes fastest
    EXPECT_EQ(lines[3 + 17], "0.0000 0.0625 0.0000");
    EXPECT_EQ(lines[3 + 289], "0.0000 0.0000 0.0625");
    EXPECT_EQ(lines.back(), "1.0000 1.0000 1.0000");
}

TEST(CubeWriter, FormatsFourDecimals)
{
    temp_folder folder;
    kl1::lut_data lut(2);
    lut.set_identity();
    lut.points[0] = {1.0f, -0.01f, 0.03125f, 123.456789f};   // 0.03125 lies halfway: to even
    const std::string path = folder.file("f.cube");
    ASSERT_TRUE(lut.write_cube(path, 17, "", ""));
    EXPECT_EQ(lines_of(read_bytes(path))[3], "-0.0100 0.0312 123.4568");
}

TEST(CubeWriter, NamesGeneratorAuthorAndTitle)
{
    struct header_case {
        std::string generator, author, file, first, title;
    };
    const header_case cases[] = {
        {"", "", "a.cube", "#Generated by: Korvane Labs", "TITLE \"a\""},
        {"Grade 2", "", "a.b.c", "#Generated by: Korvane Labs - Grade 2", "TITLE \"a.b\""},
        {"", "Kim", "plain", "#Generated by: Korvane Labs - Author: Kim", "TITLE \"plain\""},
        {"G", "Kim", ".cube", "#Generated by: Korvane Labs - G - Author: Kim", "TITLE \"\""},
    };
    temp_folder folder;
    // A full stop in a folder name is no extension.
    std::filesystem::create_directory(folder.path() / "dir.with.dots");
    kl1::lut_data lut(2);
    lut.set_identity();
    for (const auto& c : cases) {
        const std::string path = velora_test::utf8_from_path(folder.path() / "dir.with.dots" / c.file);
        SCOPED_TRACE(path);
        ASSERT_TRUE(lut.write_cube(path, 17, c.generator, c.author));
        const std::vector<std::string> lines = lines_of(read_bytes(path));
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], c.first);
        EXPECT_EQ(lines[1], c.title);
    }
}

TEST(CubeWriter, ResamplesOntoEdge32)
{
    temp_folder folder;
    kl1::lut_data lut(17);
    lut.set_identity();
    const std::string path = folder.file("w32.cube");
    ASSERT_TRUE(lut.write_cube(path, 32, "", ""));
    const std::vector<std::string> lines = lines_of(read_bytes(path));
    ASSERT_EQ(lines.size(), 3u + 32768u);
    EXPECT_EQ(lines[2], "LUT_3D_SIZE 32");
    EXPECT_EQ(lines[3], "0.0000 0.0000 0.0000");
    EXPECT_EQ(lines[4], "0.0323 0.0000 0.0000");   // 1/31
    EXPECT_EQ(lines[3 + 31], "1.0000 0.0000 0.0000");
    EXPECT_EQ(lines.back(), "1.0000 1.0000 1.0000");
}

TEST(CubeWriter, RefusesOtherEdgesAndUnwritablePaths)
{
    temp_folder folder;
    kl1::lut_data lut(17);
    lut.set_identity();
    for (int edge : {33, 16, 0, -17}) {
        const std::string path = folder.file("e.cube");
        expect_failure([&] { lut.write_cube(path, edge, "", ""); }, failure::logic_error,
                       "ERROR while saving CUBE LUT: Edge length must be 17 or 32");
        EXPECT_FALSE(std::filesystem::exists(velora_test::path_from_utf8(path)));
    }
    EXPECT_FALSE(lut.write_cube(folder.file("no such folder") + "/x.cube", 17, "", ""));
    EXPECT_FALSE(lut.write_cube(velora_test::utf8_from_path(folder.path()), 17, "", ""));
}

TEST(CubeWriter, ReplacesAnExistingFile)
{
    temp_folder folder;
    const std::string path = folder.file("r.cube");
    write_bytes(path, std::string(500000, 'x'));
    kl1::lut_data lut(17);
    lut.set_identity();
    ASSERT_TRUE(lut.write_cube(path, 17, "", ""));
    EXPECT_EQ(read_bytes(path).find('x'), std::string::npos);
}

TEST(CubeFiles, RoundTripToFourDecimals)
{
    temp_folder folder;
    for (std::size_t source : {17u, 5u, 33u}) {
        kl1::lut_data lut(source);
        for (std::size_t i = 0; i < lut.points.size(); ++i) {
            const float x = static_cast<float>(i) / static_cast<float>(lut.points.size());
            lut.points[i] = {1.0f, x, 1.0f - x, std::fmod(x * 7.0f, 1.0f)};
        }
        for (int edge : {17, 32}) {
            SCOPED_TRACE(fmt::format("{} -> {}", source, edge));
            const std::string path = folder.file(fmt::format("rt{}_{}.cube", source, edge));
            ASSERT_TRUE(lut.write_cube(path, edge, "gen", "me"));
            bool ok = false;
            const kl1::lut_data back = kl1::read_cube_lut(path, &ok);
            ASSERT_TRUE(ok);
            ASSERT_EQ(back.edge_length, static_cast<std::size_t>(edge));
            const auto n = static_cast<std::size_t>(edge);
            for (std::size_t r = 0; r < n; ++r)
                for (std::size_t g = 0; g < n; ++g)
                    for (std::size_t b = 0; b < n; ++b) {
                        const kl1::float4 want = lut.sample_grid(n, r, g, b);
                        const kl1::float4 got = back.at(r, g, b);
                        ASSERT_NEAR(got.r, want.r, 0.0000501f);
                        ASSERT_NEAR(got.g, want.g, 0.0000501f);
                        ASSERT_NEAR(got.b, want.b, 0.0000501f);
                        ASSERT_EQ(got.a, 1.0f);
                    }
        }
    }
}

} // namespace
