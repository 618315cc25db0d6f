#include "hosts/common/state_text.h"

#include <sodium.h>

namespace kl1 {

std::string state_to_text(const state_bytes& block)
{
    const std::size_t length = sodium_base64_ENCODED_LEN(block.size(), sodium_base64_VARIANT_ORIGINAL);
    std::string text(length, '\0');
    sodium_bin2base64(text.data(), length, block.data(), block.size(), sodium_base64_VARIANT_ORIGINAL);
    text.resize(length - 1);   // the encoder's terminating NUL
    return text;
}

std::optional<state_bytes> state_from_text(std::string_view text)
{
    // The padding comes off first and the rest is decoded without it, so a
    // text with all, part or none of its "=" reads the same.
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    const std::string_view body = text.substr(0, text.size() - padding);
    const std::size_t tail = body.size() % 4;
    // A last group of one character holds no whole byte; "=" stands only
    // after a short last group and never for more than it lacks.
    if (body.empty() || tail == 1 || (padding > 0 && (tail == 0 || tail + padding > 4)))
        return std::nullopt;
    // Checked here, not left to the decoder: libsodium (1.0.18) reads every
    // byte from 0x80 up as if it were "/".
    for (const char c : body)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'))
            return std::nullopt;
    const std::size_t expected = body.size() / 4 * 3 + (tail == 0 ? 0 : tail - 1);
    state_bytes block(expected);
    std::size_t decoded = 0;
    // No characters ignored; the decoder also refuses a last character
    // whose unused bits are not zero (a changed character, not a shorter text).
    if (sodium_base642bin(block.data(), block.size(), body.data(), body.size(), nullptr, &decoded, nullptr,
                          sodium_base64_VARIANT_ORIGINAL_NO_PADDING)
            != 0
        || decoded != expected)
        return std::nullopt;
    return block;
}

} // namespace kl1
