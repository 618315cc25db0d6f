// The per-file constants and globals. Built once for each plug-in file with
// its own VELORA_PRODUCT_LINE and VELORA_IDENTIFIER_PART.
#include "core/version.h"

#ifdef _WIN32
#include "core/cutils_win32.h"
#endif

namespace kl1 {

const char* const product_line = VELORA_PRODUCT_LINE;
const char* const identifier_part = VELORA_IDENTIFIER_PART;

#ifdef _WIN32
namespace {
cutils_win32 utils_instance(maker_name, product_line);
}
iutils* get_utils() { return &utils_instance; }
#endif

} // namespace kl1
