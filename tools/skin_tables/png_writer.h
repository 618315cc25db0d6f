// Writes 8-bit RGB pictures as PNG files (zlib-compressed, no filtering
// beyond the per-row "sub" filter that suits smooth colour ramps).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velora_tools {

// rgb holds width x height pixels, three bytes each, top row first.
// Returns false when the file cannot be written.
bool write_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);

} // namespace velora_tools
