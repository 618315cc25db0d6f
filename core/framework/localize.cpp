#include "core/framework/iutils.h"

namespace kl1 {

std::string localize(std::int32_t language, const std::string& text)
{
    const char* wanted = language == 1 ? "de" : "en";
    std::string result;
    std::size_t from = 0;
    std::size_t scan = 0;
    const std::size_t n = text.size();
    for (;;) {
        const std::size_t p = text.find('{', scan);
        if (p == std::string::npos)
            break;
        if (p + 3 >= n || text[p + 3] != ':') {
            scan = p + 1;
            continue;
        }
        // The group ends at the '}' that matches its '{'.
        std::size_t q = std::string::npos;
        int depth = 0;
        for (std::size_t i = p + 1; i < n; ++i) {
            if (text[i] == '{') {
                ++depth;
            } else if (text[i] == '}') {
                if (depth == 0) { q = i; break; }
                --depth;
            }
        }
        if (q == std::string::npos)
            break;   // an unclosed group and all after it stay as they are
        result.append(text, from, p - from);
        // A '}' among the code characters closes the group before its content.
        if (q > p + 3 && text[p + 1] == wanted[0] && text[p + 2] == wanted[1])
            result.append(text, p + 4, q - (p + 4));
        from = scan = q + 1;
    }
    result.append(text, from, std::string::npos);
    return result;
}

} // namespace kl1
