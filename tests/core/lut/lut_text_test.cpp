#include <gtest/gtest.h>

#include <clocale>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/framework/iutils.h"
#include "core/lut/lut_data.h"
#include "core/lut/lut_text.h"
#include "core/framework/strings.h"
#include "core/lut/lut_test_files.h"

namespace {

using velora_test::expect_failure;
using velora_test::failure;
using velora_test::temp_folder;
using velora_test::write_bytes;

std::vector<std::string> read_lines(const std::string& bytes)
{
    temp_folder folder;
    const std::string path = folder.file("lines.txt");
    write_bytes(path, bytes);
    kl1::lut_text::line_reader in(path);
    EXPECT_TRUE(in.is_open());
    std::vector<std::string> lines;
    std::string line;
    while (in.next(line))
        lines.push_back(line);
    return lines;
}

TEST(LutLineReader, EndsLinesAtLfAndCrLf)
{
    using lines = std::vector<std::string>;
    EXPECT_EQ(read_lines("a\nb\r\nc"), (lines{"a", "b", "c"}));
    EXPECT_EQ(read_lines("a\r\n\r\n\n"), (lines{"a", "", ""}));
    EXPECT_EQ(read_lines("a\rb\r\r\nc\r"), (lines{"a\rb\r", "c\r"}));   // a lone CR is a character
    EXPECT_EQ(read_lines(""), lines{});
    EXPECT_EQ(read_lines(std::string("x\0y\xff\n", 5)), lines{std::string("x\0y\xff", 4)});
    EXPECT_EQ(read_lines("\xEF\xBB\xBFLUT\n\xEF\xBB\xBF"), (lines{"LUT", "\xEF\xBB\xBF"}));   // only at the start

    // A CR LF split across two blocks of the reader, and lines as long as
    // a line may be, ended or not.
    const std::string before(65535, 'x');
    EXPECT_EQ(read_lines(before + "\r\nz\n"), (lines{before, "z"}));
    const std::string longest(kl1::lut_text::line_reader::max_line_length, 'y');
    EXPECT_EQ(read_lines(longest + "\r\n" + longest + "\n" + longest), (lines{longest, longest, longest}));
}

TEST(LutLineReader, RefusesALineLongerThan64KiBNamingIt)
{
    const std::size_t most = kl1::lut_text::line_reader::max_line_length;
    ASSERT_EQ(most, 65536u);
    struct row {
        const char* what;
        std::string bytes;
        const char* message;
    };
    const row rows[] = {
        {"one byte too long", "a\n\n" + std::string(most + 1, 'x') + "\n", "line 3"},
        {"one byte too long before its CR LF", std::string(most + 1, 'x') + "\r\nb\n", "line 1"},
        {"the last line, without a line end", "a\n" + std::string(most + 1, 'x'), "line 2"},
        {"no line end at all", std::string(5'000'000, '\0'), "line 1"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        temp_folder folder;
        write_bytes(folder.file("long.txt"), r.bytes);
        kl1::lut_text::line_reader in(folder.file("long.txt"));
        std::string line;
        std::size_t before = 0;
        try {
            while (in.next(line))
                before = in.line_number();
            ADD_FAILURE() << "read to the end";
        } catch (const std::length_error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("ERROR while loading LUT: ") + r.message +
                                                 " is longer than 65536 bytes.");
        }
        EXPECT_LE(line.size(), most + 1) << "never held whole";
        EXPECT_EQ(before + 1, std::stoul(std::string(r.message).substr(5)));
    }
}

TEST(LutFields, SplitAsTheStringHelperSplits)
{
    for (const std::string line : {"a b c", "a  b", " a", "a ", "", "x", "0.5 0.25 1 9 8 7", "a\tb c", "  "}) {
        const std::vector<std::string> parts = kl1::split(line, ' ', 0);
        const kl1::lut_text::fields f(line);
        ASSERT_EQ(f.count(), parts.size()) << "'" << line << "'";
        for (std::size_t i = 0; i < parts.size() && i < kl1::lut_text::fields::kept; ++i)
            EXPECT_EQ(f.at(i), parts[i]) << "'" << line << "' " << i;
        EXPECT_EQ(f.last(), parts.back());
        EXPECT_THROW(f.at(parts.size()), std::out_of_range);
    }
}

TEST(LutNumbers, ReadAsTheStandardConversionReads)
{
    // The classic locale's std::stof is the rule; non-finite values are refused.
    for (const char* text : {"0", "-0", "0.0625", "1.0000", "-0.0100", "1023", "+5", " \t7.5", "1.5abc", "1e3", "1e",
                             "1e+", ".5", "-.5", "5.", "0x10", "0X1.8p1", "-0x1p-2", "0x", "0xg", "3.4e38",
                             "0.30000001192092896", "123456789012345678901234567890"}) {
        EXPECT_EQ(kl1::lut_text::to_float(text), std::stof(text)) << text;
    }
    // The texts show what the field holds.
    expect_failure([&] { kl1::lut_text::to_float(""); }, failure::invalid_argument, "an empty field is not a number");
    for (const std::string text : {" ", "x", "-", "+", "--1", "+-1", "-+1", ".", "e5", "#", "\xEF\xBB\xBF" "1", "nan",
                                   "-NaN", "nan(1)"})
        expect_failure([&] { kl1::lut_text::to_float(text); }, failure::invalid_argument,
                       ("'" + text + "' is not a number").c_str());
    for (const std::string text : {"1e39", "-1e39", "inf", "-Infinity", "0x1p200"})
        expect_failure([&] { kl1::lut_text::to_float(text); }, failure::out_of_range,
                       ("'" + text + "' is out of range").c_str());
    // A long field is cut short in the text, and control characters shown as '?'.
    expect_failure([&] { kl1::lut_text::to_float(std::string(100, 'z')); }, failure::invalid_argument,
                   ("'" + std::string(40, 'z') + "...' is not a number").c_str());
    expect_failure([&] { kl1::lut_text::to_float("a\x01\x1b"); }, failure::invalid_argument,
                   "'a?" "?' is not a number");
}

TEST(LutNumbers, UnsignedNumbersFailAsTheStandardConversionWithTheFieldInTheText)
{
    EXPECT_EQ(kl1::lut_text::to_ulong("33"), 33ul);
    expect_failure([&] { kl1::lut_text::to_ulong("two"); }, failure::invalid_argument, "'two' is not a number");
    expect_failure([&] { kl1::lut_text::to_ulong("99999999999999999999999"); }, failure::out_of_range,
                   "'99999999999999999999999' is out of range");
}

TEST(LutLineReader, CountsEveryLineItReturns)
{
    temp_folder folder;
    const std::string path = folder.file("lines.txt");
    write_bytes(path, "a\r\n\n# c\r\nd");
    kl1::lut_text::line_reader in(path);
    std::string line;
    std::vector<std::size_t> numbers;
    while (in.next(line))
        numbers.push_back(in.line_number());
    EXPECT_EQ(numbers, (std::vector<std::size_t>{1, 2, 3, 4}));
    EXPECT_EQ(in.line_number(), 4u);
}

TEST(LutNumbers, IgnoreTheProcessLocale)
{
    // A host may set a locale with a decimal comma; files still use points.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    const char* german = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "German_Germany.1252", "German", "de-DE"})
        if ((german = std::setlocale(LC_NUMERIC, name)) != nullptr)
            break;
    if (german == nullptr || std::stof("0,5") != 0.5f) {
        std::setlocale(LC_NUMERIC, saved.c_str());
        GTEST_SKIP() << "no locale with a decimal comma here";
    }
    EXPECT_EQ(kl1::lut_text::to_float("0.5"), 0.5f);
    temp_folder folder;
    const std::string path = folder.file("comma.cube");
    write_bytes(path, "LUT_3D_SIZE 2\n0.25 0.5 0.75\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n");
    const kl1::lut_data lut = kl1::read_cube_lut(path, nullptr);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(lut.at(0, 0, 0), (kl1::float4{1.0f, 0.25f, 0.5f, 0.75f}));
}

TEST(LutTitle, IsTheFileNameWithoutFolderAndExtension)
{
    const std::string sep = kl1::get_utils()->get_path_separator();
    struct title_case {
        std::string path, title;
    };
    const title_case cases[] = {
        {"warm.look.cube", "warm.look"},
        {"a" + sep + "warm.look.cube", "warm.look"},
        {"a.b" + sep + "plain", "plain"},
        {"a" + sep + "b" + sep + ".cube", ""},
        {"a" + sep + "b" + sep, ""},
        {"noext", "noext"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kl1::lut_text::title_from_path(c.path), c.title) << c.path;
}

} // namespace
