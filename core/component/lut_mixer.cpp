#include "core/component/lut_mixer.h"

#include "core/component/velora.h"

namespace kl1 {

namespace {

velora* mixer(icomponent_v1& component) { return dynamic_cast<velora*>(&component); }

} // namespace

bool is_lut_mixer(icomponent_v1& component) { return mixer(component) != nullptr; }

bool load_lut(icomponent_v1& component, const std::string& path, std::size_t slot)
{
    velora* m = mixer(component);
    return m != nullptr && m->load_lut(path, slot);
}

bool lut_slot_loaded(icomponent_v1& component, std::size_t slot)
{
    const velora* m = mixer(component);
    return m != nullptr && m->is_loaded(slot);
}

std::string lut_file_name(icomponent_v1& component, std::size_t slot)
{
    const velora* m = mixer(component);
    return m != nullptr ? m->get_file_name(slot) : std::string();
}

} // namespace kl1
