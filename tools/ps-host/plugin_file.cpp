#include "tools/ps-host/plugin_file.h"

#include <windows.h>

#include <cstring>

#include "tools/host-common/host_error.h"

namespace ps_host {

using stand_in::exit_bad_input;
using stand_in::four_cc;
using stand_in::host_error;

plugin_file::plugin_file(const std::filesystem::path& file)
{
    HMODULE module = LoadLibraryW(file.wstring().c_str());
    if (module == nullptr)
        throw host_error("cannot load the plug-in file " + stand_in::utf8_of(file) + " (error "
                             + std::to_string(GetLastError()) + ")",
                         exit_bad_input);
    module_ = module;
    try {
        read_resources(module, stand_in::utf8_of(file));
        entry = reinterpret_cast<ps::PluginMainProc>(reinterpret_cast<void*>(GetProcAddress(module, entry_name.c_str())));
        if (entry == nullptr)
            throw host_error(stand_in::utf8_of(file) + " does not export " + entry_name
                                 + ", the entry point its PiPL names",
                             exit_bad_input);
    } catch (...) {
        FreeLibrary(module);
        module_ = nullptr;
        throw;
    }
}

plugin_file::plugin_file(ps::PluginMainProc linked, void* resource_module, const std::string& what)
{
    read_resources(resource_module, what);
    entry = linked;
}

plugin_file::~plugin_file()
{
    if (module_ != nullptr)
        FreeLibrary(static_cast<HMODULE>(module_));
}

void plugin_file::read_resources(void* module, const std::string& what)
{
    try {
        pipl = stand_in::read_pipl(module);
    } catch (const std::exception& e) {
        throw host_error(what + " is no Photoshop plug-in: " + e.what(), exit_bad_input);
    }
    const auto kind = pipl.find(four_cc("kind"));
    std::uint32_t kind_code = 0;
    if (kind != nullptr && kind->data.size() >= 4)
        std::memcpy(&kind_code, kind->data.data(), 4);
    if (kind_code != four_cc("8BFM"))
        throw host_error(what + " is no Photoshop filter (its PiPL's kind is not '8BFM')", exit_bad_input);
    const auto name = pipl.c_string(four_cc("8664"));
    if (!name || name->empty())
        throw host_error(what + " has no x86-64 entry point in its PiPL (no '8664' property)", exit_bad_input);
    entry_name = *name;
    menu_name = pipl.pascal_string(four_cc("name")).value_or("");
    category = pipl.pascal_string(four_cc("catg")).value_or("");
    enable_expression = pipl.c_string(four_cc("enbl"));
    if (const auto* mode = pipl.find(four_cc("mode")))
        mode_flags = mode->data;

    // The terminology: 'hstm' names its scope and the AETE's id.
    int aete_id = 16000;
    if (const auto* h = pipl.find(four_cc("hstm")); h != nullptr && h->data.size() >= 14) {
        std::memcpy(&terms.class_id, h->data.data() + 4, 4);
        std::memcpy(&terms.event_id, h->data.data() + 8, 4);
        std::int16_t id = 0;
        std::memcpy(&id, h->data.data() + 12, 2);
        aete_id = id;
        const auto* text = reinterpret_cast<const char*>(h->data.data() + 14);
        scope.assign(text, strnlen(text, h->data.size() - 14));
    }
    const auto aete = stand_in::resource_bytes(module, L"AETE", aete_id, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    if (!aete.empty()) {
        try {
            const std::uint32_t class_id = terms.class_id, event_id = terms.event_id;
            terms = parse_aete(aete);
            if (class_id != 0 && (terms.class_id != class_id || terms.event_id != event_id))
                throw format_error("its event is not the one the PiPL names");
        } catch (const format_error& e) {
            throw host_error(what + "'s scripting terminology is damaged: " + e.what(), exit_bad_input);
        }
    }
}

void plugin_file::check_runs_on(int image_mode, int depth) const
{
    const std::string document = mode_name(image_mode) + " documents of " + std::to_string(depth) + " bits";
    if (enable_expression) {
        // The enable expression, where there is one, decides (Photoshop
        // reads the mode flags only without it).
        bool admitted = false;
        try {
            admitted = enable_expression_admits(*enable_expression, image_mode, depth);
        } catch (const format_error& e) {
            throw host_error(std::string("the filter's ") + e.what(), exit_bad_input);
        }
        if (!admitted)
            throw host_error("the filter does not run on " + document + " (its PiPL's enable expression \""
                                 + *enable_expression + "\" excludes them)",
                             exit_bad_input);
        return;
    }
    if (!mode_flags.empty() && !mode_flags_admit(mode_flags, image_mode))
        throw host_error("the filter does not run on " + document + " (its PiPL's mode flags exclude them)",
                         exit_bad_input);
}

} // namespace ps_host
