// The lookup one pixel pass makes: through the render table the component
// hands out for the pass (one table for the whole pass), else through its
// process_pixel.
#pragma once

#include <cstdint>
#include <optional>

#include "core/framework/float4.h"
#include "core/framework/icomponent.h"
#include "core/lut/lut17.h"

namespace kl1 {

// Each pixel through the component's own operation.
struct component_lookup {
    icomponent_v1& component;
    void operator()(std::int64_t x, std::int64_t y, const float4& in, float4& out) const
    {
        component.process_pixel(static_cast<int>(x), static_cast<int>(y), &in, &out);
    }
};

// Each pixel through the render table the component handed out for this
// pass: the lookup its process_pixel makes, without a virtual call and a
// table fetch per pixel.
struct table_lookup {
    const lut17& table;
    void operator()(std::int64_t, std::int64_t, const float4& in, float4& out) const { out = lut17_lookup(table, in); }
};

// The LUT mixer hands out its render table: one copy per pass, looked up
// inline. Empty for a component that does not.
std::optional<lut17> render_table_of(icomponent_v1& component);

// Runs pass(lookup) with the lookup one pixel pass of the component makes:
// through its render table when it hands one out, else process_pixel.
template <typename Pass>
void with_pass_lookup(icomponent_v1& component, Pass&& pass)
{
    if (const auto table = render_table_of(component))
        pass(table_lookup{*table});
    else
        pass(component_lookup{component});
}

} // namespace kl1
