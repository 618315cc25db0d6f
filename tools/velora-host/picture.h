// Pictures as the stand-in host reads and writes them: 16-bit RGBA, rows
// top down, from and to PNG files through WIC, and their conversion to and
// from the frames handed to the plug-in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/velora-host/host_objects.h"

namespace velora_host {

struct picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> rgba;   // 4 samples a pixel, rows top down

    std::uint16_t* at(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint16_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// Throws host_error(exit_bad_input) with the cause when the file cannot be
// read as an image.
picture read_png(const std::filesystem::path& path);
// bits 8 or 16. Throws host_error when the file cannot be written.
void write_png(const std::filesystem::path& path, const picture& image, int bits);

// The built-in test chart: hue sweeps, grey ramps and colour and skin patches.
picture make_test_chart(int width = 960, int height = 540);

// The picture as a frame of the given depth with bounds (0, 0, w, h); the
// picture's top row is the frame's highest row, as OpenFX rows run upward.
// padding and upside_down shape the frame's rows (see frame::make).
frame frame_from_picture(const picture& image, const std::string& depth, std::int64_t padding = 0,
                         bool upside_down = false);
picture picture_from_frame(frame& f);

// One sample of a frame as a float (8-bit /255, 16-bit /65535, float as is);
// channel 0 red .. 3 alpha.
float frame_sample(frame& f, std::int64_t x, std::int64_t y, int channel);

} // namespace velora_host
