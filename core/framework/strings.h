// String helpers. Narrow strings are UTF-8 bytes; wide strings (UTF-16)
// appear only where Windows wide calls or wide file streams need them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kl1 {

std::string to_lower(const std::string& s);
std::wstring to_lower(const std::wstring& s);
std::string to_upper(const std::string& s);
std::wstring to_upper(const std::wstring& s);

std::string remove_all(const std::string& s, char c);
std::wstring remove_all(const std::wstring& s, wchar_t c);

void trim_left(std::string& s);
void trim_left(std::wstring& s);
void trim_right(std::string& s);
void trim_right(std::wstring& s);
void trim(std::string& s);
void trim(std::wstring& s);

std::string trimmed_left(std::string s);
std::wstring trimmed_left(std::wstring s);
std::string trimmed_right(std::string s);
std::wstring trimmed_right(std::wstring s);
std::string trimmed(std::string s);
std::wstring trimmed(std::wstring s);

// Parts between delimiters; with max_splits > 0 the part after the last
// allowed split keeps its delimiters. A trailing delimiter adds no empty part.
std::vector<std::string> split(const std::string& s, char delimiter, unsigned max_splits);
std::vector<std::wstring> split(const std::wstring& s, wchar_t delimiter, unsigned max_splits);

// Invalid input becomes U+FFFD; NULs at the end of the result are dropped.
std::wstring utf8_to_utf16(const std::string& s);
std::string utf16_to_utf8(const std::wstring& w);

std::string bytes_to_string(const std::vector<std::uint8_t>& bytes);
unsigned bytes_to_uint(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> string_to_bytes(const std::string& s);

// Two lower-case hexadecimal digits a byte, high nibble first.
std::string to_hex(const std::uint8_t* bytes, std::size_t size);
inline std::string to_hex(const std::vector<std::uint8_t>& bytes) { return to_hex(bytes.data(), bytes.size()); }

// The bytes a text of digit pairs stands for (either case); an odd length or
// any other character gives nothing. An empty text is no bytes.
std::optional<std::vector<std::uint8_t>> from_hex(const char* text, std::size_t size);
inline std::optional<std::vector<std::uint8_t>> from_hex(const std::string& text)
{
    return from_hex(text.data(), text.size());
}

} // namespace kl1
