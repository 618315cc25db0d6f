// The instance as a project and the project's values back into an instance.
#include "tools/ae-host/project_file.h"

namespace ae_host {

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
