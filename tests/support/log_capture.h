// Collects the log lines written while it lives.
#pragma once

#include <string>
#include <vector>

namespace velora_test {

class log_capture {
public:
    log_capture();
    ~log_capture();
    std::vector<std::string> lines() const;
    bool contains(const std::string& text) const;
};

} // namespace velora_test
