// velora-host: renders an image through an OpenFX plug-in file as a host
// would. See usage() for the command line.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/host-common/command_line.h"
#include "tools/host-common/plugin_log.h"
#include "tools/host-common/output_files.h"
#include "tools/velora-host/picture.h"
#include "tools/velora-host/project_file.h"
#include "tools/velora-host/stand_in_host.h"
#include "tools/velora-host/state_author.h"

namespace {

using namespace velora_host;

const char* usage_text = R"(usage: velora-host [options] --output OUT.png

Renders an image through the OpenFX plug-in Velora.ofx as an OpenFX host does:
loads the bundle, describes the effect, creates an instance, renders one frame.

  --input IMAGE.png       the image to render (PNG, 8 or 16 bits); default: the
                          built-in test chart
  --output OUT.png        where the rendered frame goes (8-bit PNG for --depth 8,
                          16-bit otherwise)
  --save-source SRC.png   also write the source image as it went in
  --lut N=FILE            load a CUBE or 3DL file into LUT slot N (1 to 5)
  --set "NAME=VALUE"      set a host parameter, e.g. --set "LUT 2 Intensity=40";
                          colours take four numbers (red green blue alpha)
  --depth 8|16|float      the pixel depth handed to the plug-in (default float)
  --time T                the frame's time (default 0)
  --project FILE          restore the instance from FILE when it exists; save the
                          parameter values and the plug-in's state there after
  --open-gui              press the effect's "Open GUI" button before rendering:
                          the editor opens over velora-host's window; close it
                          to render with its settings (and save them with
                          --project)
  --plugin PATH           the plug-in bundle or file (default: Velora.ofx.bundle
                          beside velora-host.exe)
  --describe              list the effect's parameters and stop
  --verbose               show the plug-in's log
)";

struct options {
    std::optional<std::filesystem::path> input, output, save_source, project;
    std::filesystem::path plugin;
    std::vector<lut_choice> luts;
    std::vector<std::pair<std::string, std::string>> sets;
    std::string depth = "OfxBitDepthFloat";
    double time = 0.0;
    bool open_gui = false, describe = false, verbose = false;
};

options parse(const std::vector<std::string>& args)
{
    options o;
    o.plugin = stand_in::beside_program(L"Velora.ofx.bundle");
    stand_in::option_reader r(args, usage_text);
    while (r.next()) {
        if (r.is("--input")) o.input = path_of(r.value());
        else if (r.is("--output")) o.output = path_of(r.value());
        else if (r.is("--save-source")) o.save_source = path_of(r.value());
        else if (r.is("--project")) o.project = path_of(r.value());
        else if (r.is("--plugin")) o.plugin = path_of(r.value());
        else if (r.is("--open-gui")) o.open_gui = true;
        else if (r.is("--describe")) o.describe = true;
        else if (r.is("--verbose")) o.verbose = true;
        else if (r.is("--chart")) o.input.reset();
        else if (r.is("--set")) o.sets.push_back(stand_in::split_assignment(r.value(), "--set", usage_text));
        else if (r.is("--time")) {
            char* end = nullptr;
            const std::string& t = r.value();
            o.time = std::strtod(t.c_str(), &end);
            if (t.empty() || *end != '\0')
                stand_in::usage_failure("--time needs a number", usage_text);
        } else if (r.is("--depth")) {
            const std::string& d = r.value();
            if (d == "8") o.depth = "OfxBitDepthByte";
            else if (d == "16") o.depth = "OfxBitDepthShort";
            else if (d == "float" || d == "32") o.depth = "OfxBitDepthFloat";
            else stand_in::usage_failure("--depth is 8, 16 or float", usage_text);
        } else if (r.is("--lut")) {
            o.luts.push_back(stand_in::parse_lut_choice(r.value(), usage_text));
        } else {
            r.unknown();
        }
    }
    if (!o.describe && !o.output)
        stand_in::usage_failure("--output is needed", usage_text);
    return o;
}

host_parameter_object& parameter_named(host_effect& instance, const std::string& name)
{
    if (host_parameter_object* p = instance.parameters.find(name))
        return *p;
    std::string known;
    for (auto& p : instance.parameters.parameters)
        if (p->arity() > 0)
            known += "\n  " + p->name;
    throw host_error("the effect has no parameter \"" + name + "\"; it has:" + known, exit_usage);
}

void print_description(stand_in_host& host)
{
    std::printf("%s (%s)\n", host.descriptor.props.get_string("OfxPropLabel").c_str(),
                host.plugin(0)->plugin_identifier);
    for (auto& p : host.context.parameters.parameters) {
        std::printf("  \"%s\" %s", p->name.c_str(), p->type.c_str() + std::strlen("OfxParamType"));
        const property* def = p->props.find("OfxParamPropDefault");
        if (def && def->kind == property::real && !def->reals.empty())
            std::printf(" default %g", def->reals[0]);
        if (def && def->kind == property::integer && !def->integers.empty())
            std::printf(" default %d", def->integers[0]);
        const property* lo = p->props.find("OfxParamPropMin");
        const property* hi = p->props.find("OfxParamPropMax");
        if (lo && hi && lo->kind == property::real)
            std::printf(" range %g..%g", lo->reals[0], hi->reals[0]);
        if (lo && hi && lo->kind == property::integer)
            std::printf(" range %d..%d", lo->integers[0], hi->integers[0]);
        if (p->props.get_int("OfxParamPropSecret") != 0)
            std::printf(" (secret)");
        std::printf("\n");
    }
}

// A host application has a main window; the editor opens over it.
struct main_window {
    HWND handle = nullptr;
    DWORD error = 0;
    main_window()
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"velora_host_main";
        RegisterClassW(&wc);
        handle = CreateWindowExW(0, wc.lpszClassName, L"velora-host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 640,
                                 360, nullptr, nullptr, wc.hInstance, nullptr);
        if (handle == nullptr)
            error = GetLastError();
    }
    ~main_window()
    {
        if (handle)
            DestroyWindow(handle);
    }
};

// The plug-in's log lines since `from` lines were there.
std::vector<std::string> logged_since(const stand_in::plugin_log_tap& log, std::size_t from)
{
    std::vector<std::string> lines = log.lines();
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())));
    return lines;
}

// The plug-in tells only its log why its editor did not open; the last
// such line, or empty when the editor opened.
std::string editor_failure(const std::vector<std::string>& lines)
{
    const char* const reasons[] = {"Unsupported source image type!", "No parent window handle.",
                                   "No view window handle.", "No window created.", "Exception: "};
    std::string reason = "it gave no reason";
    for (const auto& line : lines) {
        if (line == "GUI window: open.")
            return {};
        for (const char* r : reasons)
            if (line.rfind(r, 0) == 0)
                reason = line;
    }
    return reason;
}

// Sets a parameter from the command line or the project, as a host holds it:
// within its range, and says so when the value had to be limited.
void set_within_range(host_parameter_object& p, const std::string& text)
{
    set_from_text(p, text);
    const std::string limited = limit_to_range(p);
    if (!limited.empty())
        std::fprintf(stderr, "velora-host: %s\n", limited.c_str());
}

int run(const options& o)
{
    stand_in::plugin_log_tap log(o.verbose);
    stand_in_host host(o.plugin);
    expect_ok(host.load(), "load action");
    expect_ok(host.describe(), "describe actions");
    if (o.describe) {
        print_description(host);
        return 0;
    }

    const picture source = o.input ? read_png(*o.input) : make_test_chart();
    // The run's files take their places only once the whole run succeeded.
    stand_in::output_files files;
    if (o.save_source)
        files.add(*o.save_source, "the source image", [&](stand_in::file_writer& out) { write_png(out, source, 16); });

    auto instance = host.new_instance();
    host_parameter_object& state = parameter_named(*instance, "binaryStateParam");
    // What the project holds is written back whole, also what this plug-in
    // does not know.
    const project_values stored = o.project ? read_project(*o.project) : project_values{};
    for (const auto& [name, value] : stored)
        if (host_parameter_object* p = instance->parameters.find(name))
            set_within_range(*p, value);
    if (!o.luts.empty())
        state.text = author_state(state.text, o.luts);
    for (const auto& [name, value] : o.sets)
        set_within_range(parameter_named(*instance, name), value);

    const std::size_t before_create = log.lines().size();
    expect_ok(host.create(*instance), "create-instance action");
    // The effect takes the instance with its defaults when it refuses the
    // stored state: rendering that would lose the user's look without a word.
    if (!state.text.empty())
        for (const auto& line : logged_since(log, before_create))
            if (line.rfind("Stored state refused", 0) == 0)
                throw host_error("the plug-in refused the state stored in "
                                     + (o.project && stored.count("binaryStateParam") != 0
                                            ? "the project " + utf8_of(*o.project)
                                            : std::string("\"binaryStateParam\""))
                                     + " (" + line + "); nothing was rendered or written",
                                 exit_bad_input);

    std::optional<main_window> window;
    if (o.open_gui) {
        window.emplace();
        if (window->handle == nullptr)
            throw host_error("--open-gui needs a display, and velora-host cannot open its main window"
                                 + (window->error != 0 ? " (error " + std::to_string(window->error) + ")"
                                                       : std::string())
                                 + "; is DISPLAY set to a running X server?",
                             exit_usage);
        expect_ok(host.changed(*instance, "Open GUI", o.time), "instance-changed action for \"Open GUI\"");
    }

    frame in = frame_from_picture(source, o.depth);
    frame out = frame::make(o.depth, in.bounds);
    const std::size_t before_render = log.lines().size();
    expect_ok(host.render(*instance, &in, &out, in.bounds, o.time), "render action");
    if (o.open_gui)
        if (const std::string failure = editor_failure(logged_since(log, before_render)); !failure.empty())
            throw host_error("the plug-in's editor did not open: " + failure + "; nothing was written",
                             exit_plugin_failed);
    files.add(*o.output, "the image", [&](stand_in::file_writer& file) {
        write_png(file, picture_from_frame(out), o.depth == "OfxBitDepthByte" ? 8 : 16);
    });

    if (o.project) {
        project_values values = stored;
        for (auto& [name, value] : values_of(instance->parameters))
            values[name] = value;
        files.add(*o.project, "the project", project_text(values));
    }
    expect_ok(host.destroy(*instance), "destroy-instance action", true);
    files.commit();
    return 0;
}

} // namespace

int main()
{
    return stand_in::run_program("velora-host", [](const std::vector<std::string>& args) { return run(parse(args)); });
}
