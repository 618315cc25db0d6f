// The sequence data record: header and state written and read back, and
// every way stored data can be cut or damaged refused before it is read.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "hosts/ae/ae_sequence_data.h"

namespace {

using namespace kl1::aex;

std::vector<std::uint8_t> record(std::uint64_t id, const std::vector<std::uint8_t>& state)
{
    std::vector<std::uint8_t> bytes(16 + state.size());
    write_record(bytes.data(), id, state);
    return bytes;
}

TEST(AeSequenceData, TheRecordIsMagicSizeIdAndStateLittleEndian)
{
    const auto bytes = record(0x00007abc00001234ull, {9, 8, 7});
    const std::vector<std::uint8_t> head(bytes.begin(), bytes.begin() + 16);
    EXPECT_EQ(head, (std::vector<std::uint8_t>{'1', 'x', 'e', 'a', 3, 0, 0, 0, 0x34, 0x12, 0, 0, 0xbc, 0x7a, 0, 0}));
    const auto header = read_header(bytes.data(), bytes.size());
    ASSERT_TRUE(header);
    EXPECT_TRUE(has_magic(*header));
    EXPECT_EQ(header->instance_id, 0x00007abc00001234ull);
    EXPECT_EQ(read_stored_state(bytes.data(), bytes.size()), (std::vector<std::uint8_t>{9, 8, 7}));
}

TEST(AeSequenceData, CutOrDamagedDataIsRefusedBeforeItIsRead)
{
    const auto good = record(5, std::vector<std::uint8_t>(40, 1));
    // Cut at every length: a header needs 16 bytes, the state all of its own.
    for (std::size_t n = 0; n < good.size(); ++n) {
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(read_stored_state(cut.data(), cut.size())) << n;
        EXPECT_EQ(read_header(cut.data(), cut.size()).has_value(), n >= 16) << n;
    }
    auto negative = good;
    const std::int32_t minus = -1;
    std::memcpy(negative.data() + 4, &minus, 4);
    EXPECT_FALSE(read_stored_state(negative.data(), negative.size()));
    auto huge = good;
    const std::int32_t big = 0x7fffffff;
    std::memcpy(huge.data() + 4, &big, 4);
    EXPECT_FALSE(read_stored_state(huge.data(), huge.size()));
    auto foreign = good;
    foreign[0] = 'X';
    EXPECT_FALSE(has_magic(*read_header(foreign.data(), foreign.size())));
    EXPECT_FALSE(read_header(nullptr, 100));
}

TEST(AeSequenceData, ALongerHandleKeepsItsStateSize)
{
    auto bytes = record(1, {4, 4});
    bytes.resize(64, 0xEE);
    EXPECT_EQ(read_stored_state(bytes.data(), bytes.size()), (std::vector<std::uint8_t>{4, 4}));
}

} // namespace
