#include "tools/host-common/plugin_log.h"

#include <windows.h>

#include <cstdio>
#include <mutex>

namespace stand_in {

namespace {

constexpr DWORD print_exception = 0x40010006;        // OutputDebugStringA
constexpr DWORD print_exception_wide = 0x4001000A;   // OutputDebugStringW

std::mutex mutex;
std::vector<std::string> collected;
int taps = 0;
bool echo = false;
void* handler = nullptr;

void keep(std::string line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    std::lock_guard<std::mutex> lock(mutex);
    if (echo)
        std::fprintf(stderr, "plug-in log: %s\n", line.c_str());
    collected.push_back(std::move(line));
}

LONG CALLBACK on_exception(EXCEPTION_POINTERS* info)
{
    const EXCEPTION_RECORD* r = info->ExceptionRecord;
    if (r->ExceptionCode == print_exception && r->NumberParameters >= 2) {
        const char* text = reinterpret_cast<const char*>(r->ExceptionInformation[1]);
        const auto length = static_cast<std::size_t>(r->ExceptionInformation[0]);
        if (text != nullptr && length > 0)
            keep(std::string(text, strnlen(text, length)));
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    if (r->ExceptionCode == print_exception_wide && r->NumberParameters >= 2) {
        const wchar_t* text = reinterpret_cast<const wchar_t*>(r->ExceptionInformation[1]);
        const auto length = static_cast<int>(r->ExceptionInformation[0]);
        if (text != nullptr && length > 0) {
            const int n = static_cast<int>(wcsnlen(text, static_cast<std::size_t>(length)));
            std::string line(static_cast<std::size_t>(n) * 3, '\0');
            line.resize(static_cast<std::size_t>(
                WideCharToMultiByte(CP_UTF8, 0, text, n, line.data(), static_cast<int>(line.size()), nullptr, nullptr)));
            keep(std::move(line));
        }
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

} // namespace

plugin_log_tap::plugin_log_tap(bool echo_to_stderr)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (taps++ == 0)
        handler = AddVectoredExceptionHandler(1, on_exception);
    echo = echo || echo_to_stderr;
}

plugin_log_tap::~plugin_log_tap()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (--taps == 0) {
        RemoveVectoredExceptionHandler(handler);
        handler = nullptr;
        collected.clear();
        echo = false;
    }
}

std::vector<std::string> plugin_log_tap::lines() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return collected;
}

bool plugin_log_tap::contains(const std::string& text) const
{
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto& l : collected)
        if (l.find(text) != std::string::npos)
            return true;
    return false;
}

void plugin_log_tap::clear()
{
    std::lock_guard<std::mutex> lock(mutex);
    collected.clear();
}

} // namespace stand_in
