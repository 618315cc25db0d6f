#include <gtest/gtest.h>

#include "core/framework/strings.h"

namespace {

using svec = std::vector<std::string>;

TEST(Split, FollowsTheDelimiterRules)
{
    struct split_case {
        std::string text;
        char delimiter;
        unsigned max_splits;
        svec parts;
    };
    const split_case cases[] = {
        {"a b", ' ', 0, {"a", "b"}},
        {"a  b", ' ', 0, {"a", "", "b"}},
        {" a", ' ', 0, {"", "a"}},
        {"a ", ' ', 0, {"a"}},
        {"a  ", ' ', 0, {"a", ""}},
        {"", ' ', 0, {""}},
        {" ", ' ', 0, {""}},
        {"a,b,c,d", ',', 2, {"a", "b", "c,d"}},
        {"a,b", ',', 5, {"a", "b"}},
        {"a,b,", ',', 2, {"a", "b"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kl1::split(c.text, c.delimiter, c.max_splits), c.parts) << "'" << c.text << "'";
        std::vector<std::wstring> wide_parts;
        for (const auto& p : c.parts)
            wide_parts.emplace_back(p.begin(), p.end());
        const std::wstring wide_text(c.text.begin(), c.text.end());
        EXPECT_EQ(kl1::split(wide_text, static_cast<wchar_t>(c.delimiter), c.max_splits), wide_parts)
            << "'" << c.text << "'";
    }
}

TEST(Trim, RemovesClassicWhitespaceOnly)
{
    struct trim_case {
        std::string text, left, right, both;
    };
    const trim_case cases[] = {
        {"\t 0.5 0.5 0.5 \r", "0.5 0.5 0.5 \r", "\t 0.5 0.5 0.5", "0.5 0.5 0.5"},
        {"    ", "", "", ""},
        {"", "", "", ""},
        {"\v\fx\n", "x\n", "\v\fx", "x"},
        {"x\xc2\xa0", "x\xc2\xa0", "x\xc2\xa0", "x\xc2\xa0"},   // U+00A0 bytes stay
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kl1::trimmed_left(c.text), c.left);
        EXPECT_EQ(kl1::trimmed_right(c.text), c.right);
        EXPECT_EQ(kl1::trimmed(c.text), c.both);
        std::string in_place = c.text;
        kl1::trim(in_place);
        EXPECT_EQ(in_place, c.both);
        const std::wstring wide(c.text.begin(), c.text.end());
        EXPECT_EQ(kl1::trimmed(wide), std::wstring(c.both.begin(), c.both.end()));
    }
    EXPECT_EQ(kl1::trimmed(std::wstring(L"\u3000x\u00a0")), std::wstring(L"\u3000x\u00a0"));
}

TEST(CaseAndRemoval, WorkOnBytesAndWideCharacters)
{
    EXPECT_EQ(kl1::to_lower(std::string("CUBE")), "cube");
    EXPECT_EQ(kl1::to_upper(std::string("3dl")), "3DL");
    EXPECT_EQ(kl1::to_lower(std::string("\xc3\x84X")), "\xc3\x84x");   // bytes >= 128 stay
    EXPECT_EQ(kl1::to_lower(std::wstring(L"LuT.CuBe")), L"lut.cube");
    EXPECT_EQ(kl1::to_upper(std::wstring(L"lut")), L"LUT");

    const std::string removed = kl1::remove_all("a-b-c", '-');
    EXPECT_EQ(removed, "abc");
    EXPECT_EQ(removed.size(), 3u);
    EXPECT_EQ(kl1::remove_all(std::wstring(L"--"), L'-'), L"");
}

TEST(Bytes, ConvertWithoutLosingAnything)
{
    const std::string with_nul("a\0b", 3);
    EXPECT_EQ(kl1::string_to_bytes(with_nul), (std::vector<std::uint8_t>{'a', 0, 'b'}));
    EXPECT_EQ(kl1::bytes_to_string({'a', 0, 'b'}), with_nul);

    struct number_case {
        std::string text;
        unsigned value;
    };
    const number_case numbers[] = {{"123", 123}, {" 42x", 42}, {"x", 0}, {"", 0}, {"\n7", 7}};
    for (const auto& c : numbers)
        EXPECT_EQ(kl1::bytes_to_uint(kl1::string_to_bytes(c.text)), c.value) << c.text;
}

TEST(Hex, EveryByteBothWaysAndOnlyWholeDigitPairs)
{
    std::vector<std::uint8_t> all(256);
    for (int k = 0; k < 256; ++k)
        all[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(k);
    const std::string text = kl1::to_hex(all);
    EXPECT_EQ(text.substr(0, 8), "00010203");
    EXPECT_EQ(text.substr(text.size() - 4), "feff");
    EXPECT_EQ(kl1::from_hex(text), all);

    struct hex_case {
        std::string text;
        std::optional<std::vector<std::uint8_t>> bytes;
    };
    const hex_case cases[] = {
        {"", std::vector<std::uint8_t>{}},
        {"aBcD", std::vector<std::uint8_t>{0xab, 0xcd}},
        {"abc", std::nullopt},
        {"0g", std::nullopt},
        {"0 ", std::nullopt},
        {std::string("0\0", 2), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kl1::from_hex(c.text), c.bytes) << c.text;
}

// One table for both converters: the Windows one in the Windows build, the
// portable one natively.
struct utf_case {
    std::string utf8;
    std::u16string utf16;
};

std::wstring wide(const std::u16string& s) { return std::wstring(s.begin(), s.end()); }

TEST(Utf, ConvertsBothWaysWithReplacementAndTrailingNuls)
{
    const utf_case round_trips[] = {
        {"", u""},
        {"plain", u"plain"},
        {"\xc3\x84.", u"\u00c4."},
        {"C:\\Looks\\\xe2\x82\xac\\warm.cube", u"C:\\Looks\\\u20ac\\warm.cube"},
        {"\xf0\x9f\x8e\xa8", u"\U0001F3A8"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const auto& c : round_trips) {
        EXPECT_EQ(kl1::utf8_to_utf16(c.utf8), wide(c.utf16)) << c.utf8;
        EXPECT_EQ(kl1::utf16_to_utf8(wide(c.utf16)), c.utf8) << c.utf8;
    }

    EXPECT_EQ(kl1::utf8_to_utf16(std::string("ab\0\0", 4)), L"ab");
    EXPECT_EQ(kl1::utf16_to_utf8(std::wstring(L"ab\0\0", 4)), "ab");

    const utf_case invalid_utf8[] = {
        {"a\xff" "b", u"a\ufffdb"},
        {"\xc3", u"\ufffd"},
        {"\x80z", u"\ufffdz"},
    };
    for (const auto& c : invalid_utf8)
        EXPECT_EQ(kl1::utf8_to_utf16(c.utf8), wide(c.utf16));

    std::wstring lone_high;
    lone_high.push_back(static_cast<wchar_t>(0xd800));
    lone_high.push_back(L'x');
    EXPECT_EQ(kl1::utf16_to_utf8(lone_high), "\xef\xbf\xbdx");
}

} // namespace
