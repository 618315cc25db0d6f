#include "hosts/ps/ps_hex_text.h"

#include "core/framework/strings.h"

namespace kl1::photoshop {

std::string state_to_hex(const std::vector<std::uint8_t>& bytes) { return to_hex(bytes); }

std::optional<std::vector<std::uint8_t>> hex_to_state(const char* text, std::size_t size)
{
    if (text == nullptr)
        return std::nullopt;
    if (size > 0 && text[size - 1] == '\0')
        --size;
    if (size == 0)
        return std::nullopt;
    return from_hex(text, size);
}

} // namespace kl1::photoshop
