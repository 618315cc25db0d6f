// A colour table of any edge length, as the LUT files hold it, and the
// interface through which the component hands out its render table.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/framework/float4.h"
#include "core/framework/iobject.h"
#include "core/lut/lut17.h"

namespace kl1 {

class lut_data {
public:
    // The largest edge accepted. Real 3-D LUTs stay far below it (17, 33, 65,
    // rarely 129); a larger edge, usually a 1-D size read as a 3-D one, would
    // ask for gigabytes and is refused before anything is allocated.
    static constexpr std::size_t max_edge_length = 256;

    // Raises std::logic_error "Edge length must be at least 2" below 2 and
    // std::length_error above max_edge_length. Every point starts at zero.
    explicit lut_data(std::size_t edge);
    // A table of points already in their order; the edge's errors, and
    // std::length_error when there are not edge³ of them.
    lut_data(std::size_t edge, std::vector<float4> points);
    // edge³, or the constructor's error for that edge, without allocating.
    static std::size_t point_count(std::size_t edge);

    void set_identity();
    // The point (r, g, b) at (r * e + g) * e + b; std::out_of_range for a
    // coordinate outside the grid.
    float4 at(std::size_t r, std::size_t g, std::size_t b) const;
    // This table's value at the 17-point grid point (r, g, b), 0..16 each.
    float4 sample_grid17(std::size_t r, std::size_t g, std::size_t b) const;
    // The same on a grid of `grid` points per axis (the writers' 17 and 32).
    float4 sample_grid(std::size_t grid, std::size_t r, std::size_t g, std::size_t b) const;

    // CUBE file of edge 17 or 32 (std::logic_error otherwise); false when the
    // file cannot be opened. Paths are UTF-8.
    bool write_cube(const std::string& path, int edge, const std::string& generator,
                    const std::string& author) const;
    // 3DL file of 17 points with 10-bit values; false when it cannot be opened.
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

// The copy behind export_lut: false for a null out; otherwise *out becomes an
// edge-17 table holding `table` entry for entry. A table shorter than 4913
// entries raises std::out_of_range and leaves *out as it was.
bool export_lut17(const lut17& table, lut_data* out);

// The readers: UTF-8 paths. On success *ok (when given) becomes true. A file
// that cannot be opened gives the 17-point identity; the CUBE reader then
// leaves *ok alone, the 3DL reader sets it to false. A damaged file raises
// an exception with a fixed text and returns nothing.
lut_data read_cube_lut(const std::string& path, bool* ok);
lut_data read_3dl_lut(const std::string& path, bool* ok);

// The format the loader reads a file of this name as: its extension in
// lower case when that is "cube" or "3dl", else empty.
std::string lut_file_format(const std::string& path);

} // namespace kl1
