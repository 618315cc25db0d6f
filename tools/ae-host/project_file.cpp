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

project project_of(const effect_host& host, const effect_instance& instance)
{
    project p;
    p.effect = host.match_name();
    const auto declared = host.declared_parameters();
    for (std::size_t i = 1; i < declared.size(); ++i) {
        const std::string text = value_text(declared[i], instance.param(static_cast<PF_ParamIndex>(i)));
        if (!text.empty())
            p.parameters[declared[i].name] = text;
    }
    if (instance.sequence_data() != nullptr)
        p.sequence_data = instance.sequence_bytes();
    return p;
}

void restore_values(const effect_host& host, effect_instance& instance, const project& p,
                    const std::filesystem::path& path)
{
    const std::string where = "the project " + stand_in::utf8_of(path);
    if (!p.effect.empty() && p.effect != host.match_name())
        throw host_error(where + " holds the effect \"" + p.effect + "\", not \"" + host.match_name() + "\"",
                         exit_bad_input);
    const auto declared = host.declared_parameters();
    for (const auto& [name, text] : p.parameters) {
        const PF_ParamIndex index = host.parameter_index(name);
        if (index < 1)
            continue;
        try {
            instance.set_param(index, value_of_text(declared[static_cast<std::size_t>(index)], text));
        } catch (const host_error& e) {
            throw host_error(where + " is damaged: " + e.what(), exit_bad_input);
        }
    }
}

} // namespace ae_host
