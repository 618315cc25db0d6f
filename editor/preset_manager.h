// Preset files: JSON texts with every parameter value of a component, its
// whole state block and, when the component exports its LUT, the render
// LUT. They live in one folder per component name under the maker's
// application-data folder, so every plug-in file of the product reads the
// presets the others wrote. The editor's toolbar derives from this class and
// drives it; all operations run on the editor's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/framework/icomponent.h"

namespace kl1 {

class preset_manager {
public:
    // Results of save_preset.
    enum save_result : int {
        preset_saved = 0,
        preset_not_written = 1,    // could not be written (nothing is left behind)
        preset_exists = 2,         // exists and overwrite was false: nothing written
        preset_name_refused = 3,   // preset_name_problem gives the text to show
    };

    preset_manager() = default;
    explicit preset_manager(std::weak_ptr<icomponent_v1> owner) : component(std::move(owner)) {}

    // <application data>\Plugin Presets\<component name>, made on first use
    // and then kept for the process. Empty when there is no application-data
    // folder or the component is gone.
    std::string preset_folder();

    // The names (file name before its first ".json") of the files in the
    // preset folder, in the folder's order; false when it cannot be listed.
    bool list_presets(std::vector<std::string>& names);

    // Writes the preset file of `name` (a name preset_name_problem accepts);
    // an existing one only when overwrite is true.
    save_result save_preset(const std::string& name, bool overwrite);

    // Reads the preset file at path and applies it: parameters are reset and
    // set from the file, then the state block is restored. True only when
    // the state block was taken. A file that fails a check leaves the values
    // set until then.
    bool load_preset(const std::string& path);

    // True when the component refuses the state block of the file at path;
    // reason then holds the text to show. A file that cannot be read or has
    // no well-formed state block is not refused (false): loading it fails.
    bool check_preset_state(const std::string& path, std::string& reason);

    // Removes the preset file of `name`; nothing for a refused name.
    void delete_preset(const std::string& name);

    // Empty when `name` can be a preset's file name in the preset folder;
    // otherwise the localised text that tells the user why not.
    static std::string preset_name_problem(const std::string& name, std::int32_t language);

protected:
    std::weak_ptr<icomponent_v1> component;
};

} // namespace kl1
