#include "hosts/ps/ps_hex_text.h"

namespace kl1::photoshop {

namespace {

int digit_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string state_to_hex(const std::vector<std::uint8_t>& bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(bytes.size() * 2, '\0');
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        text[2 * k] = digits[bytes[k] >> 4];
        text[2 * k + 1] = digits[bytes[k] & 15];
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> hex_to_state(const char* text, std::size_t size)
{
    if (text == nullptr)
        return std::nullopt;
    if (size > 0 && text[size - 1] == '\0')
        --size;
    if (size == 0 || size % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(size / 2);
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        const int high = digit_value(text[2 * k]);
        const int low = digit_value(text[2 * k + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[k] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return bytes;
}

} // namespace kl1::photoshop
