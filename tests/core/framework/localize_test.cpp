#include <gtest/gtest.h>

#include "core/framework/iutils.h"

namespace {

struct localize_case {
    const char* text;
    const char* english;
    const char* german;
};

TEST(Localize, ResolvesGroupsForTheLanguage)
{
    const localize_case cases[] = {
        {"{en:Load LUT}{de:LUT Laden}", "Load LUT", "LUT Laden"},
        {"no groups here", "no groups here", "no groups here"},
        {"", "", ""},
        {"Preset: {en:saved}{de:gespeichert}.", "Preset: saved.", "Preset: gespeichert."},
        {"a{fr:bonjour}b", "ab", "ab"},
        {"a{b}c", "a{b}c", "a{b}c"},
        {"{en:a{b}c}{de:x}", "a{b}c", "x"},
        {"x{de:y}{en:z", "x{en:z", "xy{en:z"},
        {"{EN:upper}{de:klein}", "", "klein"},
        {"{en:}{de:}", "", ""},
        {"{a}:x", ":x", ":x"},   // a "}" among the code characters closes an empty group
        {"{en", "{en", "{en"},
        {"tail {", "tail {", "tail {"},
        {"{de:\xc3\x84nderung}", "", "\xc3\x84nderung"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kl1::localize(0, c.text), c.english) << c.text;
        EXPECT_EQ(kl1::localize(1, c.text), c.german) << c.text;
    }
    for (int language : {2, -1, 1000})
        EXPECT_EQ(kl1::localize(language, "{en:Load LUT}{de:LUT Laden}"), "Load LUT");
}

} // namespace
