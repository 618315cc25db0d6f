#include "tools/host-common/pipl.h"

#include <windows.h>

#include <cstring>
#include <stdexcept>

namespace stand_in {

namespace {

struct reader {
    const std::vector<std::uint8_t>& bytes;
    std::size_t at = 0;

    template <typename T>
    T take(const char* what)
    {
        if (bytes.size() - at < sizeof(T))
            throw std::runtime_error(std::string("the PiPL is cut short in its ") + what);
        T v;
        std::memcpy(&v, bytes.data() + at, sizeof v);
        at += sizeof v;
        return v;
    }
};

} // namespace

const pipl_property* pipl::find(std::uint32_t key) const
{
    for (const auto& p : properties)
        if (p.key == key)
            return &p;
    return nullptr;
}

std::optional<std::string> pipl::c_string(std::uint32_t key) const
{
    const pipl_property* p = find(key);
    if (p == nullptr)
        return std::nullopt;
    const auto* begin = reinterpret_cast<const char*>(p->data.data());
    const void* nul = std::memchr(begin, 0, p->data.size());
    if (nul == nullptr)
        return std::nullopt;
    return std::string(begin, static_cast<const char*>(nul));
}

std::optional<std::string> pipl::pascal_string(std::uint32_t key) const
{
    const pipl_property* p = find(key);
    if (p == nullptr || p->data.empty() || p->data[0] + 1u > p->data.size())
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(p->data.data()) + 1, p->data[0]);
}

std::optional<std::int32_t> pipl::int32(std::uint32_t key) const
{
    const pipl_property* p = find(key);
    if (p == nullptr || p->data.size() < 4)
        return std::nullopt;
    std::int32_t v;
    std::memcpy(&v, p->data.data(), 4);
    return v;
}

std::vector<std::uint8_t> resource_bytes(void* module, const wchar_t* type, int id, unsigned short language)
{
    const auto m = static_cast<HMODULE>(module);
    HRSRC found = FindResourceExW(m, type, MAKEINTRESOURCEW(id), language);
    if (found == nullptr)
        return {};
    HGLOBAL loaded = LoadResource(m, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = SizeofResource(m, found);
    if (data == nullptr)
        return {};
    const auto* p = static_cast<const std::uint8_t*>(data);
    return std::vector<std::uint8_t>(p, p + size);
}

pipl parse_pipl(const std::vector<std::uint8_t>& bytes)
{
    reader r{bytes};
    pipl result;
    result.version = r.take<std::int16_t>("version");
    result.reserved = r.take<std::int32_t>("header");
    const auto count = r.take<std::int32_t>("property count");
    if (count < 0)
        throw std::runtime_error("the PiPL claims a negative number of properties");
    for (std::int32_t i = 0; i < count; ++i) {
        pipl_property p;
        p.vendor = r.take<std::uint32_t>("property vendor");
        p.key = r.take<std::uint32_t>("property key");
        p.id = r.take<std::int32_t>("property id");
        const auto length = r.take<std::int32_t>("property length");
        const std::size_t padded = (static_cast<std::size_t>(length) + 3) / 4 * 4;
        if (length < 0 || bytes.size() - r.at < padded)
            throw std::runtime_error("a PiPL property runs past the end of the resource");
        p.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(r.at),
                      bytes.begin() + static_cast<std::ptrdiff_t>(r.at + static_cast<std::size_t>(length)));
        r.at += padded;
        result.properties.push_back(std::move(p));
    }
    return result;
}

pipl read_pipl(void* module)
{
    const auto bytes = resource_bytes(module, L"PIPL", 16000, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    if (bytes.empty())
        throw std::runtime_error("the file has no PiPL resource");
    return parse_pipl(bytes);
}

} // namespace stand_in
