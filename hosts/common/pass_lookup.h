// The lookups one pixel pass makes: through the render table the LUT mixer
// published when the pass began (taken once, never copied, its size checked
// once) by the fastest kernel of this processor; through process_pixel,
// pixel by pixel, for any other component.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/framework/float4.h"
#include "core/framework/icomponent.h"
#include "core/lut/lut17.h"
#include "core/lut/lut17_pass.h"

namespace kl1 {

class pass_lookup {
public:
    explicit pass_lookup(icomponent_v1& component);
    pass_lookup(const pass_lookup&) = delete;
    pass_lookup& operator=(const pass_lookup&) = delete;

    // One table for the whole pass: threads may share the lookup. Another
    // component's process_pixel promises no such thing.
    bool has_table() const { return table_ != nullptr; }

    // n pixels of row y from column x0 (the position process_pixel is
    // told); out is in itself or apart from it.
    void operator()(std::int64_t x0, std::int64_t y, const float4* in, float4* out, std::size_t n) const
    {
        if (pass_) {
            pass_->lookup(in, out, n);
            return;
        }
        for (std::size_t i = 0; i < n; ++i)
            component_.process_pixel(static_cast<int>(x0 + static_cast<std::int64_t>(i)), static_cast<int>(y), in + i,
                                     out + i);
    }

    void operator()(std::int64_t x, std::int64_t y, const float4& in, float4& out) const
    {
        if (pass_)
            out = pass_->lookup(in);
        else
            component_.process_pixel(static_cast<int>(x), static_cast<int>(y), &in, &out);
    }

private:
    icomponent_v1& component_;
    std::shared_ptr<const lut17> table_;
    std::optional<lut17_pass> pass_;
};

// Pixels a pass converts at a time: a few kilobytes, kept in the first
// level cache between the reading, the lookup and the writing.
inline constexpr std::size_t pass_chunk = 256;

} // namespace kl1
