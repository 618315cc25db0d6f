// What the fuzz targets share: the one file of this process that holds the
// input at hand (the readers read files by path), and a check that stops
// the run when a rule is broken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace velora_fuzz {

// The folder of the input file: TMPDIR when set, else memory (/dev/shm)
// where the system has it. Rewriting a file on a disk's journal costs more
// than most runs of a reader.
inline std::string input_folder()
{
    const char* dir = std::getenv("TMPDIR");
    if (dir != nullptr && *dir != '\0')
        return dir;
    if (access("/dev/shm", W_OK) == 0)
        return "/dev/shm";
    return "/tmp";
}

// Writes the input into the process's input file and returns its path.
inline const std::string& write_input(const std::uint8_t* data, std::size_t size)
{
    // Never destroyed: the removal at exit still needs it.
    static const std::string& path = *new std::string([] {
        std::string pattern = input_folder() + "/velora_fuzz_XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd < 0)
            std::abort();
        close(fd);
        return pattern;
    }());
    static const int removal = std::atexit([] { std::remove(path.c_str()); });
    (void)removal;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        std::abort();
    if (size > 0)
        std::fwrite(data, 1, size, file);
    std::fclose(file);
    return path;
}

inline void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace velora_fuzz
