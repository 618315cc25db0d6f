// The LUT mixer's own operations, for code that holds the component only as
// icomponent_v1 (the editor, the stand-in hosts, the adapters): the slots
// that load_lut fills (the render table: published_render_table). For any
// other component each answers false or an empty name.
#pragma once

#include <cstddef>
#include <string>

#include "core/framework/icomponent.h"
#include "core/lut/render_table_source.h"

namespace kl1 {

bool is_lut_mixer(icomponent_v1& component);

// As velora::load_lut: false with nothing changed for a path that is not a
// CUBE or 3DL file, a slot outside 0..4 or a file that cannot be opened;
// the readers' exceptions for damaged files pass through.
bool load_lut(icomponent_v1& component, const std::string& path, std::size_t slot);
bool lut_slot_loaded(icomponent_v1& component, std::size_t slot);
std::string lut_file_name(icomponent_v1& component, std::size_t slot);

} // namespace kl1
