// The LUT mixer's own operations, for code that holds the component only as
// icomponent_v1 (the editor, the stand-in hosts, the adapters): the slots
// that load_lut fills and the render table. For any other component each
// answers false, an empty name or no table.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "core/framework/icomponent.h"
#include "core/lut/lut17.h"

namespace kl1 {

bool is_lut_mixer(icomponent_v1& component);

// As velora::load_lut: false with nothing changed for a path that is not a
// CUBE or 3DL file, a slot outside 0..4 or a file that cannot be opened;
// the readers' exceptions for damaged files pass through.
bool load_lut(icomponent_v1& component, const std::string& path, std::size_t slot);
bool lut_slot_loaded(icomponent_v1& component, std::size_t slot);
std::string lut_file_name(icomponent_v1& component, std::size_t slot);

// The table published now: one table for a whole pixel pass.
std::shared_ptr<const lut17> published_render_table(icomponent_v1& component);

} // namespace kl1
