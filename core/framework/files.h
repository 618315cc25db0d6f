// Files named by UTF-8 paths. On Windows the wide calls are used, so that a
// path with any characters (a user folder like C:\Users\Jürgen) works.
#pragma once

#include <cstdio>
#include <string>

namespace kl1 {

// std::fopen with a UTF-8 path; null for a path that holds a NUL (it would
// name another file) and, natively, for anything but a regular file when
// reading.
std::FILE* open_file(const std::string& utf8_path, const char* mode);
bool remove_file(const std::string& utf8_path);
// Moves from over to, replacing what is there in one step where the system can.
bool replace_file(const std::string& from, const std::string& to);

} // namespace kl1
