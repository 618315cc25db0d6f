// Compiled without floating-point contraction (see core/CMakeLists.txt):
// the resampling's steps must give the same bits on every build.
#include "core/lut/lut_data.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "core/framework/strings.h"
#include "core/lut/trilinear.h"

namespace kl1 {

// length_error is what the vector itself would raise for a count beyond its
// reach.
std::size_t lut_data::point_count(std::size_t edge)
{
    if (edge < 2)
        throw std::logic_error("Edge length must be at least 2");
    if (edge > lut_data::max_edge_length)
        throw std::length_error("Edge length must be at most " + std::to_string(lut_data::max_edge_length));
    return edge * edge * edge;
}

lut_data::lut_data(std::size_t edge) : edge_length(edge), points(point_count(edge)) {}

lut_data::lut_data(std::size_t edge, std::vector<float4> table) : edge_length(edge), points(std::move(table))
{
    if (points.size() != point_count(edge))
        throw std::length_error("A table of edge " + std::to_string(edge) + " needs edge^3 points");
}

void lut_data::set_identity()
{
    const std::size_t e = edge_length;
    const float d = static_cast<float>(e - 1);
    auto c = [d](std::size_t k) { return std::min(static_cast<float>(k) / d, 1.0f); };
    for (std::size_t r = 0; r < e; ++r)
        for (std::size_t g = 0; g < e; ++g)
            for (std::size_t b = 0; b < e; ++b)
                points.at((r * e + g) * e + b) = {1.0f, c(r), c(g), c(b)};
}

float4 lut_data::at(std::size_t r, std::size_t g, std::size_t b) const
{
    const std::size_t e = edge_length;
    if (r >= e || g >= e || b >= e)
        throw std::out_of_range("lut_data::at: coordinate outside the grid");
    return points.at((r * e + g) * e + b);
}

float4 lut_data::sample_grid17(std::size_t r, std::size_t g, std::size_t b) const
{
    return sample_grid(lut17_edge, r, g, b);
}

float4 lut_data::sample_grid(std::size_t grid, std::size_t r, std::size_t g, std::size_t b) const
{
    if (grid < 2 || r >= grid || g >= grid || b >= grid)
        throw std::out_of_range("lut_data::sample_grid: coordinate outside the grid");
    const std::size_t e = edge_length;
    if (e == grid)
        return at(r, g, b);

    // The position of grid point k is k * step; the weight is computed from
    // the reciprocal step instead (the same value up to rounding, and the
    // rounding is part of the result). For a 17-point grid, step is exactly
    // (e - 1) * 0.0625.
    const float span = static_cast<float>(e - 1);
    const float step = span / static_cast<float>(grid - 1);
    const float reciprocal = static_cast<float>(grid - 1) / span;
    auto lower = [&](std::size_t k) {
        const auto p = static_cast<std::uint64_t>(static_cast<float>(k) * step);
        return std::min<std::uint64_t>(p, e - 2);
    };
    auto weight = [&](std::size_t k, std::uint64_t low) {
        return static_cast<float>(k) / reciprocal - static_cast<float>(low);
    };
    const std::uint64_t lr = lower(r), lg = lower(g), lb = lower(b);
    auto corner = [&](int i, int j, int k) { return at(lr + i, lg + j, lb + k); };
    return trilinear(corner, weight(r, lr), weight(g, lg), weight(b, lb));
}

bool export_lut17(const lut17& table, lut_data* out)
{
    if (out == nullptr)
        return false;
    lut_data copy(lut17_edge);
    for (std::size_t i = 0; i < copy.points.size(); ++i)
        copy.points[i] = table.at(i);
    *out = std::move(copy);
    return true;
}

std::string lut_file_format(const std::string& path)
{
    const auto dot = path.rfind('.');
    const std::string extension = to_lower(dot == std::string::npos ? path : path.substr(dot + 1));
    return extension == "cube" || extension == "3dl" ? extension : std::string();
}

} // namespace kl1
