// The parameters an editor, a preset, undo or reset changed and the adapter
// has yet to write back to its host, by component index: ordered, each
// index once. Shared by the host objects of the OpenFX and After Effects
// files; guarded, since edits and write-backs come on different threads.
#pragma once

#include <cstdint>
#include <mutex>
#include <set>

#include "core/framework/icomponent.h"

namespace kl1 {

class changed_parameter_queue {
public:
    // Queues the first parameter, in index order, whose id is `id`; nothing
    // when no parameter has it. The search runs under the queue's lock.
    void note(icomponent_v1& component, std::uint32_t id);
    // The smallest queued index, removed; -1 when none is queued.
    std::int32_t pop();

private:
    std::mutex mutex_;
    std::set<std::int32_t> indices_;
};

} // namespace kl1
