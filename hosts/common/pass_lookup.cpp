#include "hosts/common/pass_lookup.h"

#include "core/lut/render_table_source.h"

namespace kl1 {

pass_lookup::pass_lookup(icomponent_v1& component) : component_(component), table_(published_render_table(component))
{
    if (table_)
        pass_.emplace(*table_);
}

} // namespace kl1
