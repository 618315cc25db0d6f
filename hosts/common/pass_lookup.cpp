#include "hosts/common/pass_lookup.h"

#include "core/lut/lut_data.h"

namespace kl1 {

std::optional<lut17> render_table_of(icomponent_v1& component)
{
    void* exporter = nullptr;
    if (!component.query_interface("lut_exporter", &exporter) || exporter == nullptr)
        return std::nullopt;
    lut_data table(lut17_edge);
    if (!static_cast<lut_exporter*>(exporter)->export_lut(&table) || table.edge_length != lut17_edge
        || table.points.size() != lut17_size)
        return std::nullopt;
    return lut17(table.points.begin(), table.points.end());
}

} // namespace kl1
