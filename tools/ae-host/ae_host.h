// The stand-in After Effects / Premiere Pro host: loads an effect file, finds
// its entry through the PiPL, and drives it through the command set with the
// callbacks and suites a real host offers, as strictly as the real host: a
// call the real host would refuse is refused with an error code and recorded
// (refusals()), so a test can assert that none happened.
//
// One host exists in a process at a time (as the plug-in file is loaded once
// per process). Commands may come from several threads at once; everything
// the host records is guarded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sdk/ae/ae_effect.h"
#include "sdk/ae/ae_suites.h"
#include "tools/ae-host/world.h"
#include "tools/host-common/host_error.h"
#include "tools/host-common/pipl.h"

namespace ae_host {

using stand_in::exit_bad_input;
using stand_in::exit_plugin_failed;
using stand_in::exit_usage;
using stand_in::host_error;

enum class host_app { after_effects, premiere_pro };

A_long appl_id_of(host_app app);            // 'FXTC' or 'PrMr'
std::string name_of(host_app app);          // "After Effects" or "Premiere Pro"
std::string command_name(PF_Cmd cmd);       // "PF_Cmd_RENDER", or the number
std::string error_name(PF_Err err);         // "PF_Err_OUT_OF_MEMORY", or the number

// The parameter list the effect declared, as the host copied it: the names of
// popup choices and the checkbox text point into the strings here, never into
// the effect's memory. Entry 0 is the input layer the host adds itself.
struct declared_parameter {
    PF_ParamDef def{};
    std::string name;
    std::string popup_names;                 // as added, '|' between choices
    std::vector<std::string> choices;        // popup entries, 1-based in the host's values
    std::string checkbox_text;
};

// A call the host refused, or a fault it found after a command.
struct refusal {
    std::string call;        // "host_lock_handle", "AcquireSuite", "sequence data", ...
    std::string reason;
    PF_Cmd command = -1;     // the command that was running, -1 outside any
};

// One command as the host sent it.
struct command_record {
    PF_Cmd cmd = 0;
    int instance = -1;       // -1 for the global commands
    PF_Err result = 0;
    PF_OutData given{};      // as the host handed it over
    PF_OutData out{};        // as the effect left it
    std::vector<PF_ParamIndex> applied_changes;   // values taken from params[] afterwards
    std::vector<PF_ParamIndex> ignored_changes;   // change flags the host did not honour
};

struct stream_write {
    int instance = -1;
    PF_ParamIndex index = 0;       // host parameter index
    PF_ParamType param_type = 0;
    AEGP_StreamVal2 value{};       // as the effect gave it
    PF_Cmd command = -1;
};

struct param_ui_update {
    int instance = -1;
    PF_ParamIndex index = 0;
    PF_ParamDef def{};             // as given (pointers are the effect's)
    std::string name;
    PF_Cmd command = -1;
};

struct iterate_record {
    int depth = 8;
    PF_Rect area{};                 // the pixels visited
    A_long progress_base = 0, progress_final = 0;
    std::map<unsigned long, A_long> rows_by_thread;   // thread id → rows done
    PF_Err result = 0;
};

// One iterate_generic call: how many iterations it was asked for
// (PF_Iterations_ONCE_PER_PROCESSOR: one per thread) and how many calls of
// the effect's function each thread index made.
struct generic_iteration_record {
    A_long iterations = 0;
    std::map<A_long, A_long> calls_by_thread_index;
    PF_Err result = 0;
};

struct progress_report {
    A_long current = 0, total = 0;
    bool from_effect = false;       // the effect's own progress call, not iterate's
    bool in_iterate_generic = false;   // made by thread index 0 inside iterate_generic
};

// How the host behaves; set before loading or between commands.
struct host_config {
    host_app app = host_app::after_effects;
    unsigned iterate_threads = 0;   // iterate's and iterate_generic's threads; 0: one per processor
    bool offer_iterate_generic = true;   // After Effects only: Premiere Pro never offers it
    A_long row_padding = 16;        // bytes after each row of the worlds the host makes
    A_long current_time = 0, time_step = 1, time_scale = 30, total_time = 300;
    A_long layer_width = 1920, layer_height = 1080;   // in_data's size when an instance has no input
    bool active_item = true;        // After Effects: an active composition...
    bool item_has_view = true;      // ...with a most recently used view
    bool view_has_color_transform = false;
};

// Faults a test can make the host produce.
struct host_faults {
    int fail_new_handles = 0;       // the next N host_new_handle calls give null
    int fail_locks = 0;             // the next N host_lock_handle calls give null
    int fail_resizes = 0;           // the next N host_resize_handle calls fail with PF_Err_OUT_OF_MEMORY
    PF_Err iterate_error = 0;       // iterate and iterate16 stop with this error (PF_Interrupt_CANCEL: an interrupt)...
    A_long iterate_error_after_rows = 0;   // ...once this many rows are done
    bool interrupt = false;         // abort and progress report PF_Interrupt_CANCEL; iterate stops with it
    PF_Err generic_error = 0;       // iterate_generic fails with this before it calls the effect
    bool fail_effect_refs = false;  // AEGP_GetNewEffectForEffect fails
    bool fail_layer_renders = false;   // AEGP_RenderAndCheckoutLayerFrame fails
    bool fail_checkouts = false;    // checkout_param fails
};

// What a command is sent with, beyond the host's usual records.
struct command_options {
    bool null_basic_suite = false;  // in_data->pica_basicP null
    bool null_params = false;       // params null
    bool null_extra = false;        // extra null, also where the command has one
};

class effect_host;

// One effect instance: its host parameter values, its input layer and its
// sequence data. Made by effect_host::new_instance, owned by the host.
class effect_instance {
public:
    int id() const { return id_; }

    // Host parameter values; [0] is the input layer.
    std::size_t param_count() const;
    PF_ParamDef param(PF_ParamIndex index) const;
    // Sets a value as the user would (no command is sent; see
    // effect_host::change_parameter). Only the value fields are taken.
    void set_param(PF_ParamIndex index, const PF_ParamDef& value);

    // The input layer: params[0] at render, checkout_param(0) and the AEGP
    // layer render of the dialog. Null: a layer set to none.
    void set_input(std::shared_ptr<world> input);
    std::shared_ptr<world> input() const;

    PF_Handle sequence_data() const;                 // null when it has none
    std::vector<std::uint8_t> sequence_bytes() const;
    // Gives the instance new sequence data of these bytes in a host handle,
    // as a stored project brings it (send sequence_resetup afterwards); its
    // old data, when the effect left any, is disposed of by the host.
    void set_sequence_bytes(const std::vector<std::uint8_t>& bytes);

    // AEGP stream state of a host parameter.
    AEGP_DynStreamFlags stream_flags(PF_ParamIndex index) const;
    bool stream_hidden(PF_ParamIndex index) const;
    // The colour a colour stream was last set to (as doubles, alpha first).
    std::optional<AEGP_ColorVal> stream_color(PF_ParamIndex index) const;

private:
    friend class effect_host;
    friend struct host_state;
    effect_instance(effect_host& host, int id) : host_(host), id_(id) {}
    effect_host& host_;
    int id_;
};

class effect_host {
public:
    // Loads the effect file with LoadLibrary and finds its entry through the
    // PiPL. host_error(exit_bad_input) for a file that cannot be loaded or
    // whose PiPL is missing, damaged, not of kind 'eFKT' or names no
    // exported entry; host_error(exit_usage) while another host exists.
    explicit effect_host(const std::filesystem::path& file, host_config config = {});
    // An effect linked into this program (tests that reach into the effect
    // while it runs): its entry, the PiPL bytes that would describe it (read
    // and checked as from a file), and the module that holds its resources
    // (PF_PlatData_RES_DLLINSTANCE; null: this program's own).
    effect_host(PF_FilterProc entry, const std::vector<std::uint8_t>& pipl_bytes, host_config config = {},
                void* module = nullptr);
    // Sends sequence set-down to the instances that still have sequence data
    // and global set-down when global set-up ran, then unloads the file.
    ~effect_host();
    effect_host(const effect_host&) = delete;
    effect_host& operator=(const effect_host&) = delete;

    host_config& config();
    host_faults& faults();
    const stand_in::pipl& pipl() const;
    void* module() const;                          // the effect's HMODULE
    const std::filesystem::path& file() const;
    std::string effect_name() const;               // the PiPL's 'name'
    std::string match_name() const;                // the PiPL's 'eMNA'

    // The suites the basic suite refuses although the host has them;
    // version -1 withholds every version of that name.
    void withhold_suite(const std::string& name, std::int32_t version = -1);
    void offer_all_suites();

    // ---- commands. Each returns the effect's result; what the effect left
    // in out_data is in last_command() and history().

    PF_Err about();
    std::string about_text() const;                // return_msg of the last about
    PF_Err global_setup(const command_options& o = {});
    PF_Err global_setdown(const command_options& o = {});
    PF_Err params_setup(const command_options& o = {});

    // A new instance with the declared defaults (after parameter set-up).
    effect_instance& new_instance();
    std::vector<effect_instance*> instances();

    PF_Err sequence_setup(effect_instance& i, const command_options& o = {});
    PF_Err sequence_resetup(effect_instance& i, const command_options& o = {});
    // Sent only when the effect asked for flattening, as the real host does;
    // otherwise the sequence data is kept as it is and 0 is returned.
    PF_Err sequence_flatten(effect_instance& i, const command_options& o = {});
    PF_Err sequence_setdown(effect_instance& i, const command_options& o = {});

    // One frame of the instance's input into `output` (the input's size and
    // depth, 8 or 16 bits; 16 only for an effect that declared deep colour).
    PF_Err frame_setup(effect_instance& i, world& output, const command_options& o = {});
    PF_Err render(effect_instance& i, world& output, const command_options& o = {});
    PF_Err frame_setdown(effect_instance& i, world& output, const command_options& o = {});
    // Frame set-up, render and frame set-down (set-down whenever set-up
    // succeeded); the first error.
    PF_Err render_frame(effect_instance& i, world& output);

    // The user changed host parameter `index`: user-changed-param with its
    // extra record (only for a supervised parameter).
    PF_Err user_changed_param(effect_instance& i, PF_ParamIndex index, const command_options& o = {});
    // Sets the parameter from text (value_text form), then sends
    // user-changed-param when it is supervised and update-params-UI when the
    // effect asked for it. host_error(exit_usage) for a name or text that is
    // none of the effect's.
    PF_Err change_parameter(effect_instance& i, const std::string& name, const std::string& text);
    PF_Err update_params_ui(effect_instance& i, const command_options& o = {});
    // The options dialog (for an effect that has one), with the host's main
    // window and the instance's input as the frame to grab.
    PF_Err do_dialog(effect_instance& i, const command_options& o = {});

    // Any command, as it is (no check that the effect asked for it).
    PF_Err send(PF_Cmd cmd, effect_instance* i = nullptr, const command_options& o = {}, world* output = nullptr,
                void* extra = nullptr);

    // ---- what the effect declared and did

    bool globally_set_up() const;
    A_u_long my_version() const;
    PF_OutFlags out_flags() const;
    PF_OutFlags2 out_flags2() const;
    std::vector<declared_parameter> declared_parameters() const;   // [0] the input layer
    PF_ParamIndex parameter_index(const std::string& name) const;  // -1 when none
    std::string options_button_name() const;                       // empty when never set
    std::vector<PF_CustomUIInfo> registered_ui() const;

    std::optional<command_record> last_command() const;
    std::vector<command_record> history() const;
    std::vector<stream_write> stream_writes() const;
    std::vector<param_ui_update> param_ui_updates() const;
    std::vector<iterate_record> iterations() const;
    std::vector<generic_iteration_record> generic_iterations() const;
    std::vector<progress_report> progress() const;
    std::vector<refusal> refusals() const;
    std::size_t refusal_count() const;
    // Clears the records above (not the effect's state).
    void clear_records();

    // Live objects, for leak checks.
    std::size_t live_handles() const;
    std::size_t live_worlds() const;               // new_world and AEGP worlds not disposed of
    std::size_t live_effect_refs() const;
    std::size_t live_streams() const;
    std::size_t live_frame_receipts() const;
    std::size_t live_layer_render_options() const;
    std::size_t outstanding_checkouts() const;
    // Suites acquired and not released, by "name/version".
    std::map<std::string, int> outstanding_suites() const;
    std::size_t color_transforms() const;          // AEGP_XformWorkingToViewColorSpace calls
    // The AEGP worlds the effect made (AEGP_New) and has not disposed of, in
    // the order it made them; valid until it disposes of them.
    std::vector<const world*> aegp_worlds() const;

    // A handle's bytes, size and lock count as the host keeps them.
    bool handle_live(PF_Handle h) const;
    A_HandleSize handle_size(PF_Handle h) const;
    int handle_lock_count(PF_Handle h) const;

    // The visible main window (made on its own thread when first asked for)
    // and a way to run a function on that thread and wait for it.
    void* main_window();
    void run_on_main_window_thread(const std::function<void()>& f);

    struct host_state& state();

private:
    std::unique_ptr<struct host_state> state_;
};

// The value a new instance starts with: the declared default, the popup
// names and checkbox text pointing into the host's copies.
PF_ParamDef default_value(const declared_parameter& p);

// A host parameter's value as text (what --set and the project file take):
// float sliders and sliders a number, checkboxes "on" or "off", popups the
// choice's text, colours "red green blue alpha" from 0 to 255.
std::string value_text(const declared_parameter& p, const PF_ParamDef& value);
// The value of text for the parameter; host_error(exit_usage) naming the
// parameter and what it takes when the text is none of its values.
PF_ParamDef value_of_text(const declared_parameter& p, const std::string& text);

} // namespace ae_host
