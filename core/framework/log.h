// Log lines: formatted with {fmt}, written to the debugger output. There are
// no levels and no log file.
#pragma once

#include <string>

#ifndef FMT_HEADER_ONLY
#define FMT_HEADER_ONLY
#endif
#include <fmt/format.h>

namespace kl1 {

void write_log_line(const std::string& line);

template <typename... Args>
void log(fmt::format_string<Args...> format, Args&&... args)
{
    write_log_line(fmt::format(format, std::forward<Args>(args)...));
}

// Tests observe the log through this hook; null (the default) means only the
// debugger output sees the lines.
using log_observer = void (*)(const std::string& line);
void set_log_observer(log_observer observer);

} // namespace kl1
