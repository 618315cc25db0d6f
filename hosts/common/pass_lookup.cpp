#include "hosts/common/pass_lookup.h"

#include "core/render_table_source.h"

namespace kl1 {

std::shared_ptr<const lut17> render_table_of(icomponent_v1& component)
{
    if (const auto* mixer = dynamic_cast<const render_table_source*>(&component))
        return mixer->render_table();
    return nullptr;
}

pass_lookup::pass_lookup(icomponent_v1& component) : component_(component), table_(render_table_of(component))
{
    if (table_)
        pass_.emplace(*table_);
}

} // namespace kl1
