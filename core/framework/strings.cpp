#include "core/framework/strings.h"

#include <cctype>
#include <cwctype>
#include <sstream>

namespace kl1 {

namespace {

// The classic locale's isspace: space, \t, \n, \v, \f, \r. Bytes from 128 up
// (parts of UTF-8 sequences) and wide characters above 255 never count.
bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool is_space(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}

template <typename S, typename F>
S map_chars(const S& s, F f)
{
    S out(s);
    for (auto& c : out)
        c = f(c);
    return out;
}

template <typename S>
void trim_left_impl(S& s)
{
    std::size_t n = 0;
    while (n < s.size() && is_space(s[n]))
        ++n;
    s.erase(0, n);
}

template <typename S>
void trim_right_impl(S& s)
{
    std::size_t n = s.size();
    while (n > 0 && is_space(s[n - 1]))
        --n;
    s.erase(n);
}

template <typename S, typename C>
S remove_all_impl(const S& s, C c)
{
    S out;
    out.reserve(s.size());
    for (C x : s)
        if (x != c)
            out.push_back(x);
    out.shrink_to_fit();
    return out;
}

template <typename S, typename C>
std::vector<S> split_impl(const S& s, C delimiter, unsigned max_splits)
{
    std::vector<S> parts;
    std::size_t start = 0;
    unsigned count = 0;
    for (;;) {
        std::size_t pos = s.find(delimiter, start);
        if (pos == S::npos)
            pos = s.size();
        if (max_splits > 0 && count == max_splits) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, pos - start));
        ++count;
        if (pos == s.size())
            return parts;
        start = pos + 1;
        if (start == s.size())
            return parts;
    }
}

} // namespace

std::string to_lower(const std::string& s)
{
    return map_chars(s, [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
}
std::wstring to_lower(const std::wstring& s)
{
    return map_chars(s, [](wchar_t c) { return static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(c))); });
}
std::string to_upper(const std::string& s)
{
    return map_chars(s, [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
}
std::wstring to_upper(const std::wstring& s)
{
    return map_chars(s, [](wchar_t c) { return static_cast<wchar_t>(std::towupper(static_cast<std::wint_t>(c))); });
}

std::string remove_all(const std::string& s, char c) { return remove_all_impl(s, c); }
std::wstring remove_all(const std::wstring& s, wchar_t c) { return remove_all_impl(s, c); }

void trim_left(std::string& s) { trim_left_impl(s); }
void trim_left(std::wstring& s) { trim_left_impl(s); }
void trim_right(std::string& s) { trim_right_impl(s); }
void trim_right(std::wstring& s) { trim_right_impl(s); }
void trim(std::string& s) { trim_left(s); trim_right(s); }
void trim(std::wstring& s) { trim_left(s); trim_right(s); }

std::string trimmed_left(std::string s) { trim_left(s); return s; }
std::wstring trimmed_left(std::wstring s) { trim_left(s); return s; }
std::string trimmed_right(std::string s) { trim_right(s); return s; }
std::wstring trimmed_right(std::wstring s) { trim_right(s); return s; }
std::string trimmed(std::string s) { trim(s); return s; }
std::wstring trimmed(std::wstring s) { trim(s); return s; }

std::vector<std::string> split(const std::string& s, char delimiter, unsigned max_splits)
{
    return split_impl(s, delimiter, max_splits);
}
std::vector<std::wstring> split(const std::wstring& s, wchar_t delimiter, unsigned max_splits)
{
    return split_impl(s, delimiter, max_splits);
}

std::string bytes_to_string(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

unsigned bytes_to_uint(const std::vector<std::uint8_t>& bytes)
{
    std::istringstream in(bytes_to_string(bytes));
    unsigned value = 0;
    if (!(in >> value))
        return 0;
    return value;
}

std::vector<std::uint8_t> string_to_bytes(const std::string& s)
{
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

std::string to_hex(const std::uint8_t* bytes, std::size_t size)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(size * 2, '0');
    for (std::size_t k = 0; k < size; ++k) {
        text[2 * k] = digits[bytes[k] >> 4];
        text[2 * k + 1] = digits[bytes[k] & 15];
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> from_hex(const char* text, std::size_t size)
{
    auto digit = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    if (size % 2 != 0 || (text == nullptr && size > 0))
        return std::nullopt;
    std::vector<std::uint8_t> bytes(size / 2);
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        const int high = digit(text[2 * k]);
        const int low = digit(text[2 * k + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[k] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return bytes;
}

} // namespace kl1
