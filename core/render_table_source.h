// What a pixel pass needs of a LUT mixer: the render table it has
// published, shared for the length of the pass. A rebuild publishes a new
// table and never changes one that was handed out.
#pragma once

#include <memory>

#include "core/lut17.h"

namespace kl1 {

class render_table_source {
public:
    virtual ~render_table_source() = default;
    virtual std::shared_ptr<const lut17> render_table() const = 0;
};

} // namespace kl1
