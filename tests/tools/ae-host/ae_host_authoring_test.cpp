// --lut in ae-host: the host loads LUT files into the instance's stored state
// with a component of its own and hands the result back as the effect's
// sequence data, under the instance's id.
#include <gtest/gtest.h>

#include <memory>

#include "core/framework/chost.h"
#include "core/component/velora.h"
#include "tools/ae-host/sequence_author.h"
#include "tools/ae-host/sequence_data.h"
#include "tools/host-common/host_error.h"

namespace {

using namespace ae_host;

const std::string luts = VELORA_EXAMPLE_LUTS;

std::shared_ptr<kl1::velora> fresh_component()
{
    std::shared_ptr<kl1::icomponent_v1> c(create_ccomponent());
    c->set_host(std::make_shared<kl1::chost_v1>(c));
    return std::dynamic_pointer_cast<kl1::velora>(c);
}

std::vector<std::uint8_t> default_sequence_data(std::uint64_t id)
{
    return sequence_data_of({id, fresh_component()->get_state()});
}

TEST(AeHostAuthoring, LoadsTheLutsIntoTheStoredStateUnderTheSameId)
{
    const std::uint64_t id = 0x0000123400005678ull;
    const auto stored = default_sequence_data(id);
    const auto authored = author_sequence_data(stored, {{1, luts + "/warm-film.cube"}, {3, luts + "/teal-orange.3dl"}});
    const auto record = parse_sequence_data(authored);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->instance_id, id);
    EXPECT_EQ(authored.size(), stored.size()) << "the state keeps its size";
    const auto c = fresh_component();
    ASSERT_TRUE(c->set_state(record->state, true));
    EXPECT_TRUE(c->is_loaded(0));
    EXPECT_FALSE(c->is_loaded(1));
    EXPECT_TRUE(c->is_loaded(2));
    EXPECT_NE(c->get_file_name(0).find("warm-film"), std::string::npos) << c->get_file_name(0);
}

TEST(AeHostAuthoring, RefusesWhatIsNotTheEffectsSequenceDataAndALutItCannotRead)
{
    const struct {
        const char* what;
        std::vector<std::uint8_t> stored;
        std::vector<lut_choice> luts;
        const char* message;
    } cases[] = {
        {"foreign data", {'p', 'r', 'o', 'b', 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, {{1, luts + "/warm-film.cube"}},
         "is not the \"1xea\" record of this effect"},
        {"a state the component refuses", sequence_data_of({7, std::vector<std::uint8_t>(100, 0)}),
         {{1, luts + "/warm-film.cube"}}, "the instance's stored state is not a state of this plug-in"},
        {"a LUT file that is not there", default_sequence_data(7), {{2, luts + "/missing.cube"}},
         "cannot read the LUT file"},
    };
    for (const auto& c : cases) {
        try {
            author_sequence_data(c.stored, c.luts);
            ADD_FAILURE() << c.what;
        } catch (const stand_in::host_error& e) {
            EXPECT_EQ(e.exit_code, stand_in::exit_bad_input) << c.what;
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

} // namespace
