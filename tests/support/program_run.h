// Runs a stand-in host program the way its users do and collects what it
// printed, for the tests of the programs' command lines.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace velora_test {

struct run_result {
    DWORD exit_code = 0;
    std::string output;      // both streams, as printed
};

std::wstring widen(const std::string& utf8);

// Runs `program` with the arguments (each quoted) and waits up to two
// minutes; `started` hears the process id once it runs. exit_code is
// 0xFFFFFFFF when the program could not be started.
run_result run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::function<void(DWORD)>& started = {});

} // namespace velora_test
