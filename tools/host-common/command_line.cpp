#include "tools/host-common/command_line.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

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

void usage_failure(const std::string& message, const std::string& usage)
{
    throw host_error(message + "\n" + usage, exit_usage);
}

bool option_reader::next()
{
    at_ = started_ ? at_ + 1 : 0;
    started_ = true;
    if (at_ >= args_.size())
        return false;
    if (args_[at_] == "--help" || args_[at_] == "-h") {
        std::fputs(usage_.c_str(), stdout);
        std::exit(0);
    }
    return true;
}

const std::string& option_reader::value()
{
    if (at_ + 1 >= args_.size())
        usage_failure(args_[at_] + " needs a value", usage_);
    return args_[++at_];
}

std::pair<std::string, std::string> split_assignment(const std::string& text, const std::string& option,
                                                     const std::string& usage)
{
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        usage_failure(option + " needs NAME=VALUE, got \"" + text + "\"", usage);
    return {text.substr(0, eq), text.substr(eq + 1)};
}

lut_choice parse_lut_choice(const std::string& text, const std::string& usage)
{
    const auto [slot, file] = split_assignment(text, "--lut", usage);
    if (slot.size() != 1 || slot[0] < '1' || slot[0] > '5' || file.empty())
        usage_failure("--lut needs N=FILE with N from 1 to 5", usage);
    return {slot[0] - '0', file};
}

int run_program(const char* program, const std::function<int(const std::vector<std::string>&)>& run)
{
    try {
        return run(utf8_arguments());
    } catch (const host_error& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        return e.exit_code;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        return exit_plugin_failed;
    }
}

} // namespace stand_in
