#include "tools/ae-host/sequence_data.h"

#include <cstring>

namespace ae_host {

namespace {

constexpr std::uint8_t magic[4] = {'1', 'x', 'e', 'a'};

} // namespace

std::optional<sequence_record> parse_sequence_data(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() < sequence_header_size || std::memcmp(bytes.data(), magic, 4) != 0)
        return std::nullopt;
    std::int32_t size = 0;
    std::memcpy(&size, bytes.data() + 4, 4);
    if (size < 0 || bytes.size() - sequence_header_size < static_cast<std::size_t>(size))
        return std::nullopt;
    sequence_record r;
    std::memcpy(&r.instance_id, bytes.data() + 8, 8);
    r.state.assign(bytes.begin() + sequence_header_size, bytes.begin() + sequence_header_size + size);
    return r;
}

std::vector<std::uint8_t> sequence_data_of(const sequence_record& record)
{
    std::vector<std::uint8_t> bytes(sequence_header_size + record.state.size());
    const auto size = static_cast<std::int32_t>(record.state.size());
    std::memcpy(bytes.data(), magic, 4);
    std::memcpy(bytes.data() + 4, &size, 4);
    std::memcpy(bytes.data() + 8, &record.instance_id, 8);
    if (!record.state.empty())
        std::memcpy(bytes.data() + sequence_header_size, record.state.data(), record.state.size());
    return bytes;
}

} // namespace ae_host
