// Pictures (tools/host-common) and their conversion to and from the frames
// handed to the OpenFX plug-in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/host-common/picture.h"
#include "tools/velora-host/host_objects.h"

namespace velora_host {

using stand_in::make_test_chart;
using stand_in::picture;
using stand_in::read_png;
using stand_in::write_png;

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
