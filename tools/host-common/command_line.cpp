#include "tools/host-common/command_line.h"

#include <windows.h>
#include <shellapi.h>

#include "tools/host-common/host_error.h"

namespace stand_in {

std::vector<std::string> utf8_arguments()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const int n = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string a(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
        WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, a.data(), n, nullptr, nullptr);
        args.push_back(a);
    }
    LocalFree(argv);
    return args;
}

std::filesystem::path beside_program(const wchar_t* name)
{
    wchar_t self[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameW(nullptr, self, static_cast<DWORD>(std::size(self)));
    return std::filesystem::path(std::wstring(self, n)).parent_path() / name;
}

std::pair<std::string, std::string> split_assignment(const std::string& text, const std::string& option,
                                                     const std::string& usage)
{
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        throw host_error(option + " needs NAME=VALUE, got \"" + text + "\"\n" + usage, exit_usage);
    return {text.substr(0, eq), text.substr(eq + 1)};
}

lut_choice parse_lut_choice(const std::string& text, const std::string& usage)
{
    const auto [slot, file] = split_assignment(text, "--lut", usage);
    if (slot.size() != 1 || slot[0] < '1' || slot[0] > '5' || file.empty())
        throw host_error("--lut needs N=FILE with N from 1 to 5\n" + usage, exit_usage);
    return {slot[0] - '0', file};
}

} // namespace stand_in
