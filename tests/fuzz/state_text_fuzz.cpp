// Fuzz target for the reader of the state block's Base64 text (what
// "binaryStateParam" and the stand-in host's projects hold): any text is
// read as exactly the bytes it encodes or refused, and a text that is read
// is the writer's own text for those bytes, give or take its padding; any
// bytes written come back as they were.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "hosts/common/state_text.h"

using velora_fuzz::check;

namespace {

std::string_view without_padding(std::string_view text)
{
    while (!text.empty() && text.back() == '=')
        text.remove_suffix(1);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto block = kl1::state_from_text(text)) {
        check(!block->empty());
        const std::string written = kl1::state_to_text(*block);
        check(without_padding(written) == without_padding(text));
        check(text.size() <= written.size());
    }
    const kl1::state_bytes bytes(data, data + size);
    const auto back = kl1::state_from_text(kl1::state_to_text(bytes));
    check(bytes.empty() ? !back : (back && *back == bytes));
    return 0;
}
