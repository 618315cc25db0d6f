#include "tools/ae-host/sequence_author.h"

#include "tools/ae-host/sequence_data.h"
#include "tools/host-common/host_error.h"
#include "tools/host-common/state_author.h"

namespace ae_host {

std::vector<std::uint8_t> author_sequence_data(const std::vector<std::uint8_t>& stored,
                                               const std::vector<lut_choice>& luts)
{
    std::optional<sequence_record> record = parse_sequence_data(stored);
    if (!record)
        throw stand_in::host_error("the instance's sequence data is not the \"1xea\" record of this effect",
                                   stand_in::exit_bad_input);
    record->state = stand_in::author_state_block(record->state, luts, "the instance's stored state");
    return sequence_data_of(*record);
}

} // namespace ae_host
