// The content of an instance's sequence data: a 16-byte header (magic
// "1xea", the state's size, the instance id) and the component's state
// block. The bytes come from saved projects, so nothing is read before its
// size is checked. Portable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kl1::aex {

struct sequence_data_header {
    char magic[4];
    std::int32_t state_size;
    std::uint64_t instance_id;
};
static_assert(sizeof(sequence_data_header) == 16, "the header is 16 bytes, byte for byte");

inline constexpr char sequence_magic[4] = {'1', 'x', 'e', 'a'};

// The header of size bytes at data; empty when they are fewer than 16.
std::optional<sequence_data_header> read_header(const void* data, std::size_t size);

bool has_magic(const sequence_data_header& header);

// The stored state behind the header; empty when the header is cut, its
// state size negative, or the bytes end before the state does.
std::optional<std::vector<std::uint8_t>> read_stored_state(const void* data, std::size_t size);

// Header and state as one record.
void write_record(void* data, std::uint64_t instance_id, const std::vector<std::uint8_t>& state);

} // namespace kl1::aex
