// What a pixel pass needs of a LUT mixer: the render table it has
// published, shared for the length of the pass. A rebuild publishes a new
// table and never changes one that was handed out.
#pragma once

#include <memory>

#include "core/framework/icomponent.h"
#include "core/lut/lut17.h"

namespace kl1 {

class render_table_source {
public:
    virtual ~render_table_source() = default;
    virtual std::shared_ptr<const lut17> render_table() const = 0;
};

// The table a component that is a render table source published now, shared,
// not copied: one table for a whole pixel pass. Null for any other component.
inline std::shared_ptr<const lut17> published_render_table(icomponent_v1& component)
{
    const auto* source = dynamic_cast<const render_table_source*>(&component);
    return source != nullptr ? source->render_table() : nullptr;
}

} // namespace kl1
