#include "support/program_run.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace velora_test {

std::wstring widen(const std::string& s)
{
    std::wstring w(s.size() + 1, L'\0');
    w.resize(static_cast<std::size_t>(
                 MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, w.data(), static_cast<int>(w.size())))
             - 1);
    return w;
}

run_result run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::function<void(DWORD)>& started)
{
    namespace fs = std::filesystem;
    static int runs = 0;
    const fs::path log = fs::temp_directory_path()
                       / ("program-run-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++runs) + ".txt");
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE out = CreateFileW(log.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, 0, nullptr);
    std::wstring line = L"\"" + widen(program) + L"\"";
    for (const auto& a : args)
        line += L" \"" + widen(a) + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = out;
    si.hStdError = out;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi{};
    run_result r;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        CloseHandle(out);
        r.exit_code = 0xFFFFFFFF;
        return r;
    }
    if (started)
        started(pi.dwProcessId);
    WaitForSingleObject(pi.hProcess, 120000);
    GetExitCodeProcess(pi.hProcess, &r.exit_code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    CloseHandle(out);
    {
        std::ifstream in(log, std::ios::binary);
        r.output.assign(std::istreambuf_iterator<char>(in), {});
    }
    // A process that the run started (Wine's desktop, for a window) may
    // still hold the file: it is left to the temporary folder then.
    std::error_code ignored;
    fs::remove(log, ignored);
    return r;
}

} // namespace velora_test
