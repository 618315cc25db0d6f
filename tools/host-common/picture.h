// Pictures as the stand-in hosts read and write them: 16-bit RGBA, rows top
// down, from and to PNG files through libpng.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace stand_in {

struct picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> rgba;   // 4 samples a pixel, rows top down
    // read_png: the file holds grey samples (red, green and blue are equal).
    bool grey = false;

    std::uint16_t* at(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint16_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

class file_writer;

// Throws host_error(exit_bad_input) with the cause when the file cannot be
// read as an image, before taking memory for pixels its data cannot hold.
picture read_png(const std::filesystem::path& path);
// bits 8 or 16. The PNG into a new file (output_files.h); host_error with
// the cause when it cannot be written.
void write_png(file_writer& out, const picture& image, int bits);
// The same replacing the file at `path` (replace_file).
void write_png(const std::filesystem::path& path, const picture& image, int bits);

// The built-in test chart: hue sweeps, grey ramps and colour and skin patches.
picture make_test_chart(int width = 960, int height = 540);

} // namespace stand_in
