#include "hosts/ae/ae_sequence_data.h"

#include <cstring>

namespace kl1::aex {

std::optional<sequence_data_header> read_header(const void* data, std::size_t size)
{
    if (data == nullptr || size < sizeof(sequence_data_header))
        return std::nullopt;
    sequence_data_header h;
    std::memcpy(&h, data, sizeof h);
    return h;
}

bool has_magic(const sequence_data_header& header)
{
    return std::memcmp(header.magic, sequence_magic, sizeof sequence_magic) == 0;
}

std::optional<std::vector<std::uint8_t>> read_stored_state(const void* data, std::size_t size)
{
    const auto header = read_header(data, size);
    if (!header || header->state_size < 0
        || size - sizeof(sequence_data_header) < static_cast<std::size_t>(header->state_size))
        return std::nullopt;
    const auto* state = static_cast<const std::uint8_t*>(data) + sizeof(sequence_data_header);
    return std::vector<std::uint8_t>(state, state + header->state_size);
}

void write_record(void* data, std::uint64_t instance_id, const std::vector<std::uint8_t>& state)
{
    sequence_data_header h;
    std::memcpy(h.magic, sequence_magic, sizeof h.magic);
    h.state_size = static_cast<std::int32_t>(state.size());
    h.instance_id = instance_id;
    std::memcpy(data, &h, sizeof h);
    if (!state.empty())
        std::memcpy(static_cast<std::uint8_t*>(data) + sizeof h, state.data(), state.size());
}

} // namespace kl1::aex
