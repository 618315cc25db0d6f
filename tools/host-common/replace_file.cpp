#include "tools/host-common/replace_file.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

#include <atomic>
#include <exception>
#include <string>

#include "core/framework/files.h"
#include "tools/host-common/host_error.h"

namespace stand_in {

namespace {

// A name beside the target that no other writer of this or another run
// picks: the process id and a count.
std::filesystem::path fresh_name(const std::filesystem::path& target)
{
    static std::atomic<unsigned> count{0};
    std::filesystem::path name = target;
#ifdef _WIN32
    const auto process = static_cast<unsigned long>(GetCurrentProcessId());
#else
    const auto process = static_cast<unsigned long>(getpid());
#endif
    name += "." + std::to_string(process) + "-" + std::to_string(++count) + ".part";
    return name;
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return text;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

#ifdef _WIN32
std::string last_error()
{
    const DWORD error = GetLastError();
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                       | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message(text != nullptr ? text : L"", n);
    LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    std::string out = "error " + std::to_string(error);
    if (!message.empty())
        out += ": " + utf8_of(std::filesystem::path(message));
    return out;
}
#else
// The portable trees (the fuzzers) build this too.
std::string last_error()
{
    const int error = errno;
    return "error " + std::to_string(error) + ": " + std::strerror(error);
}
#endif

} // namespace

void replace_file(const std::filesystem::path& target,
                  const std::function<void(const std::filesystem::path& fresh)>& write)
{
    const std::filesystem::path fresh = fresh_name(target);
    try {
        write(fresh);
    } catch (const std::exception& e) {
        kl1::remove_file(utf8_of(fresh));
        const auto* known = dynamic_cast<const host_error*>(&e);
        throw host_error(replaced(e.what(), utf8_of(fresh), utf8_of(target)),
                         known != nullptr ? known->exit_code : exit_bad_input);
    }
    if (!kl1::replace_file(utf8_of(fresh), utf8_of(target))) {
        const std::string error = last_error();
        kl1::remove_file(utf8_of(fresh));
        throw host_error("cannot write " + utf8_of(target) + " (" + error
                             + "); the file there is as it was",
                         exit_bad_input);
    }
}

} // namespace stand_in
