#include "core/lut/lut_test_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <fstream>
#include <iterator>
#include <sstream>

namespace velora_test {

std::filesystem::path path_from_utf8(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8_from_path(const std::filesystem::path& path)
{
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

temp_folder::temp_folder()
{
    // ctest runs every test case as a process of its own, many at once.
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::ostringstream name;
    name << "velora_lut_" << (info != nullptr ? info->name() : "test") << '_' << std::random_device()() << '_'
         << counter++;
    path_ = std::filesystem::temp_directory_path() / name.str();
    std::filesystem::create_directories(path_);
}

temp_folder::~temp_folder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string temp_folder::file(const std::string& utf8_name) const
{
    return utf8_from_path(path_ / path_from_utf8(utf8_name));
}

void write_bytes(const std::string& utf8_path, const std::string& bytes)
{
    std::ofstream out(path_from_utf8(utf8_path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_bytes(const std::string& utf8_path)
{
    std::ifstream in(path_from_utf8(utf8_path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> lines_of(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start) + "<no line end>");
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string repeat(const std::string& line, std::size_t times)
{
    std::string s;
    for (std::size_t i = 0; i < times; ++i)
        s += line;
    return s;
}

kl1::lut_data read_text_with(kl1::lut_data (*reader)(const std::string&, bool*), const std::string& text, bool* ok)
{
    temp_folder folder;
    const std::string path = folder.file("t.lut");
    write_bytes(path, text);
    return reader(path, ok);
}

std::string lut_fixture(const std::string& name) { return std::string(VELORA_LUT_FIXTURES) + "/" + name; }

} // namespace velora_test
