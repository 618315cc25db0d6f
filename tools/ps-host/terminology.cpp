#include "tools/ps-host/terminology.h"

#include <cctype>
#include <cstring>

namespace ps_host {

namespace {

struct byte_reader {
    const std::vector<std::uint8_t>& bytes;
    std::size_t at = 0;

    void need(std::size_t n, const char* what)
    {
        if (bytes.size() - at < n)
            throw format_error(std::string("the AETE is cut short in its ") + what);
    }
    std::uint16_t u16(const char* what)
    {
        need(2, what);
        const std::uint16_t v = static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
        at += 2;
        return v;
    }
    std::uint8_t u8(const char* what)
    {
        need(1, what);
        return bytes[at++];
    }
    std::uint32_t u32(const char* what)
    {
        need(4, what);
        std::uint32_t v = 0;
        for (int k = 3; k >= 0; --k)
            v = v << 8 | bytes[at + static_cast<std::size_t>(k)];
        at += 4;
        return v;
    }
    std::string pstring(const char* what)
    {
        const std::size_t n = u8(what);
        need(n, what);
        std::string s(reinterpret_cast<const char*>(bytes.data() + at), n);
        at += n;
        return s;
    }
};

struct mode_entry {
    const char* name;
    int mode;
};
constexpr mode_entry modes[] = {
    {"BitmapMode", 0},     {"GrayScaleMode", 1}, {"IndexedColorMode", 2}, {"RGBMode", 3},
    {"CMYKMode", 4},       {"HSLMode", 5},       {"HSBMode", 6},          {"MultichannelMode", 7},
    {"DuotoneMode", 8},    {"LabMode", 9},       {"Gray16Mode", 10},      {"RGB48Mode", 11},
    {"Lab48Mode", 12},     {"CMYK64Mode", 13},   {"DeepMultichannelMode", 14},
    {"Duotone16Mode", 15}, {"RGB96Mode", 16},    {"Gray32Mode", 17},
};

// A small recursive-descent evaluator of Photoshop's enable expressions.
class evaluator {
public:
    evaluator(const std::string& text, int mode, int depth) : text_(text), mode_(mode), depth_(depth) {}

    bool run()
    {
        const long long v = disjunction();
        skip();
        if (at_ != text_.size())
            fail("unexpected text");
        return v != 0;
    }

private:
    [[noreturn]] void fail(const std::string& why)
    {
        throw format_error("the enable expression \"" + text_ + "\" cannot be read at character "
                           + std::to_string(at_ + 1) + ": " + why);
    }
    void skip()
    {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])))
            ++at_;
    }
    bool take(const char* token)
    {
        skip();
        const std::size_t n = std::strlen(token);
        if (text_.compare(at_, n, token) != 0)
            return false;
        at_ += n;
        return true;
    }
    long long disjunction()
    {
        long long v = conjunction();
        while (take("||"))
            v = (conjunction() != 0) || v != 0;
        return v;
    }
    long long conjunction()
    {
        long long v = negation();
        while (take("&&"))
            v = (negation() != 0) && v != 0;
        return v;
    }
    long long negation()
    {
        if (++nesting_ > 64)
            fail("nested too deeply");
        long long v;
        if (take("!") && !(at_ < text_.size() && text_[at_] == '=')) {
            v = negation() == 0;
        } else {
            v = comparison();
        }
        --nesting_;
        return v;
    }
    long long comparison()
    {
        const long long a = sum();
        if (take("=="))
            return a == sum();
        if (take("!="))
            return a != sum();
        if (take("<="))
            return a <= sum();
        if (take(">="))
            return a >= sum();
        if (take("<"))
            return a < sum();
        if (take(">"))
            return a > sum();
        return a;
    }
    long long sum()
    {
        long long v = product();
        for (;;) {
            if (take("+"))
                v += product();
            else if (take("-"))
                v -= product();
            else
                return v;
        }
    }
    long long product()
    {
        long long v = primary();
        for (;;) {
            if (take("*")) {
                v *= primary();
            } else if (take("/")) {
                const long long d = primary();
                if (d == 0)
                    fail("division by zero");
                v /= d;
            } else {
                return v;
            }
        }
    }
    long long primary()
    {
        skip();
        if (at_ >= text_.size())
            fail("the expression ends too early");
        if (take("(")) {
            const long long v = disjunction();
            if (!take(")"))
                fail("a ( is not closed");
            return v;
        }
        if (std::isdigit(static_cast<unsigned char>(text_[at_]))) {
            long long v = 0;
            while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
                if (v > 1000000000)
                    fail("a number too large");
                v = v * 10 + (text_[at_++] - '0');
            }
            return v;
        }
        std::string word;
        while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_'))
            word += text_[at_++];
        if (word.empty())
            fail("unexpected character");
        if (word == "in") {
            if (!take("("))
                fail("\"in\" needs a list");
            const long long v = disjunction();
            bool found = false;
            while (take(","))
                found = disjunction() == v || found;
            if (!take(")"))
                fail("an \"in\" list is not closed");
            return found;
        }
        if (word == "true")
            return 1;
        if (word == "false")
            return 0;
        if (word == "PSHOP_ImageMode")
            return mode_;
        if (word == "PSHOP_ImageDepth")
            return depth_;
        if (const auto m = mode_named(word))
            return *m;
        fail("ps-host does not know \"" + word + "\"");
    }

    const std::string& text_;
    int mode_;
    int depth_;
    std::size_t at_ = 0;
    int nesting_ = 0;
};

} // namespace

const aete_parameter* terminology::find(const std::string& name) const
{
    for (const auto& p : parameters)
        if (p.name == name)
            return &p;
    return nullptr;
}

terminology parse_aete(const std::vector<std::uint8_t>& bytes)
{
    byte_reader r{bytes};
    terminology t;
    r.u16("header");
    r.u8("version");
    r.u8("version");
    r.u16("language");
    r.u16("script");
    if (r.u16("suite count") != 1)
        throw format_error("the AETE holds other than one suite");
    t.suite_name = r.pstring("suite name");
    t.suite_description = r.pstring("suite description");
    t.suite_id = r.u32("suite id");
    r.u16("suite level");
    r.u16("suite version");
    if (r.u16("event count") != 1)
        throw format_error("the AETE's suite holds other than one event");
    t.event_name = r.pstring("event name");
    t.event_description = r.pstring("event description");
    t.class_id = r.u32("event class");
    t.event_id = r.u32("event id");
    r.u32("reply type");
    r.pstring("reply description");
    r.u16("reply flags");
    t.direct_type = r.u32("direct parameter type");
    r.pstring("direct parameter description");
    r.u16("direct parameter flags");
    const std::uint16_t count = r.u16("parameter count");
    for (std::uint16_t k = 0; k < count; ++k) {
        aete_parameter p;
        p.name = r.pstring("parameter name");
        p.key = r.u32("parameter key");
        p.type = r.u32("parameter type");
        r.pstring("parameter description");
        p.flags = r.u16("parameter flags");
        t.parameters.push_back(std::move(p));
    }
    r.u16("class count");
    r.u16("comparison count");
    r.u16("enumeration count");
    return t;
}

std::optional<int> mode_named(const std::string& name)
{
    for (const auto& m : modes)
        if (name == m.name)
            return m.mode;
    return std::nullopt;
}

std::string mode_name(int mode)
{
    for (const auto& m : modes)
        if (m.mode == mode)
            return m.name;
    return "mode " + std::to_string(mode);
}

bool enable_expression_admits(const std::string& expression, int image_mode, int depth)
{
    return evaluator(expression, image_mode, depth).run();
}

bool mode_flags_admit(const std::vector<std::uint8_t>& flags, int image_mode)
{
    if (image_mode < 0 || static_cast<std::size_t>(image_mode / 8) >= flags.size())
        return false;
    return (flags[static_cast<std::size_t>(image_mode / 8)] & (0x80 >> (image_mode % 8))) != 0;
}

} // namespace ps_host
