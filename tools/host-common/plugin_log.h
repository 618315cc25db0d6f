// The plug-in writes its log to the debugger output. A stand-in host can
// listen in on it in its own process: every line written while a tap
// exists is collected (and printed when asked for).
#pragma once

#include <string>
#include <vector>

namespace stand_in {

class plugin_log_tap {
public:
    explicit plugin_log_tap(bool echo_to_stderr = false);
    ~plugin_log_tap();
    plugin_log_tap(const plugin_log_tap&) = delete;
    plugin_log_tap& operator=(const plugin_log_tap&) = delete;

    std::vector<std::string> lines() const;
    bool contains(const std::string& text) const;
    void clear();
};

} // namespace stand_in
