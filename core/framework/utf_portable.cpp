// UTF-8 <-> UTF-16 for builds without the Windows converter. Gives the same
// results: each maximal invalid subsequence becomes one U+FFFD, unpaired
// surrogates become U+FFFD, and NULs at the end are dropped. The strings
// hold UTF-16 code units even where wchar_t is wider.
#include "core/framework/strings.h"

namespace kl1 {

namespace {

constexpr char32_t replacement = 0xfffd;

template <typename S>
void drop_trailing_nuls(S& s)
{
    while (!s.empty() && s.back() == 0)
        s.pop_back();
}

void put_utf16(std::wstring& out, char32_t c)
{
    if (c >= 0x10000) {
        c -= 0x10000;
        out.push_back(static_cast<wchar_t>(0xd800 + (c >> 10)));
        out.push_back(static_cast<wchar_t>(0xdc00 + (c & 0x3ff)));
    } else {
        out.push_back(static_cast<wchar_t>(c));
    }
}

void put_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xc0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xe0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else {
        out.push_back(static_cast<char>(0xf0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    }
}

} // namespace

std::wstring utf8_to_utf16(const std::string& s)
{
    std::wstring out;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int need;
        char32_t c;
        unsigned char lo = 0x80, hi = 0xbf;   // allowed range of the second byte
        if (lead >= 0xc2 && lead <= 0xdf) { need = 1; c = lead & 0x1f; }
        else if (lead >= 0xe0 && lead <= 0xef) {
            need = 2; c = lead & 0x0f;
            if (lead == 0xe0) lo = 0xa0;
            if (lead == 0xed) hi = 0x9f;       // no surrogates
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            need = 3; c = lead & 0x07;
            if (lead == 0xf0) lo = 0x90;
            if (lead == 0xf4) hi = 0x8f;       // nothing above U+10FFFF
        } else {
            put_utf16(out, replacement);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < need; ++k, ++j) {
            const unsigned char low = k == 0 ? lo : 0x80;
            const unsigned char high = k == 0 ? hi : 0xbf;
            if (j >= n || p[j] < low || p[j] > high) { ok = false; break; }
            c = (c << 6) | (p[j] & 0x3f);
        }
        if (!ok) {
            put_utf16(out, replacement);
            i = j;   // the maximal valid prefix becomes one replacement
            continue;
        }
        put_utf16(out, c);
        i = j;
    }
    drop_trailing_nuls(out);
    return out;
}

std::string utf16_to_utf8(const std::wstring& w)
{
    std::string out;
    const std::size_t n = w.size();
    for (std::size_t i = 0; i < n; ++i) {
        char32_t c = static_cast<char32_t>(w[i]) & 0xffff;
        if (c >= 0xd800 && c <= 0xdbff) {
            const char32_t next = i + 1 < n ? (static_cast<char32_t>(w[i + 1]) & 0xffff) : 0;
            if (next >= 0xdc00 && next <= 0xdfff) {
                c = 0x10000 + ((c - 0xd800) << 10) + (next - 0xdc00);
                ++i;
            } else {
                c = replacement;
            }
        } else if (c >= 0xdc00 && c <= 0xdfff) {
            c = replacement;
        }
        put_utf8(out, c);
    }
    drop_trailing_nuls(out);
    return out;
}

} // namespace kl1
