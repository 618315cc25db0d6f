#include "support/log_capture.h"

#include <mutex>

#include "core/framework/log.h"

namespace velora_test {

namespace {
std::mutex lock;
std::vector<std::string> captured;
void observe(const std::string& line)
{
    std::lock_guard<std::mutex> guard(lock);
    captured.push_back(line);
}
} // namespace

log_capture::log_capture()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        captured.clear();
    }
    kl1::set_log_observer(&observe);
}

log_capture::~log_capture() { kl1::set_log_observer(nullptr); }

std::vector<std::string> log_capture::lines() const
{
    std::lock_guard<std::mutex> guard(lock);
    return captured;
}

bool log_capture::contains(const std::string& text) const
{
    for (const auto& l : lines())
        if (l.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace velora_test
