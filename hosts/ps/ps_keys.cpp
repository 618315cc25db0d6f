#include "hosts/ps/ps_keys.h"

namespace kl1::photoshop {

namespace {
constexpr char key_alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
constexpr char index_digits[] = "0123456789ABCDE";
constexpr std::uint32_t enumeration_prefix = 0x50525600;   // 'PRV\0'
} // namespace

std::string ParameterKeyText(std::uint32_t id)
{
    const std::uint32_t v = (id & 0xFFFFFu) ^ (id >> 12);
    return {key_alphabet[(v >> 15) & 31], key_alphabet[(v >> 10) & 31], key_alphabet[(v >> 5) & 31],
            key_alphabet[v & 31]};
}

std::uint32_t ParameterKey(std::uint32_t id)
{
    const std::string c = ParameterKeyText(id);
    return (std::uint32_t(std::uint8_t(c[0])) << 24) | (std::uint32_t(std::uint8_t(c[1])) << 16)
         | (std::uint32_t(std::uint8_t(c[2])) << 8) | std::uint32_t(std::uint8_t(c[3]));
}

std::uint32_t enumeration_value(std::int32_t index)
{
    if (index < 0 || index > enumeration_span)
        return 0;
    return enumeration_prefix | std::uint8_t(index_digits[index]);
}

std::optional<std::int32_t> enumeration_index(std::uint32_t value)
{
    if ((value & 0xFFFFFF00u) != enumeration_prefix)
        return std::nullopt;
    const char last = static_cast<char>(value & 0xFF);
    for (std::int32_t k = 0; k <= enumeration_span; ++k)
        if (index_digits[k] == last)
            return k;
    return std::nullopt;
}

std::string four_cc_text(std::uint32_t code)
{
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto c = static_cast<unsigned char>(code >> shift);
        s += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
    }
    return s;
}

} // namespace kl1::photoshop
