#include "core/lut/lut_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "core/framework/files.h"
#include "core/framework/iutils.h"
#include "core/framework/strings.h"
#include "core/framework/version.h"

namespace kl1::lut_text {

namespace {

constexpr std::size_t block_size = 64 * 1024;

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Binary mode: line ends are handled by the reader and written explicitly.
std::FILE* open_file(const std::string& utf8_path, bool for_writing)
{
    return kl1::open_file(utf8_path, for_writing ? "wb" : "rb");
}

} // namespace

line_reader::line_reader(const std::string& utf8_path) : file_(open_file(utf8_path, false))
{
    if (file_ != nullptr)
        buffer_.reset(new char[block_size]);
}

line_reader::~line_reader()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

bool line_reader::fill()
{
    if (file_ == nullptr)
        return false;
    pos_ = 0;
    end_ = std::fread(buffer_.get(), 1, block_size, file_);
    if (at_start_) {
        at_start_ = false;
        // A byte-order mark is no text; left in place it would hide a
        // keyword on the first line.
        if (end_ >= 3 && std::memcmp(buffer_.get(), "\xEF\xBB\xBF", 3) == 0)
            pos_ = 3;
    }
    return end_ > 0;
}

bool line_reader::next(std::string& line)
{
    line.clear();
    bool any = false;
    for (;;) {
        if (pos_ == end_ && !fill()) {
            if (!any)
                return false;
            return finish_line(line);
        }
        const char* start = buffer_.get() + pos_;
        const std::size_t available = end_ - pos_;
        const auto* lf = static_cast<const char*>(std::memchr(start, '\n', available));
        const std::size_t part = lf != nullptr ? static_cast<std::size_t>(lf - start) : available;
        // Refused before it is held: a file without line ends (or a device
        // that never ends) must not grow the host without bound. One byte
        // more may be the CR of a CR LF line end.
        if (line.size() + part > max_line_length + 1)
            throw_too_long();
        line.append(start, part);
        if (lf != nullptr) {
            pos_ += part + 1;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return finish_line(line);
        }
        pos_ = end_;
        any = true;
    }
}

bool line_reader::finish_line(const std::string& line)
{
    if (line.size() > max_line_length)
        throw_too_long();
    ++line_number_;
    return true;
}

void line_reader::throw_too_long() const
{
    throw std::length_error("ERROR while loading LUT: line " + std::to_string(line_number_ + 1) +
                            " is longer than " + std::to_string(max_line_length) + " bytes.");
}

std::string_view trimmed(std::string_view line)
{
    std::size_t begin = 0, end = line.size();
    while (begin < end && is_space(line[begin]))
        ++begin;
    while (end > begin && is_space(line[end - 1]))
        --end;
    return line.substr(begin, end - begin);
}

bool starts_number(std::string_view line)
{
    return !line.empty() && ((line[0] >= '0' && line[0] <= '9') || line[0] == '-' || line[0] == '+');
}

bool is_keyword(std::string_view field, std::string_view keyword)
{
    if (field.size() != keyword.size())
        return false;
    for (std::size_t i = 0; i < field.size(); ++i) {
        char c = field[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != keyword[i])
            return false;
    }
    return true;
}

fields::fields(std::string_view line)
{
    std::size_t start = 0;
    for (;;) {
        std::size_t pos = line.find(' ', start);
        if (pos == std::string_view::npos)
            pos = line.size();
        const std::string_view part = line.substr(start, pos - start);
        if (count_ < kept)
            first_[count_] = part;
        last_ = part;
        ++count_;
        if (pos == line.size())
            return;
        start = pos + 1;
        if (start == line.size())
            return;   // a trailing space adds no empty field
    }
}

std::string_view fields::at(std::size_t i) const
{
    if (i >= count_ || i >= kept)
        throw std::out_of_range("field " + std::to_string(i + 1) + " is missing");
    return first_[i];
}

std::string at_line(std::size_t line, const char* what) { return "line " + std::to_string(line) + ": " + what; }

namespace {

// A field as a message shows it: quoted, cut short when long, with control
// characters as '?'.
std::string shown(std::string_view field)
{
    if (field.empty())
        return "an empty field";
    constexpr std::size_t longest = 40;
    std::string text = "'";
    for (char c : field.substr(0, longest))
        text += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    return text + (field.size() > longest ? "...'" : "'");
}

[[noreturn]] void refuse_as_no_number(std::string_view field)
{
    throw std::invalid_argument(shown(field) + " is not a number");
}

[[noreturn]] void refuse_as_out_of_range(std::string_view field)
{
    throw std::out_of_range(shown(field) + " is out of range");
}

} // namespace

float to_float(std::string_view field)
{
    const char* p = field.data();
    const char* const end = p + field.size();
    while (p < end && is_space(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    float value = 0.0f;
    std::from_chars_result result{p, std::errc::invalid_argument};
    if (p < end && (*p == '-' || *p == '+')) {
        // a second sign: no number
    } else if (end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        result = std::from_chars(p + 2, end, value, std::chars_format::hex);
        if (result.ec == std::errc::invalid_argument) {
            value = 0.0f;   // "0x" without hexadecimal digits reads as the 0
            result.ec = std::errc();
        }
    } else {
        result = std::from_chars(p, end, value);
    }
    if (result.ec == std::errc::invalid_argument || std::isnan(value))
        refuse_as_no_number(field);
    if (result.ec == std::errc::result_out_of_range || std::isinf(value))
        refuse_as_out_of_range(field);
    return negative ? -value : value;
}

unsigned long to_ulong(std::string_view field)
{
    try {
        return std::stoul(std::string(field), nullptr, 10);
    } catch (const std::invalid_argument&) {
        refuse_as_no_number(field);
    } catch (const std::out_of_range&) {
        refuse_as_out_of_range(field);
    }
}

line_writer::line_writer(const std::string& utf8_path) : file_(open_file(utf8_path, true))
{
    buffer_.reserve(block_size + 256);
}

line_writer::~line_writer()
{
    if (file_ == nullptr)
        return;
    flush();
    std::fclose(file_);
}

void line_writer::line(std::string_view text)
{
    buffer_ += text;
    end_line();
}

void line_writer::end_line()
{
    buffer_ += "\r\n";
    if (buffer_.size() >= block_size)
        flush();
}

void line_writer::flush()
{
    if (file_ != nullptr && !buffer_.empty())
        std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
    buffer_.clear();
}

std::string title_from_path(const std::string& path)
{
    const std::string& separator = get_utils()->get_path_separator();
    const std::size_t slash = separator.empty() ? std::string::npos : path.rfind(separator);
    const std::size_t begin = slash == std::string::npos ? 0 : slash + separator.size();
    const std::size_t dot = path.rfind('.');
    const std::size_t end = dot != std::string::npos && dot >= begin ? dot : path.size();
    return path.substr(begin, end - begin);
}

std::string generated_by_line(const std::string& generator, const std::string& author)
{
    std::string line = std::string("#Generated by: ") + maker_name;
    if (!generator.empty())
        line += " - " + generator;
    if (!author.empty())
        line += " - Author: " + author;
    return line;
}

} // namespace kl1::lut_text
