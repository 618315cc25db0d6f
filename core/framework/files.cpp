#include "core/framework/files.h"

#include <cstring>

#include "core/framework/strings.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace kl1 {

namespace {

// The UTF-16 form of a path, or empty when it cannot name the file asked for.
std::wstring wide_path(const std::string& utf8_path)
{
    if (utf8_path.find('\0') != std::string::npos)
        return {};
    std::wstring wide = utf8_to_utf16(utf8_path);
    if (wide.find(L'\0') != std::wstring::npos)
        return {};
    return wide;
}

#ifndef _WIN32
// The native builds keep UTF-16 code units in the wide string; the file
// system wants UTF-8.
std::string native_path(const std::string& utf8_path)
{
    const std::wstring wide = wide_path(utf8_path);
    return wide.empty() ? std::string() : utf16_to_utf8(wide);
}
#endif

} // namespace

std::FILE* open_file(const std::string& utf8_path, const char* mode)
{
#ifdef _WIN32
    const std::wstring wide = wide_path(utf8_path);
    if (wide.empty())
        return nullptr;
    const std::wstring wide_mode(mode, mode + std::strlen(mode));
    return _wfopen(wide.c_str(), wide_mode.c_str());
#else
    const std::string name = native_path(utf8_path);
    if (name.empty())
        return nullptr;
    std::FILE* file = std::fopen(name.c_str(), mode);
    struct stat info {};
    if (file != nullptr && mode[0] == 'r' && (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode))) {
        std::fclose(file);
        return nullptr;
    }
    return file;
#endif
}

bool remove_file(const std::string& utf8_path)
{
#ifdef _WIN32
    const std::wstring wide = wide_path(utf8_path);
    return !wide.empty() && _wremove(wide.c_str()) == 0;
#else
    const std::string name = native_path(utf8_path);
    return !name.empty() && std::remove(name.c_str()) == 0;
#endif
}

bool replace_file(const std::string& from, const std::string& to)
{
#ifdef _WIN32
    const std::wstring a = wide_path(from), b = wide_path(to);
    return !a.empty() && !b.empty() && MoveFileExW(a.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    const std::string a = native_path(from), b = native_path(to);
    return !a.empty() && !b.empty() && std::rename(a.c_str(), b.c_str()) == 0;
#endif
}

} // namespace kl1
