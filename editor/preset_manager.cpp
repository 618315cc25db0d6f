#include "editor/preset_manager.h"

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <string_view>

#include "core/framework/files.h"
#include "core/framework/iutils.h"
#include "core/framework/log.h"
#include "core/lut/lut_data.h"

// A misuse of the reader's interface must stop here rather than read
// through a value of the wrong type, also in builds without assertions.
#define RAPIDJSON_ASSERT(x) ((x) ? static_cast<void>(0) : std::abort())
#include <rapidjson/document.h>

namespace kl1 {

namespace {

using json = rapidjson::Value;

// Far above any preset (a velora preset is under 2 MB); a larger file is
// not a preset and is read as an empty one rather than held in memory.
constexpr std::size_t max_preset_size = std::size_t{16} << 20;
constexpr std::size_t preset_lut_edge = 17;

std::string& preset_folder_cache()
{
    static std::string cache;
    return cache;
}

// ---------------------------------------------------------------------------
// Writing

template <typename... Args>
void append(std::string& out, fmt::format_string<Args...> format, Args&&... args)
{
    fmt::format_to(std::back_inserter(out), format, std::forward<Args>(args)...);
}

// "%f": six decimals, whatever the process's locale.
void append_number(std::string& out, float v) { append(out, "{:f}", static_cast<double>(v)); }

// A name as a JSON text. The component's names need no escapes; a quote,
// backslash or control character would still leave a readable file.
void append_text(std::string& out, const std::string& text)
{
    out += '"';
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            out += {'\\', c};
        else if (u < 0x20)
            append(out, "\\u{:04x}", static_cast<unsigned>(u));
        else
            out += c;
    }
    out += '"';
}

void append_parameter(std::string& out, iparameter_v1* p)
{
    out += "\t{\n\t\t\"param_name\":";
    append_text(out, p ? p->get_name() : std::string());
    append(out, ",\n\t\t\"param_id\":{},\n", p ? p->get_id() : 0u);
    const parameter_value v = p ? p->get_value() : parameter_value{};
    switch (p ? p->get_type() : -1) {
    case parameter_continuous:
        out += "\t\t\"param_type\":\"continuous\",\n\t\t\"param_value\":";
        append_number(out, v.value.f);
        break;
    case parameter_integral:
        append(out, "\t\t\"param_type\":\"integral\",\n\t\t\"param_value\":{}", v.value.i);
        break;
    case parameter_boolean:
        append(out, "\t\t\"param_type\":\"boolean\",\n\t\t\"param_value\":{}", v.value.b != 0);
        break;
    case parameter_color:
        out += "\t\t\"param_type\":\"color\",\n\t\t\"param_value\":[";
        for (int k = 0; k < 4; ++k) {
            if (k > 0)
                out += ", ";
            append_number(out, v.value.color[k]);
        }
        out += ']';
        break;
    default:
        out += "\t\t// NOTE: Not yet supported\n\t\t\"param_type\":\"custom\",\n\t\t\"param_value\":null";
        break;
    }
    out += '\n';
}

// The render LUT's members, when the component exports one of edge 17.
void append_lut(std::string& out, icomponent_v1& c)
{
    void* found = nullptr;
    if (!c.query_interface("lut_exporter", &found) || found == nullptr)
        return;
    lut_data lut(preset_lut_edge);
    if (!static_cast<lut_exporter*>(found)->export_lut(&lut) || lut.edge_length != preset_lut_edge ||
        lut.points.size() != preset_lut_edge * preset_lut_edge * preset_lut_edge)
        return;
    append(out, ",\n\t\"lut_edge_length\":{},\n\t\"lut_points\":[", lut.edge_length);
    bool first = true;
    for (const float4& point : lut.points)
        for (const float lane : {point.r, point.g, point.b}) {
            if (!first)
                out += ',';
            first = false;
            append_number(out, lane);
        }
    out += ']';
}

std::string preset_text(icomponent_v1& c)
{
    std::string out = "{\n\t\"plugin_name\":";
    append_text(out, c.get_name());
    const version_info version = c.get_version();
    append(out, ",\n\t\"plugin_version\":\"{}.{}.{}\",\n", version.major, version.minor, version.third);
    const std::int32_t count = c.get_parameter_count();
    append(out, "\t\"parameter_count\":{},\n\t\"parameters\":[\n", count);
    for (std::int32_t i = 0; i < count; ++i) {
        append_parameter(out, c.get_parameter(i).get());
        out += i + 1 < count ? "\t},\n" : "\t}\n";
    }
    const state_bytes state = c.get_state();
    append(out, "\t],\n\t\"plugin_state_size\":{},\n\t\"plugin_state\":[", state.size());
    for (std::size_t i = 0; i < state.size(); ++i) {
        if (i > 0)
            out += ',';
        append(out, "{}", static_cast<unsigned>(state[i]));
    }
    out += ']';
    append_lut(out, c);
    out += "\n}";
    return out;
}

// Writes text to path through a file beside it, so that a full disk or a
// failed write leaves the old file (or none) rather than a part of the new
// one. Text mode: line ends become CR LF on Windows.
bool write_file(const std::string& path, const std::string& temporary, const std::string& text)
{
    std::FILE* file = open_file(temporary, "w");
    if (file == nullptr)
        return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    ok = std::fflush(file) == 0 && ok;
    ok = std::ferror(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    ok = ok && replace_file(temporary, path);
    if (!ok)
        remove_file(temporary);
    return ok;
}

// ---------------------------------------------------------------------------
// Reading

// The whole file in text mode; empty when it cannot be read or is too large.
std::string read_file(const std::string& path)
{
    std::string text;
    std::FILE* file = open_file(path, "r");
    if (file == nullptr)
        return text;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (n > max_preset_size - text.size()) {
            text.clear();
            break;
        }
        text.append(buffer, n);
    }
    std::fclose(file);
    return text;
}

// The file as a JSON object; anything else (no file, not JSON, another
// root) reads as an empty object, in which every member is absent. The
// iterative parser accepts what the default flags accept (no comments, no
// NaN or infinity) without recursing once per nesting level, so a deeply
// nested file cannot exhaust the host thread's stack.
void read_document(const std::string& path, rapidjson::Document& doc)
{
    const std::string text = read_file(path);
    doc.Parse<rapidjson::kParseDefaultFlags | rapidjson::kParseIterativeFlag>(text.c_str());
    if (doc.HasParseError() || !doc.IsObject())
        doc.SetObject();
}

// Absent members, and members of a type the writer does not produce, read
// as zero: a count of 0, no text, an empty array.
const json* member(const json& object, const char* name)
{
    if (!object.IsObject())
        return nullptr;
    const auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

std::int32_t int32_of(const json* v) { return v && v->IsInt() ? v->GetInt() : 0; }
std::uint32_t uint32_of(const json* v) { return v && v->IsUint() ? v->GetUint() : 0; }
std::uint32_t elements_of(const json* v) { return v && v->IsArray() ? v->Size() : 0; }

bool text_of(const json* v, std::string& out)
{
    if (!v || !v->IsString()) {
        out.clear();
        return false;
    }
    out.assign(v->GetString(), v->GetStringLength());
    return true;
}

// Any number narrowed to float; beyond float's range it stays at the range's end.
float float_of(const json* v)
{
    if (!v || !v->IsNumber())
        return 0.0f;
    const double d = v->GetDouble();
    return static_cast<float>(d > FLT_MAX ? FLT_MAX : d < -FLT_MAX ? -FLT_MAX : d);
}

// Any number as int32, toward zero and at most to the type's ends.
std::int32_t integer_of(const json* v)
{
    if (v && v->IsInt())
        return v->GetInt();
    if (!v || !v->IsNumber())
        return 0;
    const double d = v->GetDouble();
    return d >= 2147483647.0 ? INT32_MAX : d <= -2147483648.0 ? INT32_MIN : static_cast<std::int32_t>(d);
}

// The state block of the file: "plugin_state_size" above zero, as many
// elements in "plugin_state", each an integer 0..255.
bool state_of(const json& doc, state_bytes& out)
{
    const std::int32_t size = int32_of(member(doc, "plugin_state_size"));
    const json* state = member(doc, "plugin_state");
    if (size <= 0 || static_cast<std::uint32_t>(size) != elements_of(state))
        return false;
    out.clear();
    out.reserve(static_cast<std::size_t>(size));
    for (const json& element : state->GetArray()) {
        if (!element.IsInt() || static_cast<std::uint32_t>(element.GetInt()) > 255u)
            return false;
        out.push_back(static_cast<std::uint8_t>(element.GetInt()));
    }
    return true;
}

// One element of "parameters" onto the parameter it names (by id and name);
// a value of another type than the parameter's sets the value it has.
void apply_parameter(icomponent_v1& c, const json& element)
{
    std::string name, type;
    text_of(member(element, "param_name"), name);
    text_of(member(element, "param_type"), type);
    const json* value = member(element, "param_value");
    const auto p = c.get_parameter_by_id(uint32_of(member(element, "param_id")));
    if (!p || p->get_name() != name)
        return;
    parameter_value v = p->get_value();
    switch (p->get_type()) {
    case parameter_continuous:
        if (type == "continuous")
            v.value.f = float_of(value);
        break;
    case parameter_integral:
        if (type == "integral")
            v.value.i = integer_of(value);
        break;
    case parameter_boolean:
        if (type == "boolean")
            v.value.b = value && value->IsTrue() ? 1 : 0;
        break;
    case parameter_color:
        if (type == "color" && elements_of(value) == 4)
            for (rapidjson::SizeType k = 0; k < 4; ++k)
                v.value.color[k] = float_of(&(*value)[k]);
        break;
    default:
        break;
    }
    p->set_value(v, false);
}

// Runs `use` with the component and the document of the file at path. False
// when the component is gone; nothing the reading throws reaches the host.
template <typename Use>
bool with_preset_file(const std::weak_ptr<icomponent_v1>& owner, const std::string& path, const char* action,
                      Use use)
{
    const auto c = owner.lock();
    if (!c)
        return false;
    try {
        rapidjson::Document doc;
        read_document(path, doc);
        return use(*c, static_cast<const json&>(doc));
    } catch (const std::exception& e) {
        log("Cannot {} preset: {}", action, e.what());
        return false;
    }
}

// ---------------------------------------------------------------------------
// Preset names

enum class name_fault { none, empty, character, ending, json_suffix, reserved, too_long };

// A file name takes at most 255 units: UTF-16 code units on Windows' own
// file systems, bytes on others (a Wine prefix, a network share). UTF-8
// never has fewer bytes than UTF-16 has units, so counting bytes keeps a
// name that fits on every one of them, with its ".json" (the file beside it
// while writing ends in the shorter ".tmp").
constexpr std::size_t max_file_name = 255;
constexpr std::size_t max_name_bytes = max_file_name - 5;

bool reserved_device_name(const std::string& name)
{
    // The part before the first dot, blanks at its end dropped, in any case.
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    for (char& c : stem)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || stem == "CONIN$" || stem == "CONOUT$")
        return true;
    const std::string head = stem.substr(0, 3);
    if (head != "COM" && head != "LPT")
        return false;
    const std::string tail = stem.substr(3);
    return (tail.size() == 1 && tail[0] >= '0' && tail[0] <= '9') || tail == "\xC2\xB9" || tail == "\xC2\xB2" ||
           tail == "\xC2\xB3";
}

name_fault find_name_fault(const std::string& name)
{
    if (name.empty())
        return name_fault::empty;
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos)
            return name_fault::character;
    // Also "." and "..", the only names that could still point elsewhere.
    if (name.back() == '.' || name.back() == ' ')
        return name_fault::ending;
    // The listing names a file by the text before its first ".json".
    if (name.find(".json") != std::string::npos)
        return name_fault::json_suffix;
    if (reserved_device_name(name))
        return name_fault::reserved;
    if (name.size() > max_name_bytes)
        return name_fault::too_long;
    return name_fault::none;
}

} // namespace

// ---------------------------------------------------------------------------

std::string preset_manager::preset_folder()
{
    std::string& cache = preset_folder_cache();
    if (cache.empty()) {
        auto* utils = get_utils();
        const auto c = component.lock();
        // Filled only when it can be filled completely: a folder without the
        // component's name would hold every later preset of the process.
        if (utils && c) {
            std::string folder = utils->get_app_data_folder();
            if (!folder.empty()) {
                const std::string& separator = utils->get_path_separator();
                folder += separator + "Plugin Presets";
                utils->create_directory(folder);
                folder += separator + c->get_name();
                utils->create_directory(folder);
                cache = folder;
            }
        }
    }
    return cache;
}

bool preset_manager::list_presets(std::vector<std::string>& names)
{
    names.clear();
    auto* utils = get_utils();
    if (!component.lock() || !utils)
        return false;
    const std::string folder = preset_folder();
    std::vector<std::string> files;
    if (folder.empty() || !utils->list_directory(folder, nullptr, &files, false))
        return false;
    for (const std::string& file : files) {
        const std::size_t at = file.find(".json");
        if (at != std::string::npos)
            names.push_back(file.substr(0, at));
    }
    return true;
}

preset_manager::save_result preset_manager::save_preset(const std::string& name, bool overwrite)
{
    if (find_name_fault(name) != name_fault::none)
        return preset_name_refused;
    const auto c = component.lock();
    auto* utils = get_utils();
    const std::string folder = preset_folder();
    if (!c || !utils || folder.empty())
        return preset_not_written;
    const std::string base = folder + utils->get_path_separator() + name;
    const std::string path = base + ".json";
    if (!overwrite) {
        if (std::FILE* existing = open_file(path, "r")) {
            std::fclose(existing);
            return preset_exists;
        }
    }
    try {
        // No ".json" in its name: a file left by a crash is never listed.
        return write_file(path, base + ".tmp", preset_text(*c)) ? preset_saved : preset_not_written;
    } catch (const std::exception& e) {
        log("Cannot save preset: {}", e.what());
        return preset_not_written;
    }
}

bool preset_manager::load_preset(const std::string& path)
{
    return with_preset_file(component, path, "load", [](icomponent_v1& c, const json& doc) {
        std::string plugin_name;
        if (text_of(member(doc, "plugin_name"), plugin_name) && plugin_name != c.get_name())
            return false;

        const json* parameters = member(doc, "parameters");
        const std::int32_t count = int32_of(member(doc, "parameter_count"));
        if (count <= 0 || static_cast<std::uint32_t>(count) != elements_of(parameters))
            return false;
        // The whole file is checked before anything is applied: a failed
        // load must leave the component as it was.
        state_bytes state;
        if (!state_of(doc, state))
            return false;

        const state_bytes before = c.get_state();
        for (std::int32_t i = 0; i < c.get_parameter_count(); ++i)
            if (const auto p = c.get_parameter(i))
                p->reset();
        for (const json& element : parameters->GetArray())
            apply_parameter(c, element);
        // A block the component does not take (another product's, a damaged
        // one) is a failed load, not a loaded preset; only trying tells, and
        // the state from before comes back then.
        if (c.set_state(state, false))
            return true;
        c.set_state(before, false);
        return false;
    });
}

bool preset_manager::check_preset_state(const std::string& path, std::string& reason)
{
    return with_preset_file(component, path, "check", [&reason](icomponent_v1& c, const json& doc) {
        state_bytes state;
        return state_of(doc, state) && c.reject_preset_state(state, false, reason);
    });
}

void preset_manager::delete_preset(const std::string& name)
{
    auto* utils = get_utils();
    if (!component.lock() || !utils || find_name_fault(name) != name_fault::none)
        return;
    const std::string folder = preset_folder();
    if (!folder.empty())
        remove_file(folder + utils->get_path_separator() + name + ".json");
}

std::string preset_manager::preset_name_problem(const std::string& name, std::int32_t language)
{
    const char* text = "";
    switch (find_name_fault(name)) {
    case name_fault::none:
        return {};
    case name_fault::empty:
        text = "{en:Cannot save preset: please enter a name.}"
               "{de:Preset kann nicht gespeichert werden: Bitte gib einen Namen ein.}";
        break;
    case name_fault::character:
        text = "{en:Cannot save preset: the name must not contain \\ / : * ? \" < > | or control characters.}"
               "{de:Preset kann nicht gespeichert werden: Der Name darf weder \\ / : * ? \" < > | noch "
               "Steuerzeichen enthalten.}";
        break;
    case name_fault::ending:
        text = "{en:Cannot save preset: the name must not end with a dot or a space.}"
               "{de:Preset kann nicht gespeichert werden: Der Name darf nicht mit einem Punkt oder einem "
               "Leerzeichen enden.}";
        break;
    case name_fault::json_suffix:
        text = "{en:Cannot save preset: the name must not contain \".json\".}"
               "{de:Preset kann nicht gespeichert werden: Der Name darf \".json\" nicht enthalten.}";
        break;
    case name_fault::reserved:
        text = "{en:Cannot save preset: the name is reserved by Windows.}"
               "{de:Preset kann nicht gespeichert werden: Der Name ist von Windows reserviert.}";
        break;
    case name_fault::too_long:
        text = "{en:Cannot save preset: the name is too long for a file name.}"
               "{de:Preset kann nicht gespeichert werden: Der Name ist zu lang für einen Dateinamen.}";
        break;
    }
    return localize(language, text);
}

} // namespace kl1
