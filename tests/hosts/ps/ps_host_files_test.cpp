// ps-host's own formats: descriptors as text, the registry and action
// files, the terminology and the enable expression.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tools/host-common/host_error.h"
#include "tools/ps-host/descriptor.h"
#include "tools/ps-host/host_files.h"
#include "tools/ps-host/settings.h"
#include "tools/ps-host/terminology.h"

namespace {

using namespace ps_host;

descriptor sample()
{
    descriptor color;
    color.put(code("Rd  "), value::of_integer(255));
    color.put(code("Grn "), value::of_integer(127));
    descriptor d;
    d.put(code("BLDF"), value::of_float(70.25));
    d.put(code("LEKK"), value::of_boolean(true));
    d.put(code("DDFB"), value::of_enumerated(code("DDFB"), code("PRV3")));
    d.put(code("H96C"), value::of_integer(-3));
    d.put(code("KlSt"), value::of_text("00ab10"));
    d.put(code("bin "), value::of_text(std::string("\0\x01'\"", 4)));
    d.put(code("psc1"), value::of_data(std::string("s1vc\0\xff", 6)));
    d.put(code("colr"), value::of_object(code("RGBC"), color));
    d.put(0x00010203u, value::of_text(""));
    return d;
}

void expect_same(const descriptor& a, const descriptor& b)
{
    ASSERT_EQ(a.items.size(), b.items.size());
    for (std::size_t i = 0; i < a.items.size(); ++i) {
        const value& x = a.items[i].v;
        const value& y = b.items[i].v;
        EXPECT_EQ(a.items[i].key, b.items[i].key);
        EXPECT_EQ(x.type, y.type);
        EXPECT_EQ(x.integer, y.integer);
        EXPECT_EQ(x.real, y.real);
        EXPECT_EQ(x.boolean, y.boolean);
        EXPECT_EQ(x.enum_type, y.enum_type);
        EXPECT_EQ(x.enum_value, y.enum_value);
        EXPECT_EQ(x.bytes, y.bytes);
        EXPECT_EQ(x.object != nullptr, y.object != nullptr);
        if (x.object && y.object)
            expect_same(*x.object, *y.object);
    }
}

TEST(DescriptorText, EveryKindOfValueComesBackAsItWas)
{
    const descriptor d = sample();
    const std::string text = to_text(d);
    EXPECT_NE(text.find("'BLDF' 'doub' 70.25\n"), std::string::npos) << text;
    EXPECT_NE(text.find("'KlSt' 'TEXT' \"00ab10\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("'colr' 'Objc' 'RGBC' 2\n  'Rd  ' 'long' 255\n"), std::string::npos) << text;
    EXPECT_NE(text.find("0x00010203 'TEXT' \"\""), std::string::npos) << text;
    expect_same(from_text(text), d);
}

TEST(DescriptorText, DamagedTextsAreRefusedWithTheirLine)
{
    for (const char* text : {"'BLDF' 'doub'", "'BLDF' 'doub' seventy", "'BLD' 'doub' 1", "'BLDF' 'wxyz' 1",
                             "'BLDF' 'long' 3000000000", "'LEKK' 'bool' yes", "'psc1' 'tdta' 0g",
                             "'psc1' 'tdta' 012", "'colr' 'Objc' 'RGBC' 2\n  'Rd  ' 'long' 1",
                             "'KlSt' 'TEXT' \"open", "'BLDF' 'doub' 1\n'BLDF' 'doub' 2", "end"}) {
        EXPECT_THROW(from_text(text), format_error) << text;
    }
    // Objects nested without end.
    std::string deep;
    for (int k = 0; k < 12; ++k)
        deep += std::string(static_cast<std::size_t>(k) * 2, ' ') + "'obj ' 'Objc' 'RGBC' 1\n";
    EXPECT_THROW(from_text(deep), format_error);
}

TEST(RegistryFile, ARegistryCutAtEveryLengthIsReadOrRefusedNeverMisread)
{
    registry r;
    r["3F8A2C71-5D4E-4B9A-9C1F-7E2D6A0B5C84"] = {sample(), true};
    r["other"] = {descriptor{}, true};
    r["session only"] = {sample(), false};
    const std::string text = registry_text(r);
    EXPECT_EQ(text.find("session only"), std::string::npos) << "only persistent entries are kept";
    const registry back = parse_registry(text);
    ASSERT_EQ(back.size(), 2u);
    expect_same(back.at("3F8A2C71-5D4E-4B9A-9C1F-7E2D6A0B5C84").d, sample());
    for (std::size_t n = 0; n < text.size(); ++n) {
        try {
            const registry cut = parse_registry(text.substr(0, n));
            // What reads is a complete prefix: whole entries only.
            for (const auto& [key, entry] : cut)
                EXPECT_TRUE(back.count(key) == 1) << n;
        } catch (const format_error&) {
        }
    }
}

struct files : ::testing::Test {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ps-host-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

TEST_F(files, AMissingRegistryIsEmptyAndAWrittenOneReadsBack)
{
    EXPECT_TRUE(read_registry(dir / "none.txt").empty());
    registry r;
    r["key"] = {sample(), true};
    write_registry(dir / "reg.txt", r);
    expect_same(read_registry(dir / "reg.txt").at("key").d, sample());
    std::size_t files_left = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        (void)e;
        ++files_left;
    }
    EXPECT_EQ(files_left, 1u) << "no temporary file is left behind";
}

TEST_F(files, AFailedWriteLeavesTheOldFileAsItWas)
{
    registry r;
    r["key"] = {sample(), true};
    write_registry(dir / "reg.txt", r);
    const std::string before = read_file(dir / "reg.txt");
    // A folder that is missing, and a folder in the file's place.
    r["other"] = {sample(), true};
    EXPECT_THROW(write_registry(dir / "missing" / "reg.txt", r), stand_in::host_error);
    std::filesystem::create_directories(dir / "folder");
    EXPECT_THROW(write_action(dir / "folder", action{}), stand_in::host_error);
    EXPECT_EQ(read_file(dir / "reg.txt"), before);
}

TEST_F(files, ADamagedRegistryFileNamesItself)
{
    { std::ofstream(dir / "bad.txt") << "ps-host descriptor registry 1\nentry key\n'psc1' 'tdta' 0\n"; }
    try {
        read_registry(dir / "bad.txt");
        FAIL() << "a damaged registry was read";
    } catch (const file_error& e) {
        EXPECT_NE(std::string(e.what()).find("bad.txt"), std::string::npos) << e.what();
    }
    { std::ofstream(dir / "other.txt") << "something else\n"; }
    EXPECT_THROW(read_registry(dir / "other.txt"), file_error);
}

TEST_F(files, AnActionReadsBackWithItsDialogAndFilter)
{
    action a;
    a.class_id = code("klps");
    a.event_id = code("klps");
    a.filter_name = "Velora...";
    a.dialog = true;
    a.d = sample();
    write_action(dir / "a.action", a);
    const action b = read_action(dir / "a.action");
    EXPECT_EQ(b.class_id, a.class_id);
    EXPECT_EQ(b.event_id, a.event_id);
    EXPECT_EQ(b.filter_name, "Velora...");
    EXPECT_TRUE(b.dialog);
    expect_same(b.d, a.d);
    const std::string text = action_text(a);
    for (std::size_t n = 0; n + 1 < text.size(); ++n)
        EXPECT_THROW(parse_action(text.substr(0, n)), format_error) << n;
}

std::vector<std::uint8_t> velora_aete()
{
    std::vector<std::uint8_t> b;
    auto u16 = [&](int v) { b.push_back(static_cast<std::uint8_t>(v)); b.push_back(static_cast<std::uint8_t>(v >> 8)); };
    auto u32 = [&](std::uint32_t v) { for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>(v >> (8 * k))); };
    auto pstr = [&](const std::string& s) { b.push_back(static_cast<std::uint8_t>(s.size())); b.insert(b.end(), s.begin(), s.end()); };
    u16(1); b.push_back(1); b.push_back(0); u16(0); u16(0); u16(1);
    pstr("Korvane Labs"); pstr("Korvane Labs plug-ins"); u32(code("klps")); u16(1); u16(1); u16(1);
    pstr("Velora"); pstr("Velora Plugin - Photoshop"); u32(code("klps")); u32(code("klps"));
    u32(code("null")); pstr(""); u16(0); u32(code("#ImR")); pstr(""); u16(0xB000); u16(2);
    pstr("LUT 1 Intensity"); u32(code("BLDF")); u32(code("doub")); pstr(""); u16(0);
    pstr("LUT 1 Enabled"); u32(code("LEKK")); u32(code("bool")); pstr(""); u16(0);
    u16(0); u16(0); u16(0);
    return b;
}

TEST(Terminology, TheAeteGivesNamesKeysAndTypes)
{
    const terminology t = parse_aete(velora_aete());
    EXPECT_EQ(t.suite_name, "Korvane Labs");
    EXPECT_EQ(t.event_name, "Velora");
    EXPECT_EQ(t.class_id, code("klps"));
    EXPECT_EQ(t.direct_type, code("#ImR"));
    ASSERT_EQ(t.parameters.size(), 2u);
    EXPECT_EQ(t.find("LUT 1 Intensity")->key, code("BLDF"));
    EXPECT_EQ(t.find("LUT 1 Enabled")->type, code("bool"));
    const auto bytes = velora_aete();
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_THROW(parse_aete(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n))),
                     format_error) << n;
}

TEST(Terminology, SettingsBecomeAScriptWithTheStateFirst)
{
    const terminology t = parse_aete(velora_aete());
    const descriptor d = script_from_settings(t, {{"LUT 1 Intensity", "70"}, {"LUT 1 Enabled", "off"}},
                                              std::string("\x01\xab", 2));
    ASSERT_EQ(d.items.size(), 3u);
    EXPECT_EQ(d.items[0].key, state_text_key);
    EXPECT_EQ(d.items[0].v.bytes, "01ab");
    EXPECT_EQ(d.items[1].v.real, 70.0);
    EXPECT_FALSE(d.items[2].v.boolean);
    EXPECT_THROW(script_from_settings(t, {{"LUT 9 Intensity", "1"}}, std::nullopt), format_error);
    EXPECT_THROW(script_from_settings(t, {{"LUT 1 Intensity", "much"}}, std::nullopt), format_error);
    EXPECT_THROW(script_from_settings(t, {{"LUT 1 Intensity", "nan"}}, std::nullopt), format_error);
    EXPECT_THROW(script_from_settings(t, {{"LUT 1 Enabled", "maybe"}}, std::nullopt), format_error);
}

TEST(EnableExpression, VelorasRunsOnRgbAtEightAndSixteenBits)
{
    const std::string e = "in (PSHOP_ImageMode, RGBMode, RGB48Mode) ||PSHOP_ImageDepth == 16";
    EXPECT_TRUE(enable_expression_admits(e, 3, 8));
    EXPECT_TRUE(enable_expression_admits(e, 11, 16));
    EXPECT_FALSE(enable_expression_admits(e, 16, 32)) << "RGB 32 bits";
    EXPECT_FALSE(enable_expression_admits(e, 1, 8)) << "grey 8 bits";
    EXPECT_TRUE(enable_expression_admits(e, 10, 16)) << "any 16-bit mode, as the expression says";
    EXPECT_TRUE(enable_expression_admits("!(PSHOP_ImageDepth > 8) && true", 3, 8));
    EXPECT_FALSE(enable_expression_admits("PSHOP_ImageDepth != 8", 3, 8));
    for (const char* bad : {"", "in (", "PSHOP_Other == 1", "1 +", "(1", "1 / 0", "@"})
        EXPECT_THROW(enable_expression_admits(bad, 3, 8), format_error) << bad;
}

TEST(ModeFlags, TheFirstModeIsTheHighestBit)
{
    const std::vector<std::uint8_t> rgb = {0x10, 0x00};
    EXPECT_TRUE(mode_flags_admit(rgb, 3));
    EXPECT_FALSE(mode_flags_admit(rgb, 11));
    EXPECT_FALSE(mode_flags_admit(rgb, 1));
    EXPECT_FALSE(mode_flags_admit(rgb, 40));
    EXPECT_TRUE(mode_flags_admit({0x00, 0x10}, 11));
}

} // namespace
