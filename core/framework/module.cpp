#include "core/framework/module.h"

#include <atomic>

namespace kl1 {

namespace {
std::atomic<void*> module{nullptr};
}

void set_module_handle(void* m) { module.store(m); }
void* get_module_handle() { return module.load(); }

} // namespace kl1
