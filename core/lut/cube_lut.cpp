// CUBE files: the reader for any edge length, the writer for edges 17 and 32.
#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/lut/lut_data.h"
#include "core/lut/lut_text.h"
#include "core/framework/version.h"

namespace kl1 {

lut_data read_cube_lut(const std::string& path, bool* ok)
{
    lut_text::line_reader in(path);
    if (!in.is_open()) {
        lut_data identity(lut17_edge);
        identity.set_identity();
        return identity;
    }

    std::size_t edge = lut17_edge;
    float low[3] = {0.0f, 0.0f, 0.0f};
    float high[3] = {1.0f, 1.0f, 1.0f};
    std::string line;
    bool in_data = false;
    while (in.next(line)) {
        const std::string_view text = lut_text::trimmed(line);
        if (text.empty() || text[0] == '#')
            continue;
        if (lut_text::starts_number(text)) {
            in_data = true;
            break;
        }
        lut_text::on_line(in.line_number(), [&] {
            const lut_text::fields f(text);
            const std::string_view key = f.at(0);
            if (lut_text::is_keyword(key, "lut_1d_size") || lut_text::is_keyword(key, "lut_3d_size")) {
                edge = lut_text::to_ulong(f.at(1));
            } else if (lut_text::is_keyword(key, "domain_min")) {
                for (int c = 0; c < 3; ++c)
                    low[c] = lut_text::to_float(f.at(1 + c));
            } else if (lut_text::is_keyword(key, "domain_max")) {
                for (int c = 0; c < 3; ++c)
                    high[c] = lut_text::to_float(f.at(1 + c));
            }
        });
    }

    // A domain wider than one step is counted in steps: 0..1023 divides by 1024.
    float divisor[3];
    for (int c = 0; c < 3; ++c) {
        const float span = high[c] - low[c];
        divisor[c] = span > 1.0f ? span + 1.0f : span;
    }

    // The points are kept in the file's order as they come: a short file
    // with a large size line costs its own size, not the edge's cube.
    const std::size_t e = edge;
    const std::size_t total = lut_data::point_count(edge);
    std::vector<float4> read;
    read.reserve(std::min<std::size_t>(total, lut17_size));
    if (in_data) {
        do {
            const lut_text::fields f(lut_text::trimmed(line));
            if (f.count() < 3)
                continue;
            float v[3];
            lut_text::on_line(in.line_number(), [&] {
                for (int c = 0; c < 3; ++c)
                    v[c] = lut_text::limited((lut_text::to_float(f.at(c)) - low[c]) / divisor[c], low[c], high[c]);
            });
            read.push_back({1.0f, v[0], v[1], v[2]});
        } while (read.size() < total && in.next(line));
    }
    // "Less values" is the message users and their scripts know; kept on purpose.
    if (read.size() < total)
        throw std::logic_error("ERROR while loading CUBE LUT: Less values than dimension^3 are not supported.");
    // Red changes fastest in the file, blue fastest in the table.
    std::vector<float4> points(total);
    for (std::size_t k = 0; k < total; ++k) {
        const std::size_t r = k % e, g = (k / e) % e, b = k / (e * e);
        points[(r * e + g) * e + b] = read[k];
    }
    if (ok != nullptr)
        *ok = true;
    return lut_data(edge, std::move(points));
}

bool lut_data::write_cube(const std::string& path, int edge, const std::string& generator,
                          const std::string& author) const
{
    if (edge != 17 && edge != 32)
        throw std::logic_error("ERROR while saving CUBE LUT: Edge length must be 17 or 32");
    lut_text::line_writer out(path);
    if (!out.is_open())
        return false;
    out.line(lut_text::generated_by_line(generator, author));
    out.line("TITLE \"" + lut_text::title_from_path(path) + "\"");
    out.line("LUT_3D_SIZE " + std::to_string(edge));
    const auto n = static_cast<std::size_t>(edge);
    for (std::size_t b = 0; b < n; ++b)
        for (std::size_t g = 0; g < n; ++g)
            for (std::size_t r = 0; r < n; ++r) {
                const float4 p = sample_grid(n, r, g, b);
                fmt::format_to(std::back_inserter(out.append()), "{:.4f} {:.4f} {:.4f}", p.r, p.g, p.b);
                out.end_line();
            }
    return true;
}

} // namespace kl1
