// What the CUBE and 3DL readers and writers share: files opened by UTF-8
// path, lines read as 8-bit text, space-separated fields, numbers, and the
// writers' title and first line.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kl1::lut_text {

// Reads a text file line by line. Every byte is one character of the line
// (the file is 8-bit text, never decoded), a CR LF line end arrives as a
// line end like a lone LF, and a UTF-8 byte-order mark at the very start is
// dropped. The file is read front to back in blocks; only the current line
// is kept.
class line_reader {
public:
    explicit line_reader(const std::string& utf8_path);
    ~line_reader();
    line_reader(const line_reader&) = delete;
    line_reader& operator=(const line_reader&) = delete;

    // No line of a LUT file comes near this; a longer one is damage.
    static constexpr std::size_t max_line_length = 64 * 1024;

    bool is_open() const { return file_ != nullptr; }
    // The next line without its line end; false at the end of the file. A
    // last line without a line end is returned like any other. A line of
    // more than max_line_length bytes raises std::length_error naming its
    // number, before more of it is read.
    bool next(std::string& line);
    // The number of the line that next() returned last (1 for the first).
    std::size_t line_number() const { return line_number_; }

private:
    bool fill();
    bool finish_line(const std::string& line);
    [[noreturn]] void throw_too_long() const;

    std::FILE* file_ = nullptr;
    std::size_t line_number_ = 0;
    std::unique_ptr<char[]> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool at_start_ = true;
};

// Runs read, which reads the fields of one line: a field it cannot read
// fails with the same exception as before, its text now naming the line
// ("line 12: 'abc' is not a number"), so that the user can find it.
std::string at_line(std::size_t line, const char* what);

template <typename Read>
auto on_line(std::size_t line, Read&& read) -> decltype(read())
{
    try {
        return read();
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument(at_line(line, e.what()));
    } catch (const std::out_of_range& e) {
        throw std::out_of_range(at_line(line, e.what()));
    }
}

// The line without the classic whitespace (space, tab, LF, VT, FF, CR) at
// either end; bytes from 128 up are never whitespace.
std::string_view trimmed(std::string_view line);

// True when the line's first character is a digit, '-' or '+'.
bool starts_number(std::string_view line);

// ASCII case-insensitive comparison with a lower-case keyword.
bool is_keyword(std::string_view field, std::string_view keyword);

// The fields of a line split at single spaces as kl1::split(line, ' ', 0)
// splits it (adjacent spaces give an empty field, a tab is no separator),
// without copying them: lines of any length and any number of fields cost
// no more than the line itself.
class fields {
public:
    static constexpr std::size_t kept = 4;

    explicit fields(std::string_view line);
    std::size_t count() const { return count_; }
    // One of the first `kept` fields; std::out_of_range past the last field
    // ("field 2 is missing").
    std::string_view at(std::size_t i) const;
    std::string_view last() const { return last_; }

private:
    std::string_view first_[kept];
    std::string_view last_;
    std::size_t count_ = 0;
};

// A decimal number as std::stof reads it (leading whitespace, sign, decimal
// or hexadecimal digits, reading stops at the first character that cannot
// continue it), always with '.' as the decimal point whatever the process
// locale. std::invalid_argument when no number begins the text, also for a
// NaN; std::out_of_range for a value beyond single precision, also for an
// infinity: a table value must be a finite number. The texts show the field
// ("'abc' is not a number").
float to_float(std::string_view field);

// min(max(x, low), high), except that a NaN (0/0 from a degenerate domain
// or ramp) ends at low instead of passing through into a table.
inline float limited(float x, float low, float high)
{
    x = x >= low ? x : low;
    return x <= high ? x : high;
}

// An unsigned number as std::stoul reads it in base 10, failing as it fails,
// with the texts of to_float.
unsigned long to_ulong(std::string_view field);

// Writes a new text file (replacing any file of that name) with CR LF line
// ends, as the Windows text mode stores them, on every system. Errors while
// writing and closing are not reported.
class line_writer {
public:
    explicit line_writer(const std::string& utf8_path);
    ~line_writer();
    line_writer(const line_writer&) = delete;
    line_writer& operator=(const line_writer&) = delete;

    bool is_open() const { return file_ != nullptr; }
    void line(std::string_view text);
    // Where the current line's text is appended; end_line() finishes it.
    std::string& append() { return buffer_; }
    void end_line();

private:
    void flush();

    std::FILE* file_ = nullptr;
    std::string buffer_;
};

// The file name of a path without its folder and extension: the characters
// after the last path separator, up to the last full stop when that comes
// after the separator.
std::string title_from_path(const std::string& path);

// "#Generated by: <maker>", then " - <generator>" and " - Author: <author>"
// for the texts that are given.
std::string generated_by_line(const std::string& generator, const std::string& author);

} // namespace kl1::lut_text
