// Fuzz target for velora-host's project files: any bytes are read as
// "name = value" lines or refused with the host's error; every value is
// offered to a parameter of each kind, which takes it whole or refuses it;
// and what the parameters then hold is written and read back unchanged.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_input.h"
#include "tools/velora-host/project_file.h"
#include "tools/velora-host/stand_in_host.h"

using velora_fuzz::check;

namespace {

struct parameters {
    velora_host::host_parameter_set set;
    parameters()
    {
        for (const char* type : {"OfxParamTypeDouble", "OfxParamTypeInteger", "OfxParamTypeBoolean",
                                 "OfxParamTypeRGBA", "OfxParamTypeCustom", "OfxParamTypePushButton"})
            set.define(type, type + 12);   // named after their type: "Double", "Integer", ...
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    parameters p;   // fresh each run: a run depends on its input alone
    const std::string& path = velora_fuzz::write_input(data, size);
    velora_host::project_values values;
    try {
        values = velora_host::read_project(velora_host::path_of(path));
    } catch (const velora_host::host_error& e) {
        check(e.exit_code == velora_host::exit_bad_input);
        return 0;
    }
    for (const auto& [name, value] : values) {
        check(!name.empty());
        for (auto& parameter : p.set.parameters) {
            try {
                velora_host::set_from_text(*parameter, value);
            } catch (const velora_host::host_error& e) {
                check(e.exit_code == velora_host::exit_usage);
            }
            check(parameter->value.size() == 0 || parameter->value.size() == parameter->arity());
            for (const double v : parameter->value)
                check(std::isfinite(v));
        }
    }

    // What the parameters hold survives a project file.
    const velora_host::project_values kept = velora_host::values_of(p.set);
    const std::string again = path + ".project";
    velora_host::write_project(velora_host::path_of(again), kept);
    check(velora_host::read_project(velora_host::path_of(again)) == kept);
    std::remove(again.c_str());
    return 0;
}
