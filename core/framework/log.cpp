#include "core/framework/log.h"

#include <atomic>

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdio>
#include <cstdlib>
#endif

namespace kl1 {

namespace {
std::atomic<log_observer> observer{nullptr};
}

void set_log_observer(log_observer o) { observer.store(o); }

void write_log_line(const std::string& line)
{
#ifdef _WIN32
    OutputDebugStringA(line.c_str());
#else
    if (std::getenv("VELORA_LOG_STDERR"))
        std::fputs(line.c_str(), stderr);
#endif
    if (auto o = observer.load())
        o(line);
}

} // namespace kl1
