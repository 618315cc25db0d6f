// Fuzz target for ae-host's project files: any bytes are read as a project
// or refused with the host's error; every value is offered to a parameter
// of each kind the host keeps, which takes it or refuses it, and a value
// taken comes back the same from its own text; and a project read is
// written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "tools/ae-host/project_file.h"

using velora_fuzz::check;

namespace {

std::vector<ae_host::declared_parameter> kinds()
{
    std::vector<ae_host::declared_parameter> all(5);
    all[0].name = "Slider";
    all[0].def.param_type = PF_Param_SLIDER;
    all[0].def.u.sd.valid_min = all[0].def.u.sd.slider_min = -100;
    all[0].def.u.sd.valid_max = all[0].def.u.sd.slider_max = 100;
    all[1].name = "Float";
    all[1].def.param_type = PF_Param_FLOAT_SLIDER;
    all[1].def.u.fs_d.valid_min = all[1].def.u.fs_d.slider_min = 0;
    all[1].def.u.fs_d.valid_max = all[1].def.u.fs_d.slider_max = 150;
    all[2].name = "Checkbox";
    all[2].def.param_type = PF_Param_CHECKBOX;
    all[3].name = "Popup";
    all[3].def.param_type = PF_Param_POPUP;
    all[3].popup_names = "Invert|Keep|Swap";
    all[3].choices = {"Invert", "Keep", "Swap"};
    all[3].def.u.pd.num_choices = 3;
    all[3].def.u.pd.dephault = 1;
    all[4].name = "Colour";
    all[4].def.param_type = PF_Param_COLOR;
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::vector<ae_host::declared_parameter> parameters = kinds();
    const std::string& path = velora_fuzz::write_input(data, size);
    ae_host::project p;
    try {
        p = ae_host::read_project(stand_in::path_of(path));
    } catch (const stand_in::host_error& e) {
        check(e.exit_code == stand_in::exit_bad_input);
        return 0;
    }
    for (const auto& [name, value] : p.parameters) {
        check(!name.empty());
        for (const auto& parameter : parameters) {
            try {
                const std::string text = ae_host::value_text(parameter, ae_host::value_of_text(parameter, value));
                check(!text.empty());
                check(ae_host::value_text(parameter, ae_host::value_of_text(parameter, text)) == text);
            } catch (const stand_in::host_error& e) {
                check(e.exit_code == stand_in::exit_usage);
            }
        }
    }

    // What was read survives a project file.
    const std::string again = path + ".project";
    ae_host::write_project(stand_in::path_of(again), p);
    const ae_host::project back = ae_host::read_project(stand_in::path_of(again));
    check(back.effect == p.effect);
    check(back.parameters == p.parameters);
    check(back.sequence_data == p.sequence_data);
    std::remove(again.c_str());
    return 0;
}
