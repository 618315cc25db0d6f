// Constants shared by every plug-in file.
#pragma once

#include "core/framework/ihost.h"

namespace kl1 {

inline constexpr const char* maker_name = "Korvane Labs";
inline constexpr const char* product_name = "Velora";
inline constexpr version_info product_version{3, 2, 0, 0};

// The two values that differ between the plug-in files; each file links the
// definition of its own (product.cpp, built once per file).
extern const char* const product_line;      // e.g. "Velora Plugin - OFX"
extern const char* const identifier_part;   // e.g. "veloraofx"

} // namespace kl1

namespace kl1 {
// The maker's folder under the application-data folder, whatever the
// utilities object was built with.
inline constexpr const char* maker_folder = "Korvane Labs";
} // namespace kl1
