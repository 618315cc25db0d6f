// A colour table of any edge length, as the LUT files hold it, and the
// interface through which the component hands out its render table.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/float4.h"
#include "core/iobject.h"

namespace kl1 {

class lut_data {
public:
    // Raises std::logic_error "Edge length must be at least 2" below 2.
    explicit lut_data(std::size_t edge);

    void set_identity();
    // The point (r, g, b) at (r * e + g) * e + b; coordinates below e.
    float4 at(std::size_t r, std::size_t g, std::size_t b) const;
    // This table's value at the 17-point grid point (r, g, b), 0..16 each.
    float4 sample_grid17(std::size_t r, std::size_t g, std::size_t b) const;

    bool write_cube(const std::string& path, int edge, const std::string& generator,
                    const std::string& author) const;
    bool write_3dl(const std::string& path, const std::string& generator, const std::string& author) const;

    std::size_t edge_length;
    std::vector<float4> points;
    std::string name;
};

class lut_exporter : public iobject {
public:
    // Copies the render table into *out (edge 17); false for a null out.
    virtual bool export_lut(lut_data* out) = 0;
};

// The readers: UTF-8 paths; *ok becomes true when a table was read.
lut_data read_cube_lut(const std::string& path, bool* ok);
lut_data read_3dl_lut(const std::string& path, bool* ok);

} // namespace kl1
