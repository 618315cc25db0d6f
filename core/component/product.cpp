// The per-file constants and globals, and the exported component factory.
// Built once for each plug-in file with its own VELORA_PRODUCT_LINE and
// VELORA_IDENTIFIER_PART, so that every file exports its own factory.
#include "core/component/velora.h"
#include "core/framework/version.h"

#ifdef _WIN32
#include "core/framework/cutils_win32.h"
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

#ifdef _WIN32
#define VELORA_EXPORT __declspec(dllexport)
#else
#define VELORA_EXPORT
#endif

extern "C" VELORA_EXPORT kl1::icomponent_v1* create_ccomponent() { return new kl1::velora(); }
