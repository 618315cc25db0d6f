// The scripting keys of the parameters and the enumeration values.
#include <gtest/gtest.h>

#include <memory>

#include "core/framework/chost.h"
#include "core/component/velora.h"
#include "hosts/ps/ps_keys.h"

namespace {

using namespace kl1::photoshop;

TEST(ParameterKey, LutOneIntensityIsBLDF)
{
    EXPECT_EQ(ParameterKeyText(kl1::id("LUT 1 Intensity")), "BLDF");
    EXPECT_EQ(ParameterKey(kl1::id("LUT 1 Intensity")), 0x424C4446u);
}

TEST(ParameterKey, TheFifteenVisibleParametersInComponentOrder)
{
    std::shared_ptr<kl1::icomponent_v1> c(new kl1::velora());
    c->set_host(std::make_shared<kl1::chost_v1>(c));
    std::vector<std::string> keys;
    for (std::int32_t i = 0; i < c->get_parameter_count(); ++i) {
        auto p = c->get_parameter(i);
        if ((p->get_flags() & kl1::parameter_flag_hidden) == 0)
            keys.push_back(ParameterKeyText(p->get_id()));
    }
    const std::vector<std::string> want = {"BLDF", "LEKK", "K6TO", "UKF1", "FBTN", "H1SJ", "VUFN", "SH6P",
                                           "4M8I", "1JN0", "54SL", "D2FQ", "E62K", "TCAG", "R5Q3"};
    EXPECT_EQ(keys, want);
}

TEST(ParameterKey, UsesTheAlphabetOfDigitsAndCapitalsOnly)
{
    for (std::uint32_t id : {0u, 1u, 0xFFFFFFFFu, 0x811C9DC5u, 0x12345678u}) {
        const std::string k = ParameterKeyText(id);
        ASSERT_EQ(k.size(), 4u);
        for (char c : k)
            EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'V')) << k;
        EXPECT_NE(ParameterKey(id), state_key);
    }
    EXPECT_EQ(ParameterKeyText(0), "0000");
}

TEST(EnumerationValues, PRV0ToPRVEAndBack)
{
    EXPECT_EQ(enumeration_value(0), 0x50525630u);    // 'PRV0'
    EXPECT_EQ(enumeration_value(3), 0x50525633u);    // 'PRV3'
    EXPECT_EQ(enumeration_value(10), 0x50525641u);   // 'PRVA'
    EXPECT_EQ(enumeration_value(14), 0x50525645u);   // 'PRVE'
    for (int k = 0; k <= 14; ++k)
        EXPECT_EQ(enumeration_index(enumeration_value(k)), k);
    EXPECT_FALSE(enumeration_index(0x50525646u));   // 'PRVF'
    EXPECT_FALSE(enumeration_index(0x50525600u));
    EXPECT_FALSE(enumeration_index(0x51525630u));   // 'QRV0'
    EXPECT_EQ(enumeration_value(15), 0u);
    EXPECT_EQ(enumeration_value(-1), 0u);
}

} // namespace
