#include "core/component/velora_parameters.h"

namespace kl1::velora_parameters {

std::string slot_label(std::size_t slot) { return "LUT " + std::to_string(slot + 1); }

std::string slot_parameter(std::size_t slot, const char* what) { return slot_label(slot) + " " + what; }

} // namespace kl1::velora_parameters
