// The sequence data that Velora.aex keeps per instance, as the host sees it
// when it authors a state for the effect: the four bytes "1xea", the state's
// size (int32), the instance id (uint64), all little-endian, then the state
// block.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace ae_host {

struct sequence_record {
    std::uint64_t instance_id = 0;
    std::vector<std::uint8_t> state;
};

inline constexpr std::size_t sequence_header_size = 16;

// Null unless the bytes hold the magic, a state size that is not negative
// and at least that many state bytes.
std::optional<sequence_record> parse_sequence_data(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> sequence_data_of(const sequence_record& record);

} // namespace ae_host
