#include "tools/ps-host/pictures.h"

#include <vector>

#include "tools/host-common/host_error.h"

namespace ps_host {

namespace {

std::uint16_t sample_for(std::uint16_t full, int depth)
{
    return depth == 16 ? to_photoshop_16(full) : static_cast<std::uint16_t>((full * 255u + 32767u) / 65535u);
}

} // namespace

document document_from_picture(const picture& p, int depth, int tile)
{
    document d = document::make(p.width, p.height, depth, tile, p.grey);
    std::vector<std::uint16_t> row(static_cast<std::size_t>(p.width));
    for (int c = 0; c < d.colour_planes(); ++c)
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x)
                row[static_cast<std::size_t>(x)] = sample_for(p.at(x, y)[c], depth);
            d.channels[c].write_row(0, y, p.width, row.data());
        }
    return d;
}

picture picture_from_document(const document& d)
{
    picture p;
    p.width = d.width;
    p.height = d.height;
    p.rgba.assign(static_cast<std::size_t>(d.width) * d.height * 4, 65535);
    std::vector<std::uint16_t> row(static_cast<std::size_t>(d.width));
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < d.height; ++y) {
            d.channels[d.grey ? 0 : c].read_row(0, y, d.width, row.data());
            for (int x = 0; x < d.width; ++x) {
                const std::uint16_t v = row[static_cast<std::size_t>(x)];
                p.at(x, y)[c] = d.depth == 16 ? from_photoshop_16(v) : static_cast<std::uint16_t>(v * 257u);
            }
        }
    return p;
}

void select_from_picture(document& d, const picture& mask)
{
    if (mask.width != d.width || mask.height != d.height)
        throw stand_in::host_error("the selection mask is " + std::to_string(mask.width) + " x "
                                       + std::to_string(mask.height) + " pixels, the image "
                                       + std::to_string(d.width) + " x " + std::to_string(d.height),
                                   stand_in::exit_bad_input);
    d.add_selection();
    std::vector<std::uint16_t> row(static_cast<std::size_t>(d.width));
    for (int y = 0; y < d.height; ++y) {
        for (int x = 0; x < d.width; ++x)
            row[static_cast<std::size_t>(x)] = sample_for(mask.at(x, y)[0], d.depth);
        d.selection->write_row(0, y, d.width, row.data());
    }
}

} // namespace ps_host
