// The PiPL of the built Velora.aex, byte for byte, and the entry it names.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "tools/host-common/pipl.h"

namespace {

using bytes = std::vector<std::uint8_t>;

void put32(bytes& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void put16(bytes& b, std::uint16_t v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

bytes length_prefixed(const std::string& s)
{
    bytes b;
    b.push_back(static_cast<std::uint8_t>(s.size()));
    for (const char c : s)
        b.push_back(static_cast<std::uint8_t>(c));
    while (b.size() % 4 != 0)
        b.push_back(0);
    return b;
}

bytes c_string(const std::string& s)
{
    bytes b(s.begin(), s.end());
    b.push_back(0);
    while (b.size() % 4 != 0)
        b.push_back(0);
    return b;
}

bytes int32(std::uint32_t v)
{
    bytes b;
    put32(b, v);
    return b;
}

bytes two16(std::uint16_t a, std::uint16_t c)
{
    bytes b;
    put16(b, a);
    put16(b, c);
    return b;
}

// The PiPL as the Adobe hosts read it, built from its table.
bytes expected_pipl()
{
    using stand_in::four_cc;
    struct property {
        std::uint32_t key;
        bytes data;
        std::uint32_t length;
    };
    const property properties[] = {
        {four_cc("kind"), int32(four_cc("eFKT")), 4},
        {four_cc("name"), length_prefixed("Velora"), 8},
        {four_cc("catg"), length_prefixed("Korvane Labs"), 16},
        {four_cc("8664"), c_string("EntryPointFunc"), 16},
        {four_cc("ePVR"), two16(2, 0), 4},
        {four_cc("eSVR"), two16(13, 25), 4},
        {four_cc("eVER"), int32(0x00190000), 4},
        {four_cc("eINF"), bytes{0, 0, 0, 0}, 2},
        {four_cc("eGLO"), int32(0x06008430), 4},
        {four_cc("eGL2"), int32(0x18008040), 4},
        {four_cc("eMNA"), length_prefixed("Velora"), 8},
        {four_cc("aeFL"), int32(0), 4},
    };
    bytes b;
    put16(b, 1);
    put32(b, 0);
    put32(b, 12);
    for (const auto& p : properties) {
        put32(b, four_cc("8BIM"));
        put32(b, p.key);
        put32(b, 0);
        put32(b, p.length);
        b.insert(b.end(), p.data.begin(), p.data.end());
    }
    return b;
}

struct module_handle {
    HMODULE h;
    explicit module_handle(HMODULE m) : h(m) {}
    ~module_handle()
    {
        if (h)
            FreeLibrary(h);
    }
};

TEST(AePipl, TheBuiltFileCarriesThePiplByteForByte)
{
    module_handle m(LoadLibraryExA(VELORA_AEX_PATH, nullptr, LOAD_LIBRARY_AS_DATAFILE));
    ASSERT_NE(m.h, nullptr) << VELORA_AEX_PATH;
    const auto raw = stand_in::resource_bytes(m.h, L"PIPL", 16000, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    EXPECT_EQ(raw, expected_pipl());
    const auto pipl = stand_in::parse_pipl(raw);
    EXPECT_EQ(pipl.pascal_string(stand_in::four_cc("name")), "Velora");
    EXPECT_EQ(pipl.pascal_string(stand_in::four_cc("eMNA")), "Velora");
    EXPECT_EQ(pipl.c_string(stand_in::four_cc("8664")), "EntryPointFunc");
}

TEST(AePipl, TheNamedEntryIsExported)
{
    module_handle m(LoadLibraryA(VELORA_AEX_PATH));
    ASSERT_NE(m.h, nullptr);
    const auto entry = stand_in::read_pipl(m.h).c_string(stand_in::four_cc("8664"));
    ASSERT_TRUE(entry);
    EXPECT_NE(reinterpret_cast<void*>(GetProcAddress(m.h, entry->c_str())), nullptr);
}

} // namespace
