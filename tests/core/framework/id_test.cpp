#include <gtest/gtest.h>

#include "core/framework/id.h"
#include "core/framework/iobject.h"

namespace {

struct named_id {
    std::string name;
    std::uint32_t expected;
};

TEST(Id, MatchesFnv1aForKnownNames)
{
    const named_id cases[] = {
        {"", 0x811c9dc5u},
        {"a", 0xe40c292cu},
        {"invalid_id", 0x6f12b008u},
        {"Global Bypass", 0xd5c61b76u},
        {"\xc3\xa9", 0x1e9de8c1u},   // bytes above 0x7f count as unsigned
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kl1::id(c.name).value(), c.expected) << c.name;
        EXPECT_EQ(kl1::fnv1a_32(c.name), c.expected) << c.name;
    }
    EXPECT_EQ(kl1::invalid_id, kl1::id(std::string("invalid_id")));
}

TEST(Id, IsCaseSensitiveAndCountsEveryByte)
{
    EXPECT_NE(kl1::id(std::string("Master All")), kl1::id(std::string("master all")));
    EXPECT_NE(kl1::id(std::string("a")), kl1::id(std::string("a\0", 2)));
}

class answering : public kl1::iobject {
public:
    bool query_interface(const std::string& name, void** out) override
    {
        return kl1::answer_query(name, out, kl1::chost_v1_id, this);
    }
};

TEST(QueryInterface, AnswersOnlyItsOwnClassName)
{
    answering object;
    void* out = reinterpret_cast<void*>(0x1);
    EXPECT_TRUE(object.query_interface("chost_v1", &out));
    EXPECT_EQ(out, &object);

    for (const char* other : {"ihost_v1", "ccomponent_v1", "", "CHOST_V1"}) {
        out = reinterpret_cast<void*>(0x1);
        EXPECT_FALSE(object.query_interface(other, &out)) << other;
        EXPECT_EQ(out, nullptr) << other;
    }
    EXPECT_FALSE(object.query_interface("chost_v1", nullptr));
}

} // namespace
