// The probe file's own per-file constants and utilities object: it makes
// its own components, so it links no product library (each of those
// exports the LUT mixer's factory).
#include "core/framework/cutils_win32.h"
#include "core/framework/version.h"

namespace kl1 {

const char* const product_line = "Velora Plugin - Probe";
const char* const identifier_part = "veloraprobe";

namespace {
cutils_win32 utils_instance(maker_name, product_line);
}
iutils* get_utils() { return &utils_instance; }

} // namespace kl1
