#include "tools/ae-host/project_file.h"

#include "core/framework/strings.h"
#include "tools/host-common/project_text.h"

namespace ae_host {

namespace {

const char* const header = "# ae-host project: the effect, its parameter values and its flattened sequence data";
const std::string parameter_prefix = "parameter ";
const std::string effect_key = "effect";
const std::string sequence_key = "sequence data";

stand_in::project_values values_of(const project& p)
{
    stand_in::project_values values;
    values[effect_key] = p.effect;
    for (const auto& [name, value] : p.parameters)
        values[parameter_prefix + name] = value;
    if (p.sequence_data)
        values[sequence_key] = kl1::to_hex(*p.sequence_data);
    return values;
}

} // namespace

project read_project(const std::filesystem::path& path)
{
    project p;
    for (const auto& [key, value] : stand_in::read_project_text(path)) {
        if (key == effect_key) {
            p.effect = value;
        } else if (key == sequence_key) {
            p.sequence_data = kl1::from_hex(value);
            if (!p.sequence_data)
                throw host_error("the project " + stand_in::utf8_of(path)
                                     + " is damaged: its sequence data is not hexadecimal bytes",
                                 exit_bad_input);
        } else if (key.rfind(parameter_prefix, 0) == 0) {
            p.parameters[key.substr(parameter_prefix.size())] = value;
        } else {
            throw host_error("the project " + stand_in::utf8_of(path) + " is damaged: it holds \"" + key
                                 + "\", which is no parameter",
                             exit_bad_input);
        }
    }
    return p;
}

std::string project_text(const project& p) { return stand_in::project_text(header, values_of(p)); }

void write_project(const std::filesystem::path& path, const project& p)
{
    stand_in::write_project_text(path, header, values_of(p));
}

} // namespace ae_host
