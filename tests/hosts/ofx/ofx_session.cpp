#include "ofx_session.h"

#include <gtest/gtest.h>

#include <sodium.h>

#include <cstring>

namespace velora_test {

ofx_session::ofx_session(const char* bundle, std::set<std::string> withheld) : host(bundle)
{
    host.suites.withheld = std::move(withheld);
}

bool ofx_session::start()
{
    return host.load() == ofx::stat_ok && host.describe() == ofx::stat_ok;
}

std::unique_ptr<velora_host::host_effect> ofx_session::create(
    const std::function<void(velora_host::host_effect&)>& prepare)
{
    auto instance = host.new_instance();
    if (prepare)
        prepare(*instance);
    const ofx::status s = host.create(*instance);
    EXPECT_EQ(s, ofx::stat_ok);
    return s == ofx::stat_ok ? std::move(instance) : nullptr;
}

velora_host::host_parameter_object& param(velora_host::host_effect& effect, const std::string& name)
{
    velora_host::host_parameter_object* p = effect.parameters.find(name);
    if (p == nullptr)
        throw std::runtime_error("no host parameter " + name);
    return *p;
}

ofx::rect_i window_of(const velora_host::frame& f) { return f.bounds; }

std::vector<std::string> logged_tokens(const stand_in::plugin_log_tap& log)
{
    std::vector<std::string> tokens;
    const std::string prefix = "New component token is ";
    for (const auto& line : log.lines())
        if (line.rfind(prefix, 0) == 0)
            tokens.push_back(line.substr(prefix.size()));
    return tokens;
}

std::string base64(const std::vector<std::uint8_t>& bytes)
{
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::vector<std::uint8_t> unbase64(const std::string& text)
{
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
    std::size_t n = 0;
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &n, nullptr,
                          sodium_base64_VARIANT_ORIGINAL)
        != 0)
        return {};
    bytes.resize(n);
    return bytes;
}

} // namespace velora_test
