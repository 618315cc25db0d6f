// ps-host: runs a Photoshop filter over an image as Photoshop would. See
// usage_text for the command line.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "tools/host-common/command_line.h"
#include "tools/host-common/host_error.h"
#include "tools/host-common/output_files.h"
#include "tools/host-common/plugin_log.h"
#include "tools/host-common/state_author.h"
#include "tools/ps-host/pictures.h"
#include "tools/ps-host/plugin_file.h"
#include "tools/ps-host/session.h"
#include "tools/ps-host/settings.h"

namespace {

using namespace ps_host;
using stand_in::beside_program;
using stand_in::exit_bad_input;
using stand_in::exit_plugin_failed;
using stand_in::exit_usage;
using stand_in::host_error;
using stand_in::lut_choice;
using stand_in::path_of;
using stand_in::utf8_of;

const char* usage_text = R"(usage: ps-host [options] --output OUT.png

Runs the Photoshop filter Velora.8bf over an image as Photoshop does: finds
its entry point through its PiPL, sends About, Parameters, Prepare, Start
and Finish, hands the document over through the channel ports, keeps the
filter's descriptor registry between runs and records and replays actions.

  --input IMAGE.png     the image (PNG, 8 or 16 bits; a grey PNG makes a grey
                        document, as Photoshop opens it); default: the
                        built-in test chart
  --output OUT.png      where the filtered document goes (8-bit PNG for an
                        8-bit document, 16-bit otherwise)
  --save-source SRC.png also write the image as it went in
  --depth 8|16          the document's bits a channel (default 16, on
                        Photoshop's 0..32768 scale); 32 is refused by the
                        filter's PiPL, as Photoshop greys the filter out
  --mask MASK.png       a selection: a greyscale image of the same size,
                        white selected, black not, grey in between
  --lut N=FILE          load a CUBE or 3DL file into LUT slot N (1 to 5); goes
                        to the filter as a script's state text
  --set "NAME=VALUE"    a scripting parameter by its terminology name, e.g.
                        --set "LUT 1 Intensity=70" or --set "LUT 2 Enabled=off"
  --registry FILE       the descriptor registry kept between runs (default
                        %APPDATA%\ps-host\registry.txt); the next run starts
                        from the state this run finished with
  --record ACTION       record this run's filter step as an action file
  --play ACTION         replay a recorded action over the image
  --dialog on|off       with --play: show the filter's dialog (its editor) or
                        not; default: as recorded
  --open-gui            run the filter from the Filter menu: its editor opens
                        over ps-host's window; close it to filter the image
  --about               show the filter's About box first
  --describe            list what the filter's PiPL and terminology say, stop
  --plugin PATH         the filter file (default: Velora.8bf beside ps-host.exe)
  --text-nul keep|drop  whether texts the filter writes keep their final NUL
                        when handed back (default drop, as strings do)
  --verbose             show the filter's log
  --quiet               show no progress
)";

struct options {
    std::optional<std::filesystem::path> input, output, save_source, mask, registry, record, play;
    std::filesystem::path plugin;
    int depth = 16;
    std::vector<lut_choice> luts;
    std::vector<std::pair<std::string, std::string>> sets;
    std::optional<bool> dialog;
    bool open_gui = false, about = false, describe = false, verbose = false, keep_text_nul = false, quiet = false;
};

[[noreturn]] void usage_error(const std::string& message) { stand_in::usage_failure(message, usage_text); }

std::filesystem::path default_registry()
{
    const wchar_t* appdata = _wgetenv(L"APPDATA");
    const std::filesystem::path folder =
        appdata != nullptr && *appdata != 0 ? std::filesystem::path(appdata) / L"ps-host" : beside_program(L"ps-host");
    return folder / L"registry.txt";
}

options parse(const std::vector<std::string>& args)
{
    options o;
    o.plugin = beside_program(L"Velora.8bf");
    stand_in::option_reader r(args, usage_text);
    while (r.next()) {
        if (r.is("--input")) o.input = path_of(r.value());
        else if (r.is("--output")) o.output = path_of(r.value());
        else if (r.is("--save-source")) o.save_source = path_of(r.value());
        else if (r.is("--mask")) o.mask = path_of(r.value());
        else if (r.is("--registry")) o.registry = path_of(r.value());
        else if (r.is("--record")) o.record = path_of(r.value());
        else if (r.is("--play")) o.play = path_of(r.value());
        else if (r.is("--plugin")) o.plugin = path_of(r.value());
        else if (r.is("--open-gui")) o.open_gui = true;
        else if (r.is("--about")) o.about = true;
        else if (r.is("--describe")) o.describe = true;
        else if (r.is("--verbose")) o.verbose = true;
        else if (r.is("--quiet")) o.quiet = true;
        else if (r.is("--set")) o.sets.push_back(stand_in::split_assignment(r.value(), "--set", usage_text));
        else if (r.is("--lut")) o.luts.push_back(stand_in::parse_lut_choice(r.value(), usage_text));
        else if (r.is("--depth")) {
            const std::string& d = r.value();
            if (d == "8") o.depth = 8;
            else if (d == "16") o.depth = 16;
            else if (d == "32") o.depth = 32;
            else usage_error("--depth is 8 or 16");
        } else if (r.is("--dialog")) {
            const std::string& d = r.value();
            if (d != "on" && d != "off")
                usage_error("--dialog is on or off");
            o.dialog = d == "on";
        } else if (r.is("--text-nul")) {
            const std::string& d = r.value();
            if (d != "keep" && d != "drop")
                usage_error("--text-nul is keep or drop");
            o.keep_text_nul = d == "keep";
        } else {
            r.unknown();
        }
    }
    if (o.play && (o.open_gui || !o.luts.empty() || !o.sets.empty()))
        usage_error("--play replays a recorded step: it takes no --open-gui, --lut or --set (use --dialog on)");
    if (o.dialog && !o.play)
        usage_error("--dialog goes with --play");
    if (!o.describe && !o.about && !o.output)
        usage_error("--output is needed");
    return o;
}

// A host application has a main window; the editor opens over it.
struct main_window {
    HWND handle = nullptr;
    main_window()
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ps_host_main";
        RegisterClassW(&wc);
        handle = CreateWindowExW(0, wc.lpszClassName, L"ps-host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 640, 360,
                                 nullptr, nullptr, wc.hInstance, nullptr);
    }
    ~main_window()
    {
        if (handle)
            DestroyWindow(handle);
    }
};

void describe(const plugin_file& f)
{
    std::printf("%s (category %s), entry point %s\n", f.menu_name.c_str(), f.category.c_str(), f.entry_name.c_str());
    if (f.enable_expression)
        std::printf("  enabled by: %s\n", f.enable_expression->c_str());
    std::printf("  terminology %s %s, scope %s\n", code_text(f.terms.class_id).c_str(),
                code_text(f.terms.event_id).c_str(), f.scope.c_str());
    for (const auto& p : f.terms.parameters)
        std::printf("  \"%s\" %s %s\n", p.name.c_str(), code_text(p.key).c_str(), code_text(p.type).c_str());
}

// Progress on one line a tenth at a time.
struct progress_printer {
    int last = -1;
    void operator()(std::int32_t done, std::int32_t total)
    {
        const int tenth = total > 0 ? static_cast<int>(std::min<std::int64_t>(10, std::int64_t{done + 1} * 10 / total)) : 10;
        if (tenth != last) {
            last = tenth;
            std::fprintf(stderr, "progress %d %%\n", tenth * 10);
        }
    }
};

int run(const options& o)
{
    stand_in::plugin_log_tap log(o.verbose);
    const plugin_file filter(o.plugin);
    if (o.describe) {
        describe(filter);
        return 0;
    }
    // The file decides between a grey and an RGB document, --depth its bits
    // a channel (as for RGB, an 8-bit grey PNG becomes Gray16 by default).
    const picture source = o.input ? stand_in::read_png(*o.input) : stand_in::make_test_chart();
    filter.check_runs_on(image_mode_for(source.grey, o.depth), o.depth);

    const bool editor_may_open = o.open_gui || (o.play && o.dialog.value_or(false)) || o.about;
    std::optional<main_window> window;
    if (editor_may_open || o.play)
        window.emplace();

    session_options so;
    so.keep_text_nul = o.keep_text_nul;
    so.poison_buffers = false;
    so.main_window = window ? reinterpret_cast<std::intptr_t>(window->handle) : 0;
    if (!o.quiet)
        so.on_progress = progress_printer{};
    session host(filter.entry, so);

    if (o.about)
        host.about();
    if (!o.output)
        return 0;

    const std::filesystem::path registry_file = o.registry.value_or(default_registry());
    try {
        host.reg = read_registry(registry_file);
    } catch (const file_error& e) {
        throw host_error(e.what(), exit_bad_input);
    }

    run_request request;
    std::optional<action> played;
    if (o.play) {
        try {
            played = read_action(*o.play);
        } catch (const file_error& e) {
            throw host_error(e.what(), exit_bad_input);
        }
        if (played->class_id != filter.terms.class_id || played->event_id != filter.terms.event_id)
            throw host_error("the action " + utf8_of(*o.play) + " was recorded with another filter ("
                                 + played->filter_name + ")",
                             exit_bad_input);
        request.script = played->d;
        request.play_info = o.dialog.value_or(played->dialog) ? ps::plugInDialogDisplay : ps::plugInDialogDontDisplay;
    } else {
        std::optional<std::string> state;
        if (!o.luts.empty()) {
            std::string base;
            if (const auto it = host.reg.find(filter.scope); it != host.reg.end())
                if (const value* v = it->second.d.find(code("psc1")); v != nullptr && v->type == type_data)
                    base = v->bytes;
            const auto block = stand_in::author_state_block(std::vector<std::uint8_t>(base.begin(), base.end()), o.luts,
                                                            "the filter's stored state");
            state = std::string(block.begin(), block.end());
        }
        if (state || !o.sets.empty()) {
            try {
                request.script = script_from_settings(filter.terms, o.sets, state);
            } catch (const format_error& e) {
                throw host_error(e.what(), exit_usage);
            }
        }
        request.from_menu = o.open_gui;
        request.play_info = o.open_gui ? ps::plugInDialogDisplay : ps::plugInDialogDontDisplay;
    }

    document doc = document_from_picture(source, o.depth);
    if (o.mask)
        select_from_picture(doc, stand_in::read_png(*o.mask));

    const run_result r = host.run(doc, request);
    if (r.result != 0) {
        const char* names[] = {"About", "Parameters", "Prepare", "Start", "Continue", "Finish"};
        const std::string selector =
            r.failed_selector >= 0 && r.failed_selector <= 5 ? names[r.failed_selector] : "a";
        if (r.result == ps::userCanceledErr)
            throw host_error("the filter was cancelled (" + selector + " returned " + result_name(r.result)
                                 + "); the image was not changed and nothing was written",
                             exit_plugin_failed);
        throw host_error("the filter's " + selector + " selector failed with " + result_name(r.result)
                             + "; nothing was written",
                         exit_plugin_failed);
    }
    // The run's files take their places only once every one of them is
    // written: a failure leaves the image, the registry and the action as
    // they were.
    stand_in::output_files files;
    files.add(*o.output, "the image", [&](stand_in::file_writer& out) {
        stand_in::write_png(out, picture_from_document(doc), doc.depth == 8 ? 8 : 16);
    });
    if (o.save_source)
        files.add(*o.save_source, "the source image",
                  [&](stand_in::file_writer& out) { stand_in::write_png(out, source, 16); });
    if (o.record) {
        action a;
        a.class_id = filter.terms.class_id;
        a.event_id = filter.terms.event_id;
        a.filter_name = filter.menu_name;
        a.dialog = o.open_gui || (played && o.dialog.value_or(played->dialog));
        a.d = r.recorded.value_or(descriptor{});
        files.add(*o.record, "the action", action_text(a));
    }
    // ps-host's own folder for the registry it keeps by default, as an
    // application makes its settings folder; any other folder is the user's.
    if (!o.registry) {
        std::error_code ec;
        std::filesystem::create_directories(registry_file.parent_path(), ec);
        if (ec)
            throw host_error("cannot make the folder " + utf8_of(registry_file.parent_path()) + " for the registry: "
                                 + ec.message() + "; no file was changed",
                             exit_bad_input);
    }
    files.add(registry_file, "the registry", registry_text(host.reg));
    files.commit();
    return 0;
}

} // namespace

int main()
{
    return stand_in::run_program("ps-host", [](const std::vector<std::string>& args) { return run(parse(args)); });
}
