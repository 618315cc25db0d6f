// The state block as scripting text, both ways, through the host's handles.
#include <gtest/gtest.h>

#include <cstring>

#include "hosts/ps/ps_hex_text.h"
#include "hosts/ps/ps_scripting.h"
#include "tools/ps-host/session.h"

namespace {

using namespace kl1::photoshop;

void no_filter(ps::int16, void*, std::intptr_t*, ps::int16*) {}

struct handles : ::testing::Test {
    ps_host::session host{&no_filter};
    ps_host::document doc = ps_host::document::make(2, 2, 8);
    handle_procs procs{nullptr};
    void SetUp() override
    {
        host.begin(doc, {});
        procs = handle_procs(host.record().handleProcs);
        ASSERT_TRUE(procs.usable());
    }
    void TearDown() override { host.end(); }
};

TEST_F(handles, ThreeBytesAreWrittenAsSevenWithTheirNul)
{
    const ps::Handle h = StateToHexText(procs, {0x00, 0xAB, 0x10});
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(host.handle_bytes(h), std::string("00ab10\0", 7));
    kl1::state_bytes back;
    EXPECT_TRUE(HexTextToState(procs, h, back));
    EXPECT_EQ(back, (kl1::state_bytes{0x00, 0xAB, 0x10}));
    procs.dispose(h);
}

TEST_F(handles, SixUpperCaseDigitsWithoutNulReadAsTheSameBytes)
{
    const ps::Handle h = host.make_handle("00AB10");
    kl1::state_bytes back;
    EXPECT_TRUE(HexTextToState(procs, h, back));
    EXPECT_EQ(back, (kl1::state_bytes{0x00, 0xAB, 0x10}));
    procs.dispose(h);
}

TEST_F(handles, AnEmptyBlockHasNoText)
{
    EXPECT_EQ(StateToHexText(procs, {}), nullptr);
    EXPECT_EQ(host.live_handles(), 0);
}

TEST_F(handles, TextsThatDoNotDecodeAreRefused)
{
    for (const std::string& text : {std::string(), std::string("\0", 1), std::string("0"), std::string("00a"),
                                    std::string("00ab1", 5), std::string("00ag10"), std::string("00 b10"),
                                    std::string("0\0ab10", 6), std::string("00ab10\0\0", 8), std::string("-1ab"),
                                    std::string("\xff\xfe")}) {
        const ps::Handle h = host.make_handle(text);
        kl1::state_bytes back{1, 2, 3};
        EXPECT_FALSE(HexTextToState(procs, h, back)) << text.size();
        EXPECT_EQ(back, (kl1::state_bytes{1, 2, 3})) << "out is left alone";
        procs.dispose(h);
    }
    kl1::state_bytes back;
    EXPECT_FALSE(HexTextToState(procs, nullptr, back));
    EXPECT_EQ(host.live_handles(), 0);
}

TEST(HexText, EveryByteBothWays)
{
    kl1::state_bytes all(256);
    for (int k = 0; k < 256; ++k)
        all[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(k);
    const std::string text = state_to_hex(all);
    EXPECT_EQ(text.substr(0, 8), "00010203");
    EXPECT_EQ(text.substr(text.size() - 4), "feff");
    const auto back = hex_to_state(text.data(), text.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, all);
    std::string upper = text;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(*hex_to_state(upper.data(), upper.size()), all);
}

TEST(HexText, ATextCutAtAnyLengthDecodesOnlyAtWholeBytes)
{
    const std::string text = state_to_hex({0x12, 0x34, 0x56, 0x78, 0x9a}) + std::string(1, '\0');
    for (std::size_t n = 0; n <= text.size(); ++n) {
        const auto back = hex_to_state(text.data(), n);
        const std::size_t digits = n == text.size() ? n - 1 : n;
        EXPECT_EQ(back.has_value(), digits > 0 && digits % 2 == 0) << n;
        if (back) {
            EXPECT_EQ(back->size(), digits / 2) << n;
        }
    }
}

} // namespace
