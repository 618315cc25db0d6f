// Fuzz target for the preset reader: any bytes, checked and loaded into a
// small component (whose state block fits in a fuzzed file) and into the
// velora component, must end in a loaded preset or a refusal, never in a
// crash, a read out of bounds or a parameter outside its own limits.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/framework/chost.h"
#include "core/component/velora.h"
#include "editor/preset_manager.h"
#include "fuzz_input.h"

namespace {

// A parameter of each kind on the base's state block.
class small_component : public kl1::ccomponent_v1 {
public:
    void create_parameters() override
    {
        const std::weak_ptr<kl1::icomponent_v1> self = shared_from_this();
        const float tint[4] = {1.0f, 0.5f, 0.25f, 0.0f};
        parameters.push_back(std::make_shared<kl1::cparameter_continuous_v1>(self, "Gain", -50.0f, 150.0f, 100.0f));
        parameters.push_back(std::make_shared<kl1::cparameter_integral_v1>(self, "Steps", -2, 8, 1));
        parameters.push_back(std::make_shared<kl1::cparameter_boolean_v1>(self, "Enabled", true));
        parameters.push_back(std::make_shared<kl1::cparameter_color_v1>(self, "Tint", tint));
        parameters.push_back(std::make_shared<kl1::velora_bypass_parameter>(self, "Bypass", false));
    }
};

template <typename C>
struct attached {
    std::shared_ptr<C> component = std::make_shared<C>();
    std::shared_ptr<kl1::chost_v1> host = std::make_shared<kl1::chost_v1>(component);
    attached() { component->set_host(host); }
};

using velora_fuzz::check;

// Every value inside the limits its parameter keeps.
void check_values(kl1::icomponent_v1& c)
{
    for (std::int32_t i = 0; i < c.get_parameter_count(); ++i) {
        const kl1::parameter_value v = c.get_parameter(i)->get_value();
        check(v.type == c.get_parameter(i)->get_type());
        switch (v.type) {
        case kl1::parameter_continuous: check(v.value.f >= v.min_value.f && v.value.f <= v.max_value.f); break;
        case kl1::parameter_integral: check(v.value.i >= v.min_value.i && v.value.i <= v.max_value.i); break;
        case kl1::parameter_boolean: break;
        case kl1::parameter_color:
            for (const float lane : v.value.color)
                check(lane >= 0.0f && lane <= 1.0f);
            break;
        default: check(false);
        }
    }
}

// The velora component's block is 395,500 bytes: its size is told by the
// parameter count, not by writing the block twice a run.
template <typename C>
void exercise(attached<C>& a, const std::string& path)
{
    kl1::preset_manager presets(a.component);
    std::string reason;
    check(!presets.check_preset_state(path, reason));
    const std::int32_t count = a.component->get_parameter_count();
    presets.load_preset(path);
    check_values(*a.component);
    check(a.component->get_parameter_count() == count);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static attached<small_component> small;
    static attached<kl1::velora> velora;
    const std::string& path = velora_fuzz::write_input(data, size);
    exercise(small, path);
    exercise(velora, path);
    return 0;
}
