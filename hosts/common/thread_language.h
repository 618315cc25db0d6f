// The language a host object reports for the calling thread's locale:
// German 1, English 0, any other the fallback (Windows only).
#pragma once

#include <cstdint>

namespace kl1 {

std::int32_t thread_language(std::int32_t fallback);

} // namespace kl1
