// Layout of the component state block and bounded little-endian access to
// it. Every read is checked against the blob first: a damaged project or
// preset must never make the component read past its end.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kl1::state_block {

static_assert(std::endian::native == std::endian::little, "the block is stored as the processor holds it");

using bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t header_size = 8;   // magic, int32 count
inline constexpr std::size_t entry_size = 48;   // 44-byte value record, uint32 id
inline constexpr std::size_t entry_id_offset = 44;
inline constexpr char parameter_magic[4] = {'s', '1', 'v', 'c'};

// Whether [offset, offset + size) lies inside the blob.
inline bool holds(const bytes& blob, std::uint64_t offset, std::uint64_t size)
{
    return offset <= blob.size() && size <= blob.size() - offset;
}

inline bool magic_at(const bytes& blob, std::uint64_t offset, const char (&magic)[4])
{
    return holds(blob, offset, 4) && std::memcmp(blob.data() + offset, magic, 4) == 0;
}

// Reads and writes of plain values; the caller has checked the range.
template <typename T>
T read(const bytes& blob, std::size_t offset)
{
    T v;
    std::memcpy(&v, blob.data() + offset, sizeof v);
    return v;
}

template <typename T>
void write(bytes& blob, std::size_t offset, const T& v)
{
    std::memcpy(blob.data() + offset, &v, sizeof v);
}

inline void write_magic(bytes& blob, std::size_t offset, const char (&magic)[4])
{
    std::memcpy(blob.data() + offset, magic, 4);
}

} // namespace kl1::state_block
