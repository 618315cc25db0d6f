// Sequence data and instances: the record set-up makes, restores from it
// (in this process and after a fresh load), the message for parameters the
// component lacks, flatten and set-down, and sequence data that is damaged.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "ae_session.h"
#include "hosts/ae/ae_globals.h"
#include "hosts/ae/ae_sequence_data.h"

namespace {

using velora_test::ae_session;
using velora_test::sequence_record;

using ae_sequence = ae_session;

std::int32_t stored_size(const std::vector<std::uint8_t>& bytes)
{
    return kl1::aex::read_header(bytes.data(), bytes.size())->state_size;
}

TEST_F(ae_sequence, SetupStoresHeaderAndStateAndRegistersTheComponent)
{
    start();
    auto& i = add_instance();
    const auto bytes = i.sequence_bytes();
    ASSERT_EQ(bytes.size(), 395516u);
    EXPECT_EQ(std::memcmp(bytes.data(), "1xea", 4), 0);
    EXPECT_EQ(stored_size(bytes), 395500);
    const auto id = id_of(i);
    EXPECT_EQ(id & ~0x00007fff00007fffull, 0u) << std::hex << id;
    ASSERT_TRUE(component_of(i));
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 16, bytes.end()), component_of(i)->get_state());
    EXPECT_EQ(host->handle_lock_count(i.sequence_data()), 0);
}

TEST_F(ae_sequence, InstancesSetUpWithinOneSecondGetTheirOwnIds)
{
    start();
    std::set<std::uint64_t> ids;
    for (int k = 0; k < 20; ++k)
        ids.insert(id_of(add_instance()));
    EXPECT_EQ(ids.size(), 20u);
    EXPECT_EQ(kl1::aex::ae_instance_map.size(), 20u);
}

TEST_F(ae_sequence, ResetupRestoresExactlyWhatWasStored)
{
    start();
    auto& i = add_instance();
    edit(i, "LUT 2 Intensity", 42.0f);
    ASSERT_EQ(host->sequence_flatten(i), PF_Err_NONE);
    const auto stored = i.sequence_bytes();
    edit(i, "LUT 2 Intensity", 7.0f);
    ASSERT_EQ(host->sequence_resetup(i), PF_Err_NONE);
    EXPECT_EQ(component_of(i)->get_parameter_by_name("LUT 2 Intensity")->get_value().value.f, 42.0f);
    EXPECT_EQ(i.sequence_bytes(), stored);
    EXPECT_EQ(host->last_command()->out.return_msg[0], '\0');
}

TEST_F(ae_sequence, AStoredProjectComesBackAfterAFreshLoad)
{
    start();
    auto& first = add_instance();
    edit(first, "Master All", 80.0f);
    ASSERT_EQ(host->sequence_flatten(first), PF_Err_NONE);
    const auto stored = first.sequence_bytes();
    const auto id = id_of(first);
    host.reset();   // sequence and global set-down, the file unloaded
    ASSERT_EQ(kl1::aex::ae_instance_map.size(), 0u);

    start();
    auto& reopened = host->new_instance();
    reopened.set_sequence_bytes(stored);
    ASSERT_EQ(host->sequence_resetup(reopened), PF_Err_NONE);
    EXPECT_EQ(id_of(reopened), id);
    ASSERT_TRUE(component_of(reopened));
    EXPECT_EQ(component_of(reopened)->get_parameter_by_name("Master All")->get_value().value.f, 80.0f);
}

TEST_F(ae_sequence, ResetupOfAnOlderShorterStateResizesTheDataToTheCurrentOne)
{
    start();
    auto& i = host->new_instance();
    i.set_sequence_bytes(sequence_record(0x123400005678ull, velora_test::parameters_only_state()));
    ASSERT_EQ(host->sequence_resetup(i), PF_Err_NONE);
    const auto bytes = i.sequence_bytes();
    EXPECT_EQ(bytes.size(), 395516u);
    EXPECT_EQ(stored_size(bytes), 395500);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 16, bytes.end()), component_of(i)->get_state());
    EXPECT_EQ(host->last_command()->out.sequence_data, i.sequence_data());
}

TEST_F(ae_sequence, AStoredParameterTheComponentLacksIsReportedInTheHostsLanguage)
{
    struct case_t {
        LCID locale;
        const char* begins;
    };
    for (const case_t c : {case_t{MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT),
                                  "Parameters from Velora can't be converted. Your image could look wrong. Please use "
                                  "the version of Velora you used"},
                           case_t{MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT),
                                  "Die Einstellungen der alten Velora Version konnten nicht geladen werden."}}) {
        SetThreadLocale(c.locale);
        start();
        auto& i = host->new_instance();
        i.set_sequence_bytes(sequence_record(77, velora_test::state_with_unknown_parameter("Master Average")));
        EXPECT_EQ(host->sequence_resetup(i), PF_Err_NONE);
        const auto out = host->last_command()->out;
        const std::string message = out.return_msg;
        EXPECT_EQ(message.rfind(c.begins, 0), 0u) << message;
        EXPECT_EQ(message.find("$plugin"), std::string::npos);
        EXPECT_LE(message.size(), 255u);
        EXPECT_NE(out.out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE, 0);
        host.reset();
    }
    SetThreadLocale(MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT));
}

TEST_F(ae_sequence, FlattenRefusesDataWhoseStateSizeNoLongerMatches)
{
    start();
    auto& i = add_instance();
    auto bytes = i.sequence_bytes();
    const std::int32_t other = 1000;
    std::memcpy(bytes.data() + 4, &other, 4);
    i.set_sequence_bytes(bytes);
    EXPECT_EQ(host->send(PF_Cmd_SEQUENCE_FLATTEN, &i), PF_Err_INTERNAL_STRUCT_DAMAGED);
    EXPECT_EQ(i.sequence_bytes(), bytes);
}

TEST_F(ae_sequence, SetdownDisposesTheDataAndKeepsTheComponent)
{
    start();
    auto& i = add_instance();
    const auto bytes = i.sequence_bytes();
    const auto id = id_of(i);
    const PF_Handle handle = i.sequence_data();
    ASSERT_EQ(host->sequence_setdown(i), PF_Err_NONE);
    EXPECT_FALSE(host->handle_live(handle));
    EXPECT_EQ(i.sequence_data(), nullptr);
    EXPECT_EQ(host->last_command()->out.sequence_data, nullptr);
    EXPECT_TRUE(kl1::aex::ae_instance_map.find(id));

    // Other sequence data naming the same id still finds it.
    auto& copy = host->new_instance();
    copy.set_sequence_bytes(bytes);
    EXPECT_EQ(host->send(PF_Cmd_SEQUENCE_FLATTEN, &copy), PF_Err_NONE);
}

TEST_F(ae_sequence, SetdownOfAnUnknownInstanceLeavesItsDataAlone)
{
    start();
    auto& i = host->new_instance();
    i.set_sequence_bytes(sequence_record(4242, velora_test::parameters_only_state()));
    const PF_Handle handle = i.sequence_data();
    EXPECT_EQ(host->sequence_setdown(i), PF_Err_INTERNAL_STRUCT_DAMAGED);
    EXPECT_TRUE(host->handle_live(handle));
    EXPECT_EQ(host->handle_lock_count(handle), 0);
}

TEST_F(ae_sequence, DamagedDataIsRefusedAndChangesNothing)
{
    start();
    auto& known = add_instance();
    const auto good = known.sequence_bytes();
    const auto before = kl1::aex::ae_instance_map.size();

    std::vector<std::vector<std::uint8_t>> damaged;
    for (std::size_t n = 0; n < 16; ++n)
        damaged.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    // A state cut short, under an unknown id.
    auto cut = sequence_record(999, kl1::state_bytes(good.begin() + 16, good.end()));
    cut.resize(cut.size() - 1000);
    damaged.push_back(cut);
    // Another kind of data, and a state the component refuses.
    auto foreign = sequence_record(998, {1, 2, 3});
    std::memcpy(foreign.data(), "qqqq", 4);
    damaged.push_back(foreign);
    damaged.push_back(sequence_record(997, kl1::state_bytes(2000, 0x7f)));

    for (const auto& bytes : damaged) {
        auto& i = host->new_instance();
        i.set_sequence_bytes(bytes);
        EXPECT_EQ(host->sequence_resetup(i), PF_Err_INTERNAL_STRUCT_DAMAGED) << bytes.size();
        EXPECT_EQ(kl1::aex::ae_instance_map.size(), before) << bytes.size();
        EXPECT_EQ(i.sequence_bytes(), bytes);
        EXPECT_EQ(host->handle_lock_count(i.sequence_data()), 0);
    }
    // The registered instance kept its values.
    EXPECT_EQ(component_of(known)->get_state(), kl1::state_bytes(good.begin() + 16, good.end()));
}

TEST_F(ae_sequence, ARefusedStateLeavesARegisteredComponentAsItWas)
{
    start();
    auto& i = add_instance();
    edit(i, "LUT 1 Intensity", 33.0f);
    const auto state = component_of(i)->get_state();
    i.set_sequence_bytes(sequence_record(id_of(i), kl1::state_bytes(500, 0x11)));
    EXPECT_EQ(host->sequence_resetup(i), PF_Err_INTERNAL_STRUCT_DAMAGED);
    EXPECT_EQ(component_of(i)->get_state(), state);
}

} // namespace
