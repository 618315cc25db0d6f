// UTF-8 <-> UTF-16 through the Windows converter.
#include "core/framework/strings.h"

#include <windows.h>

namespace kl1 {

namespace {
template <typename S>
void drop_trailing_nuls(S& s)
{
    while (!s.empty() && s.back() == 0)
        s.pop_back();
}
} // namespace

std::wstring utf8_to_utf16(const std::string& s)
{
    if (s.empty() || s.size() > 0x7fffffff)
        return {};
    const int n = static_cast<int>(s.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, s.data(), n, nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring out(static_cast<std::size_t>(length) + 1, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), n, out.data(), length + 1);
    drop_trailing_nuls(out);
    return out;
}

std::string utf16_to_utf8(const std::wstring& w)
{
    if (w.empty() || w.size() > 0x7fffffff)
        return {};
    const int n = static_cast<int>(w.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, w.data(), n, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string out(static_cast<std::size_t>(length) + 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), n, out.data(), length + 1, nullptr, nullptr);
    drop_trailing_nuls(out);
    return out;
}

} // namespace kl1
