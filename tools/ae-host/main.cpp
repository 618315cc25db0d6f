// ae-host: renders an image through an After Effects effect file as After
// Effects or Premiere Pro would. See usage_text for the command line.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tools/ae-host/ae_host.h"
#include "tools/ae-host/project_file.h"
#include "tools/ae-host/sequence_author.h"
#include "tools/host-common/command_line.h"
#include "tools/host-common/output_files.h"
#include "tools/host-common/picture.h"
#include "tools/host-common/plugin_log.h"

namespace {

using namespace ae_host;

const char* usage_text = R"(usage: ae-host [options] --output OUT.png

Renders an image through the After Effects effect Velora.aex as After Effects
or Premiere Pro does: loads the file, finds its entry through its PiPL, sets it
up globally, declares its parameters, sets up an instance and renders one frame.

  --input IMAGE.png       the image to render (PNG, 8 or 16 bits); default: the
                          built-in test chart
  --output OUT.png        where the rendered frame goes (8-bit PNG for --depth 8,
                          16-bit for --depth 16)
  --lut N=FILE            load a CUBE or 3DL file into LUT slot N (1 to 5)
  --set "NAME=VALUE"      change a host parameter as the user does, e.g.
                          --set "LUT 2 Intensity=40"; checkboxes take on or off,
                          popups the text of a choice, colours "R G B [A]" 0-255
  --depth 8|16            the pixel depth of the frame (default 8)
  --host ae|premiere      act as After Effects (default) or as Premiere Pro
  --project FILE          restore the instance from FILE when it exists; save the
                          parameter values and the flattened sequence data there
                          after the render
  --open-gui              send the dialog command (in After Effects the effect's
                          options button): the editor opens over ae-host's main
                          window; close it to render with its settings (and save
                          them with --project)
  --plugin PATH           the effect file (default: Velora.aex beside ae-host.exe)
  --describe              list the effect's parameters and stop
  --about                 show the effect's about text
  --verbose               show the plug-in's log
  --help                  this text
)";

struct options {
    std::optional<std::filesystem::path> input, output, project;
    std::filesystem::path plugin;
    std::vector<lut_choice> luts;
    std::vector<std::pair<std::string, std::string>> sets;
    int depth = 8;
    host_app app = host_app::after_effects;
    bool open_gui = false, describe = false, about = false, verbose = false;
};

options parse(const std::vector<std::string>& args)
{
    options o;
    o.plugin = stand_in::beside_program(L"Velora.aex");
    stand_in::option_reader r(args, usage_text);
    while (r.next()) {
        if (r.is("--input")) o.input = stand_in::path_of(r.value());
        else if (r.is("--output")) o.output = stand_in::path_of(r.value());
        else if (r.is("--project")) o.project = stand_in::path_of(r.value());
        else if (r.is("--plugin")) o.plugin = stand_in::path_of(r.value());
        else if (r.is("--open-gui")) o.open_gui = true;
        else if (r.is("--describe")) o.describe = true;
        else if (r.is("--about")) o.about = true;
        else if (r.is("--verbose")) o.verbose = true;
        else if (r.is("--set")) o.sets.push_back(stand_in::split_assignment(r.value(), "--set", usage_text));
        else if (r.is("--lut")) o.luts.push_back(stand_in::parse_lut_choice(r.value(), usage_text));
        else if (r.is("--depth")) {
            const std::string& d = r.value();
            if (d == "8") o.depth = 8;
            else if (d == "16") o.depth = 16;
            else stand_in::usage_failure("--depth is 8 or 16", usage_text);
        } else if (r.is("--host")) {
            const std::string& h = r.value();
            if (h == "ae" || h == "aftereffects") o.app = host_app::after_effects;
            else if (h == "premiere" || h == "ppro") o.app = host_app::premiere_pro;
            else stand_in::usage_failure("--host is ae or premiere", usage_text);
        } else {
            r.unknown();
        }
    }
    if (!o.describe && !o.about && !o.output)
        stand_in::usage_failure("--output is needed", usage_text);
    return o;
}

// A command's result as the user hears of it: the effect's message when it
// asked for one to be shown, the host's refusals, and a failure for any
// error.
class reporter {
public:
    explicit reporter(effect_host& host) : host_(host) {}

    void expect(PF_Err err, const std::string& what)
    {
        if (const auto last = host_.last_command();
            last && (last->out.out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE) != 0 && last->out.return_msg[0] != 0)
            std::fprintf(stderr, "ae-host: the effect says: %s\n", last->out.return_msg);
        const auto refusals = host_.refusals();
        for (std::size_t i = shown_; i < refusals.size(); ++i)
            std::fprintf(stderr, "ae-host: refused %s (during %s): %s\n", refusals[i].call.c_str(),
                         command_name(refusals[i].command).c_str(), refusals[i].reason.c_str());
        shown_ = refusals.size();
        if (err != PF_Err_NONE)
            throw host_error("the effect's " + what + " failed with error " + std::to_string(err) + " ("
                                 + error_name(err) + ")",
                             exit_plugin_failed);
    }

    void finish()
    {
        expect(PF_Err_NONE, "");
        if (shown_ != 0)
            throw host_error("the effect made " + std::to_string(shown_) + " call(s) that the host refused (above)",
                             exit_plugin_failed);
    }

private:
    effect_host& host_;
    std::size_t shown_ = 0;
};

std::string type_name(PF_ParamType t)
{
    switch (t) {
    case PF_Param_LAYER: return "layer";
    case PF_Param_SLIDER: return "slider";
    case PF_Param_FLOAT_SLIDER: return "float slider";
    case PF_Param_CHECKBOX: return "checkbox";
    case PF_Param_COLOR: return "colour";
    case PF_Param_POPUP: return "popup";
    default: return "type " + std::to_string(t);
    }
}

void print_description(effect_host& host)
{
    std::printf("%s (match name \"%s\", %s, version 0x%08lX)\n", host.effect_name().c_str(),
                host.match_name().c_str(), name_of(host.config().app).c_str(),
                static_cast<unsigned long>(host.my_version()));
    if (!host.options_button_name().empty())
        std::printf("  options button \"%s\"\n", host.options_button_name().c_str());
    const auto declared = host.declared_parameters();
    for (std::size_t i = 1; i < declared.size(); ++i) {
        const auto& p = declared[i];
        std::printf("  %zu \"%s\" %s default %s", i, p.name.c_str(), type_name(p.def.param_type).c_str(),
                    value_text(p, default_value(p)).c_str());
        if (p.def.param_type == PF_Param_FLOAT_SLIDER)
            std::printf(" range %g..%g", p.def.u.fs_d.valid_min, p.def.u.fs_d.valid_max);
        if (p.def.param_type == PF_Param_SLIDER)
            std::printf(" range %ld..%ld", static_cast<long>(p.def.u.sd.valid_min),
                        static_cast<long>(p.def.u.sd.valid_max));
        if (p.def.param_type == PF_Param_POPUP)
            std::printf(" choices %s", p.popup_names.c_str());
        if ((p.def.ui_flags & PF_PUI_NO_ECW_UI) != 0)
            std::printf(" (hidden)");
        std::printf("\n");
    }
}

int run(const options& o)
{
    stand_in::plugin_log_tap log(o.verbose);
    host_config config;
    config.app = o.app;
    effect_host host(o.plugin, config);
    reporter report(host);

    report.expect(host.global_setup(), "global set-up");
    if (o.about) {
        report.expect(host.about(), "about command");
        std::printf("%s\n", host.about_text().c_str());
    }
    report.expect(host.params_setup(), "parameter set-up");
    if (o.describe)
        print_description(host);
    if (o.describe || !o.output) {
        report.finish();
        return 0;
    }
    if (o.depth == 16 && (host.out_flags() & PF_OutFlag_DEEP_COLOR_AWARE) == 0)
        throw host_error("the effect does not render 16-bit frames", exit_usage);

    const stand_in::picture source = o.input ? stand_in::read_png(*o.input) : stand_in::make_test_chart();
    effect_instance& instance = host.new_instance();
    instance.set_input(world_from_picture(source, o.depth, host.config().row_padding));

    project stored;
    if (o.project) {
        stored = read_project(*o.project);
        restore_values(host, instance, stored, *o.project);
    }
    if (!o.luts.empty()) {
        // The host authors the state and hands it over as stored sequence
        // data, from the project's or from a fresh instance's own.
        if (!stored.sequence_data) {
            report.expect(host.sequence_setup(instance), "sequence set-up");
            report.expect(host.sequence_flatten(instance), "sequence flatten");
            stored.sequence_data = instance.sequence_bytes();
        }
        stored.sequence_data = author_sequence_data(*stored.sequence_data, o.luts);
    }
    if (stored.sequence_data) {
        instance.set_sequence_bytes(*stored.sequence_data);
        report.expect(host.sequence_resetup(instance), "sequence re-setup");
    } else {
        report.expect(host.sequence_setup(instance), "sequence set-up");
    }
    if ((host.out_flags() & PF_OutFlag_SEND_UPDATE_PARAMS_UI) != 0)
        report.expect(host.update_params_ui(instance), "update-params-UI command");

    for (const auto& [name, value] : o.sets)
        report.expect(host.change_parameter(instance, name, value), "change of \"" + name + "\"");
    if (o.open_gui)
        report.expect(host.do_dialog(instance), "dialog command");

    world output(source.width, source.height, o.depth, host.config().row_padding);
    report.expect(host.render_frame(instance, output), "render");
    // The run's files take their places only once the whole run succeeded.
    stand_in::output_files files;
    files.add(*o.output, "the image",
              [&](stand_in::file_writer& out) { stand_in::write_png(out, picture_from_world(output), o.depth); });
    if (o.project) {
        report.expect(host.sequence_flatten(instance), "sequence flatten");
        files.add(*o.project, "the project", project_text(project_of(host, instance)));
    }
    report.expect(host.sequence_setdown(instance), "sequence set-down");
    report.expect(host.global_setdown(), "global set-down");
    report.finish();
    files.commit();
    return 0;
}

} // namespace

int main()
{
    return stand_in::run_program("ae-host", [](const std::vector<std::string>& args) { return run(parse(args)); });
}
