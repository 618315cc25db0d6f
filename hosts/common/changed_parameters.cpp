#include "hosts/common/changed_parameters.h"

namespace kl1 {

void changed_parameter_queue::note(icomponent_v1& component, std::uint32_t id)
{
    std::lock_guard lock(mutex_);
    const std::int32_t count = component.get_parameter_count();
    for (std::int32_t i = 0; i < count; ++i) {
        auto p = component.get_parameter(i);
        if (p && p->get_id() == id) {
            indices_.insert(i);
            return;
        }
    }
}

std::int32_t changed_parameter_queue::pop()
{
    std::lock_guard lock(mutex_);
    if (indices_.empty())
        return -1;
    const std::int32_t index = *indices_.begin();
    indices_.erase(indices_.begin());
    return index;
}

} // namespace kl1
