// The command line as both stand-in host programs read it: the arguments as
// UTF-8, NAME=VALUE pairs, LUT choices and files found beside the program.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace stand_in {

struct lut_choice {
    int slot;                 // 1 to 5
    std::string path;
};

// The program's arguments (without its own name) as UTF-8, from the system's
// UTF-16 command line, so that any file name works.
std::vector<std::string> utf8_arguments();

// The file `name` in the folder of the running program.
std::filesystem::path beside_program(const wchar_t* name);

// A usage failure: host_error(exit_usage) with the message and the usage text.
[[noreturn]] void usage_failure(const std::string& message, const std::string& usage);

// Options one after the other: while (r.next()) { if (r.is("--x")) ... }.
// --help and -h print the usage text and end the program.
class option_reader {
public:
    option_reader(const std::vector<std::string>& args, std::string usage) : args_(args), usage_(std::move(usage)) {}
    bool next();
    bool is(const char* option) const { return args_[at_] == option; }
    // The option's value, the next argument; a usage failure when none.
    const std::string& value();
    [[noreturn]] void unknown() const { usage_failure("unknown option " + args_[at_], usage_); }

private:
    const std::vector<std::string>& args_;
    std::string usage_;
    std::size_t at_ = 0;
    bool started_ = false;
};

// "NAME=VALUE" split at its first '='. Throws host_error(exit_usage) naming
// the option, followed by `usage`, when there is no '=' or no name.
std::pair<std::string, std::string> split_assignment(const std::string& text, const std::string& option,
                                                     const std::string& usage);

// "N=FILE" with N from 1 to 5, for --lut; host_error(exit_usage) otherwise.
lut_choice parse_lut_choice(const std::string& text, const std::string& usage);

// main() of a stand-in host program: runs `run` on the arguments and turns
// a failure into "<program>: <message>" on stderr and its exit code.
int run_program(const char* program, const std::function<int(const std::vector<std::string>&)>& run);

} // namespace stand_in
