// The state block as Base64 text: written with its padding, read with all,
// part or none of it, with exactly the bytes it encodes; other damage
// gives nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/common/state_text.h"

namespace {

using kl1::state_bytes;
using kl1::state_from_text;
using kl1::state_to_text;

state_bytes bytes_of(std::size_t n)
{
    state_bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return b;
}

TEST(StateText, WritesStandardBase64WithPadding)
{
    EXPECT_EQ(state_to_text({}), "");
    EXPECT_EQ(state_to_text({'s'}), "cw==");
    EXPECT_EQ(state_to_text({'s', '1'}), "czE=");
    EXPECT_EQ(state_to_text({'s', '1', 'v'}), "czF2");
    EXPECT_EQ(state_to_text({0xfb, 0xff}), "+/8=");
}

TEST(StateText, ReadsBackExactlyTheBytesWithOrWithoutThePadding)
{
    for (const std::size_t n : {1u, 2u, 3u, 4u, 5u, 10u, 11u, 1112u, 395500u}) {
        SCOPED_TRACE(n);
        const state_bytes block = bytes_of(n);
        std::string text = state_to_text(block);
        // All of it, then one "=" fewer at a time down to none.
        for (;;) {
            const auto back = state_from_text(text);
            ASSERT_TRUE(back) << text.substr(text.size() - 4);
            EXPECT_EQ(*back, block);
            if (text.back() != '=')
                break;
            text.pop_back();
        }
    }
    // Ten bytes are 16 characters, and they give ten bytes, not twelve.
    EXPECT_EQ(state_to_text(bytes_of(10)).size(), 16u);
    EXPECT_EQ(state_from_text(state_to_text(bytes_of(10)))->size(), 10u);
}

TEST(StateText, RefusesAnyOtherDamage)
{
    const std::string good = state_to_text(bytes_of(11));   // 16 characters, one "="
    struct row {
        const char* what;
        std::string text;
    };
    const row rows[] = {
        {"empty", ""},
        {"padding only", "=="},
        {"one character", "Q"},
        {"a last group of one", "czF2Q"},
        {"a last group of one, padded", "czF2Q==="},
        {"three = ", "QQ==="},
        {"padding after a whole group", "czF2="},
        {"more padding than the group lacks", "czE=="},
        {"padding inside", "cw==czF2"},
        {"a character outside the alphabet", "cz@2"},
        {"a URL-safe character", "-_8="},
        {"a blank", "czF 2"},
        {"a line break", "czF2\nczE="},
        {"a trailing line break", good + "\n"},
        {"a NUL", std::string("cz\0F2", 5)},
        {"bytes from 0x80 up", "9\xff\xff\xff"},
        {"a UTF-8 letter", "cz\xc3\xa9" "F2"},
        {"unused bits set in the last character", "cx=="},
        {"unused bits set, unpadded", "czF"},
        {"the last four characters changed", good.substr(0, 12) + "!!!!"},
    };
    for (const auto& r : rows)
        EXPECT_FALSE(state_from_text(r.text)) << r.what;
}

} // namespace
