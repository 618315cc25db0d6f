#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "core/framework/state_block.h"
#include "core/component/velora_fixture.h"

namespace {

using kl1::state_bytes;
using velora_test::put_slot;
using velora_test::shifted_lut;
using velora_test::slot_block;
using velora_test::velora_fixture;
using velora_test::velora_section;

std::string name_of_length(std::size_t length)
{
    std::string name;
    for (std::size_t i = 0; name.size() < length; ++i)
        name += static_cast<char>('a' + i % 26);
    return name;
}

// A component with every parameter off its default and three loaded slots.
struct state_fixture : velora_fixture {
    state_bytes source;

    void SetUp() override
    {
        source = component->get_state();
        put_slot(source, 0, shifted_lut(delta(0)), "C:\\looks\\warm.cube");
        put_slot(source, 2, shifted_lut(delta(2)), "C:\\looks\\teal.3dl");
        put_slot(source, 4, shifted_lut(delta(4)), std::string("D:\\\xc3\xa9t\xc3\xa9.cube"));
        for (int i = 0; i < 23; ++i) {
            auto v = kl1::state_block::read<kl1::parameter_value>(source, 8 + 48 * i);
            if (v.type == kl1::parameter_continuous)
                v.value.f = v.min_value.f + 1.0f;
            else if (v.type == kl1::parameter_integral)
                v.value.i = v.max_value.i;
            else
                v.value.b = v.value.b ? 0 : 1;
            kl1::state_block::write(source, 8 + 48 * i, v);
        }
        ASSERT_TRUE(component->set_state(source, false));
        source = component->get_state();
        c.host->events.clear();
    }

    // What a restore must leave alone when it refuses a block.
    void expect_untouched()
    {
        EXPECT_EQ(component->get_state(), source);
        EXPECT_TRUE(c.host->events.empty());
    }
};

TEST_F(state_fixture, RoundTripRestoresParametersSlotsAndNames)
{
    velora_test::attached<velora_test::viewed_velora> other;
    ASSERT_TRUE(other.component->set_state(source, true));
    EXPECT_EQ(other.component->get_state(), source);
    EXPECT_TRUE(other.component->is_loaded(4));
    EXPECT_EQ(other.component->get_file_name(4), "D:\\\xc3\xa9t\xc3\xa9.cube");
    EXPECT_FALSE(other.component->is_loaded(1));

    const auto& events = other.host->events;
    EXPECT_EQ(other.host->count(kl1::event_parameter_changed_by_host), 23u);
    EXPECT_EQ(other.host->count(kl1::event_refresh), 1u);
    EXPECT_EQ(events.back().type, kl1::event_refresh);
}

TEST_F(state_fixture, NamesComeBackUpToTheirFirst254Bytes)
{
    struct row {
        std::size_t length;       // of the path the block describes
        std::size_t comes_back;
    };
    for (const row r : {row{0, 0}, row{1, 1}, row{253, 253}, row{254, 254}, row{255, 254}, row{300, 254},
                        row{100000, 254}}) {
        const std::string name = name_of_length(r.length);
        state_bytes blob = source;
        put_slot(blob, 1, shifted_lut(delta(1)), name);
        ASSERT_TRUE(component->set_state(blob, false)) << r.length;
        EXPECT_EQ(component->get_file_name(1), name.substr(0, r.comes_back));

        const state_bytes again = component->get_state();
        const std::size_t block = slot_block(1);
        EXPECT_EQ(kl1::state_block::read<std::int32_t>(again, block + velora_test::slot_name_length_at),
                  static_cast<std::int32_t>(r.comes_back));
        EXPECT_EQ(again[block + velora_test::slot_name_at + 254], 0) << "the field always ends in NUL";
        EXPECT_EQ(std::memcmp(again.data() + block + 8, blob.data() + block + 8, 78608), 0);
    }
}

TEST_F(state_fixture, ParameterSectionAloneChangesOnlyTheParameters)
{
    state_bytes blob = component->initial();
    blob.resize(velora_section);
    ASSERT_TRUE(component->set_state(blob, false));
    EXPECT_EQ(c.host->count(kl1::event_parameter_changed), 23u);
    EXPECT_EQ(c.host->count(kl1::event_refresh), 0u);
    EXPECT_TRUE(component->is_loaded(0));
    EXPECT_EQ(component->get_file_name(2), "C:\\looks\\teal.3dl");
    EXPECT_EQ(param_as<kl1::cparameter_continuous_v1>("Master All")->get(), 100.0f);
}

TEST_F(state_fixture, BlocksCutShortAnywhereAreRefusedBeforeAnythingIsApplied)
{
    const std::size_t cuts[] = {
        velora_section + 1,              velora_section + 3,  velora_section + 4,
        velora_section + 7,              velora_section + 8,  slot_block(0) + 3,
        slot_block(0) + 100,             slot_block(2),       slot_block(2) + velora_test::slot_name_at + 10,
        slot_block(4) + 78875,           source.size() - 1,
    };
    state_bytes fresh = component->initial();
    for (std::size_t cut : cuts) {
        const state_bytes blob(fresh.begin(), fresh.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(component->set_state(blob, false)) << "cut at " << cut;
    }
    expect_untouched();
}

TEST_F(state_fixture, CountsAndLengthsThatPromiseMoreThanTheBlockHoldsAreRefused)
{
    state_bytes too_many_entries = component->initial();
    kl1::state_block::write<std::int32_t>(too_many_entries, 4, 23 + 8219);   // runs past the end
    state_bytes negative_length = component->initial();
    put_slot(negative_length, 3, shifted_lut(delta(3)), "x.cube", -1);
    kl1::state_block::write<std::int32_t>(negative_length, slot_block(3) + velora_test::slot_name_length_at, -5);
    state_bytes three_blocks_only(negative_length.begin(),
                                  negative_length.begin() + static_cast<std::ptrdiff_t>(slot_block(3)));
    kl1::state_block::write<std::int32_t>(three_blocks_only, velora_section + 4, 4);
    for (const state_bytes& blob : {too_many_entries, negative_length, three_blocks_only})
        EXPECT_FALSE(component->set_state(blob, false));
    expect_untouched();
}

TEST_F(state_fixture, TableEntriesThatAreNoNumberAreRefusedBeforeAnythingIsApplied)
{
    struct row {
        std::size_t slot;
        std::size_t entry;   // of the 4913
        int lane;            // 0 alpha .. 3 blue
        float value;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Loaded slots and an unloaded one: any table the block carries comes in.
    for (const row r : {row{0, 0, 1, nan}, row{2, 4912, 3, -inf}, row{4, 2456, 0, inf}, row{1, 100, 2, nan}}) {
        state_bytes blob = component->initial();
        put_slot(blob, 0, shifted_lut(delta(1)), "C:\\looks\\other.cube");
        kl1::state_block::write(blob, slot_block(r.slot) + 8 + 16 * r.entry + 4 * static_cast<std::size_t>(r.lane),
                                r.value);
        EXPECT_FALSE(component->set_state(blob, false)) << "slot " << r.slot << " entry " << r.entry;
    }
    expect_untouched();
    // The largest finite values are numbers and are taken.
    state_bytes blob = component->initial();
    kl1::state_block::write(blob, slot_block(3) + 8 + 16 * 7 + 4, std::numeric_limits<float>::max());
    EXPECT_TRUE(component->set_state(blob, false));
}

TEST_F(state_fixture, StoredBlockCountsOutsideZeroToFiveReadAllFive)
{
    for (std::int32_t count : {7, -1, 5}) {
        state_bytes blob = component->initial();
        kl1::state_block::write<std::int32_t>(blob, velora_section + 4, count);
        ASSERT_TRUE(component->set_state(blob, false)) << count;
        for (std::size_t n = 0; n < 5; ++n)
            EXPECT_FALSE(component->is_loaded(n)) << count;
        ASSERT_TRUE(component->set_state(source, false));
    }
}

TEST_F(state_fixture, FewerStoredBlocksLeaveTheOtherSlotsAsTheyWere)
{
    state_bytes blob = component->initial();
    kl1::state_block::write<std::int32_t>(blob, velora_section + 4, 2);
    blob.resize(slot_block(2));
    ASSERT_TRUE(component->set_state(blob, false));
    EXPECT_FALSE(component->is_loaded(0));
    EXPECT_TRUE(component->is_loaded(2));
    EXPECT_TRUE(component->is_loaded(4));
    EXPECT_EQ(c.host->count(kl1::event_refresh), 1u);
}

TEST_F(state_fixture, SlotsRestoredWithoutParameterEntriesReachTheNextRender)
{
    ASSERT_TRUE(component->set_state(component->initial(), false));   // defaults, no slot loaded
    state_bytes blob = source;
    kl1::state_block::write<std::int32_t>(blob, 4, 0);   // no entries; the section stays at 1112
    render_setup();
    const auto before = component->render_table();
    ASSERT_TRUE(component->set_state(blob, false));
    render_setup();
    EXPECT_NE(*component->render_table(), *before);
}

TEST_F(state_fixture, ForeignTagsStopTheReadingWhereTheyStand)
{
    // A section without its tag: the parameters are taken, the slots are not.
    state_bytes untagged = component->initial();
    untagged[velora_section] = 'X';
    EXPECT_FALSE(component->set_state(untagged, false));
    EXPECT_EQ(param_as<kl1::cparameter_continuous_v1>("Master All")->get(), 100.0f);
    EXPECT_TRUE(component->is_loaded(0));

    // A slot block without its tag: the blocks before it are taken.
    ASSERT_TRUE(component->set_state(source, false));
    c.host->events.clear();
    state_bytes third_untagged = component->initial();
    third_untagged[slot_block(2)] = 'X';
    EXPECT_FALSE(component->set_state(third_untagged, false));
    EXPECT_FALSE(component->is_loaded(0));
    EXPECT_TRUE(component->is_loaded(2));
    EXPECT_EQ(c.host->count(kl1::event_refresh), 0u);

    // A state of a component with one parameter fewer: its section is not
    // where this component looks for it.
    state_bytes shorter = component->initial();
    shorter.erase(shorter.begin() + 8 + 48 * 22, shorter.begin() + 8 + 48 * 23);
    kl1::state_block::write<std::int32_t>(shorter, 4, 22);
    c.host->events.clear();
    EXPECT_FALSE(component->set_state(shorter, false));
    EXPECT_EQ(c.host->count(kl1::event_parameter_changed), 22u);
    EXPECT_TRUE(component->is_loaded(2));
}

} // namespace
