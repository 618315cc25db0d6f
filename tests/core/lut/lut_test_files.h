// Files for the LUT tests: a private temporary folder per test, and the
// bytes of files written and read in binary.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/lut/lut_data.h"

namespace velora_test {

// A new empty folder, removed with everything in it when the test ends.
class temp_folder {
public:
    temp_folder();
    ~temp_folder();
    temp_folder(const temp_folder&) = delete;
    temp_folder& operator=(const temp_folder&) = delete;

    // The UTF-8 path of a file in the folder, with the system's separator.
    std::string file(const std::string& utf8_name) const;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::filesystem::path path_from_utf8(const std::string& utf8);
std::string utf8_from_path(const std::filesystem::path& path);

void write_bytes(const std::string& utf8_path, const std::string& bytes);
std::string read_bytes(const std::string& utf8_path);

// The lines of a written file, split at CR LF; a last line without one is
// marked "<no line end>".
std::vector<std::string> lines_of(const std::string& bytes);
std::string repeat(const std::string& line, std::size_t times);

// Writes the text to a new file and reads it with the reader.
kl1::lut_data read_text_with(kl1::lut_data (*reader)(const std::string&, bool*), const std::string& text, bool* ok);

// The UTF-8 path of a fixture under tests/core/lut/fixtures.
std::string lut_fixture(const std::string& name);

// The exact exception a damaged file must raise.
enum class failure { none, logic_error, invalid_argument, out_of_range, length_error };

// Runs f and checks that it throws exactly `kind` (not a class derived from
// it) with `message`, unless message is null (a library's own text).
template <typename F>
void expect_failure(F&& f, failure kind, const char* message)
{
    try {
        f();
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
        const std::type_info& want = kind == failure::logic_error        ? typeid(std::logic_error)
                                     : kind == failure::invalid_argument ? typeid(std::invalid_argument)
                                     : kind == failure::out_of_range     ? typeid(std::out_of_range)
                                                                         : typeid(std::length_error);
        EXPECT_TRUE(typeid(e) == want) << "raised " << typeid(e).name() << ": " << e.what();
        if (message != nullptr) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

} // namespace velora_test
