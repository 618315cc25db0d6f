// Loading the effect, sending its commands, and what the host keeps of them.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <tuple>

#include "tools/ae-host/host_state.h"

namespace ae_host {

std::atomic<host_state*> host_state::current{nullptr};
thread_local const command_context* host_state::calling = nullptr;
thread_local A_long host_state::generic_thread_index = -1;

namespace {

using stand_in::four_cc;
using stand_in::pipl_property;
using stand_in::utf8_of;

// The effect interface this host offers (in_data->version).
constexpr PF_SpecVersion host_spec_version{13, 28};

bool is_instance_command(PF_Cmd cmd)
{
    return cmd != PF_Cmd_ABOUT && cmd != PF_Cmd_GLOBAL_SETUP && cmd != PF_Cmd_GLOBAL_SETDOWN
        && cmd != PF_Cmd_PARAMS_SETUP;
}

std::string hex(std::uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", v);
    return text;
}

// The entry the PiPL names, checked as the real hosts check it.
PF_FilterProc entry_of(void* module, const stand_in::pipl& pipl, const std::string& what)
{
    const auto kind = pipl.int32(four_cc("kind"));
    if (!kind)
        throw host_error(what + " has a PiPL without a 'kind' property", exit_bad_input);
    if (static_cast<std::uint32_t>(*kind) != four_cc("eFKT")) {
        const auto k = static_cast<std::uint32_t>(*kind);
        const char code[5] = {char(k >> 24), char(k >> 16), char(k >> 8), char(k), 0};
        throw host_error(what + " is not an After Effects effect: its PiPL is of kind '" + code + "', not 'eFKT'",
                         exit_bad_input);
    }
    if (const pipl_property* wanted = pipl.find(four_cc("eSVR")); wanted != nullptr && wanted->data.size() >= 4) {
        std::int16_t major = 0, minor = 0;
        std::memcpy(&major, wanted->data.data(), 2);
        std::memcpy(&minor, wanted->data.data() + 2, 2);
        if (major > host_spec_version.major || (major == host_spec_version.major && minor > host_spec_version.minor))
            throw host_error(what + " needs effect interface " + std::to_string(major) + "." + std::to_string(minor)
                                 + "; the host offers " + std::to_string(host_spec_version.major) + "."
                                 + std::to_string(host_spec_version.minor),
                             exit_bad_input);
    }
    const auto name = pipl.c_string(four_cc("8664"));
    if (!name || name->empty())
        throw host_error(what + " has a PiPL that names no Windows x64 entry ('8664')", exit_bad_input);
    if (module == nullptr)
        return nullptr;
    auto* entry = reinterpret_cast<PF_FilterProc>(
        reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name->c_str())));
    if (entry == nullptr)
        throw host_error(what + " does not export the entry \"" + *name + "\" that its PiPL names", exit_bad_input);
    return entry;
}

} // namespace

A_long appl_id_of(host_app app) { return app == host_app::premiere_pro ? ae_four_cc("PrMr") : ae_four_cc("FXTC"); }

std::string name_of(host_app app) { return app == host_app::premiere_pro ? "Premiere Pro" : "After Effects"; }

std::string command_name(PF_Cmd cmd)
{
    static const char* const names[] = {
        "PF_Cmd_ABOUT", "PF_Cmd_GLOBAL_SETUP", "PF_Cmd_UNUSED_0", "PF_Cmd_GLOBAL_SETDOWN", "PF_Cmd_PARAMS_SETUP",
        "PF_Cmd_SEQUENCE_SETUP", "PF_Cmd_SEQUENCE_RESETUP", "PF_Cmd_SEQUENCE_FLATTEN", "PF_Cmd_SEQUENCE_SETDOWN",
        "PF_Cmd_DO_DIALOG", "PF_Cmd_FRAME_SETUP", "PF_Cmd_RENDER", "PF_Cmd_FRAME_SETDOWN",
        "PF_Cmd_USER_CHANGED_PARAM", "PF_Cmd_UPDATE_PARAMS_UI", "PF_Cmd_EVENT", "PF_Cmd_GET_EXTERNAL_DEPENDENCIES",
        "PF_Cmd_COMPLETELY_GENERAL",
    };
    if (cmd >= 0 && cmd < static_cast<PF_Cmd>(std::size(names)))
        return names[cmd];
    return "command " + std::to_string(cmd);
}

std::string error_name(PF_Err err)
{
    switch (err) {
    case PF_Err_NONE: return "PF_Err_NONE";
    case PF_Err_OUT_OF_MEMORY: return "PF_Err_OUT_OF_MEMORY";
    case PF_Err_INTERNAL_STRUCT_DAMAGED: return "PF_Err_INTERNAL_STRUCT_DAMAGED";
    case PF_Err_INVALID_INDEX: return "PF_Err_INVALID_INDEX";
    case PF_Err_UNRECOGNIZED_PARAM_TYPE: return "PF_Err_UNRECOGNIZED_PARAM_TYPE";
    case PF_Err_INVALID_CALLBACK: return "PF_Err_INVALID_CALLBACK";
    case PF_Err_BAD_CALLBACK_PARAM: return "PF_Err_BAD_CALLBACK_PARAM";
    case PF_Interrupt_CANCEL: return "PF_Interrupt_CANCEL";
    case PF_Err_CANNOT_PARSE_KEYFRAME_TEXT: return "PF_Err_CANNOT_PARSE_KEYFRAME_TEXT";
    default: return "error " + std::to_string(err);
    }
}

// ---------------------------------------------------------------------------
// host_state

void host_state::refuse(const std::string& call, const std::string& reason, const command_context* context)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (context == nullptr)
        context = calling;
    refusals.push_back({call, reason, context != nullptr ? context->cmd : -1});
}

command_context* host_state::context_of(PF_ProgPtr effect_ref, const char* call)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    for (auto& c : contexts)
        if (reinterpret_cast<PF_ProgPtr>(c.get()) == effect_ref)
            return c.get();
    refuse(call, effect_ref == nullptr ? "effect_ref is null" : "effect_ref is not that of a command now running");
    return nullptr;
}

PF_InData host_state::make_in_data(const command_options& o, instance_data* inst, const world* input) const
{
    PF_InData in{};
    in.quality = 1;   // high
    in.version = host_spec_version;
    in.appl_id = appl_id_of(config.app);
    in.num_params = params_declared ? static_cast<A_long>(declared.size()) : 1;
    in.current_time = config.current_time;
    in.time_step = config.time_step;
    in.total_time = config.total_time;
    in.local_time_step = config.time_step;
    in.time_scale = static_cast<A_u_long>(config.time_scale);
    in.width = input != nullptr ? input->width() : config.layer_width;
    in.height = input != nullptr ? input->height() : config.layer_height;
    in.extent_hint = {0, 0, in.width, in.height};
    in.downsample_x = in.downsample_y = in.pixel_aspect_ratio = {1, 1};
    in.global_data = global_data;
    in.sequence_data = inst != nullptr ? inst->sequence : nullptr;
    in.pica_basicP = o.null_basic_suite ? nullptr : const_cast<SPBasicSuite*>(basic_suite());
    return in;
}

// params[] as the host hands it over: its own copies, change flags clear,
// the input layer valid only at render.
std::vector<PF_ParamDef> host_state::param_copies(PF_Cmd cmd, instance_data* inst, const world* input) const
{
    std::vector<PF_ParamDef> copies;
    if (inst != nullptr)
        copies = inst->params;
    else if (params_declared)
        for (const auto& d : declared)
            copies.push_back(default_value(d));
    for (auto& c : copies)
        c.uu.change_flags = 0;
    if (!copies.empty()) {
        std::memset(&copies[0].u.ld, 0, sizeof copies[0].u.ld);
        if (cmd == PF_Cmd_RENDER && input != nullptr)
            copies[0].u.ld = input->def();
    }
    return copies;
}

void host_state::end_command(command_context* ctx, PF_Handle sequence_before, handle_block* sequence_block,
                             handle_block* global_block, const command_context& after)
{
    const int sequence_locks = ctx->sequence_locks, global_locks = ctx->global_locks;
    std::size_t left_out = 0;
    for (auto it = checkouts.begin(); it != checkouts.end();)
        if (it->context == ctx) {
            ++left_out;
            it = checkouts.erase(it);
        } else {
            ++it;
        }
    if (left_out != 0)
        refuse("checkin_param", "the effect left " + std::to_string(left_out) + " parameter(s) checked out", &after);
    for (auto it = contexts.begin(); it != contexts.end(); ++it)
        if (it->get() == ctx) {
            contexts.erase(it);   // ctx is gone from here on
            break;
        }

    // Each command answers for its own locks of the data it was handed
    // (commands of one instance may run at once on several threads).
    for (auto [h, b, own, what] : {std::tuple{sequence_before, sequence_block, sequence_locks, "sequence data"},
                                   std::tuple{global_data, global_block, global_locks, "global data"}}) {
        if (b == nullptr || handles.live(h) != b)
            continue;
        if (own > 0)
            refuse(what, std::string("the effect left its ") + what + " locked " + std::to_string(own)
                             + " more time(s) than it found it",
                   &after);
        if (own < 0)
            refuse(what, std::string("the effect unlocked its ") + what + " " + std::to_string(-own)
                             + " more time(s) than it locked it",
                   &after);
        b->locks = std::max(0, b->locks - 1);
    }
}

void host_state::adopt_returned_data(PF_Cmd cmd, instance_data* inst, const PF_OutData& out,
                                     PF_Handle sequence_before, const command_context& after)
{
    if (cmd == PF_Cmd_GLOBAL_SETUP || cmd == PF_Cmd_GLOBAL_SETDOWN) {
        if (out.global_data != nullptr && handles.live(out.global_data) == nullptr)
            refuse("global data", "the effect returned a handle the host did not make as its global data", &after);
        else
            global_data = cmd == PF_Cmd_GLOBAL_SETDOWN ? nullptr : out.global_data;
    }
    if (inst == nullptr)
        return;
    PF_Handle now = out.sequence_data;
    if (cmd == PF_Cmd_SEQUENCE_SETDOWN) {
        // The instance ends: whatever of its data the effect left stays
        // the host's, to dispose of with the instance.
        inst->sequence = handles.live(sequence_before) != nullptr ? sequence_before : nullptr;
    } else if (now != sequence_before) {
        if (now != nullptr && handles.live(now) == nullptr) {
            refuse("sequence data", "the effect returned a handle the host did not make (or one disposed of) as "
                                    "its sequence data", &after);
        } else {
            if (now != nullptr && handles.live(now)->locks > 0)
                refuse("sequence data", "the effect returned its sequence data locked", &after);
            // Data the effect replaced without disposing of it is the
            // host's to dispose of, as the real host does with flat data.
            if (handle_block* old = handles.live(sequence_before))
                dispose_handle_block(*old);
            inst->sequence = now;
        }
    } else if (sequence_before != nullptr && handles.live(sequence_before) == nullptr) {
        refuse("sequence data", "the effect disposed of its sequence data but left it in out_data", &after);
        inst->sequence = nullptr;
    }
}

void host_state::take_param_changes(PF_Cmd cmd, instance_data* inst, const std::vector<PF_ParamDef>& copies,
                                    command_record& record, const command_context& after)
{
    // After Effects takes values from params[] after user-changed-param
    // (its value changes go through streams everywhere else); Premiere
    // Pro also after the dialog.
    const bool honour =
        cmd == PF_Cmd_USER_CHANGED_PARAM || cmd == PF_Cmd_EVENT || (cmd == PF_Cmd_DO_DIALOG && premiere());
    for (std::size_t i = 1; i < copies.size() && i < inst->params.size(); ++i) {
        if ((copies[i].uu.change_flags & PF_ChangeFlag_CHANGED_VALUE) == 0)
            continue;
        if (!honour) {
            record.ignored_changes.push_back(static_cast<PF_ParamIndex>(i));
            continue;
        }
        if (copies[i].param_type != inst->params[i].param_type) {
            refuse("params", "the effect changed the type of parameter " + std::to_string(i), &after);
            continue;
        }
        if (copies[i].param_type == PF_Param_POPUP
            && (copies[i].u.pd.value < 1 || copies[i].u.pd.value > inst->params[i].u.pd.num_choices)) {
            refuse("params", "the effect set popup " + std::to_string(i) + " to entry "
                                 + std::to_string(copies[i].u.pd.value) + ", which it does not have", &after);
            continue;
        }
        copy_value(inst->params[i], copies[i]);
        record.applied_changes.push_back(static_cast<PF_ParamIndex>(i));
    }
}

PF_Err host_state::run(PF_Cmd cmd, int instance_id, const command_options& o, world* output, void* extra)
{
    std::unique_lock<std::recursive_mutex> lock(mutex);
    if (entry == nullptr)
        throw host_error("no effect is loaded", exit_usage);
    instance_data* inst = instance(instance_id);

    // Held for the whole command: a test may give the instance another input meanwhile.
    const std::shared_ptr<world> input_hold = inst != nullptr ? inst->input : nullptr;
    const world* input = input_hold.get();
    PF_InteractCallbacks inter = make_interact_callbacks();
    PF_UtilCallbacks utils = make_util_callbacks(config);
    PF_InData in = make_in_data(o, inst, input);
    in.inter = inter;
    in.utils = &utils;

    PF_OutData out{};
    out.global_data = global_data;
    out.sequence_data = in.sequence_data;
    if (cmd == PF_Cmd_FRAME_SETUP) {
        out.width = in.width;
        out.height = in.height;
    }
    const PF_OutData given = out;

    std::vector<PF_ParamDef> copies = param_copies(cmd, inst, input);
    std::vector<PF_ParamDef*> pointers;
    for (auto& c : copies)
        pointers.push_back(&c);
    const bool with_params = is_instance_command(cmd) && !o.null_params && !pointers.empty();

    PF_LayerDef output_def{};
    if (output != nullptr)
        output_def = output->def();
    const bool padding_before = output != nullptr && output->padding_intact();

    PF_UserChangedParamExtra changed_extra{};
    if (cmd == PF_Cmd_USER_CHANGED_PARAM && extra == nullptr && !o.null_extra)
        extra = &changed_extra;
    if (o.null_extra)
        extra = nullptr;

    // Handles handed to the effect are locked while it runs.
    const PF_Handle sequence_before = in.sequence_data;
    handle_block* sequence_block = handles.live(sequence_before);
    handle_block* global_block = handles.live(global_data);
    for (handle_block* b : {sequence_block, global_block})
        if (b != nullptr)
            ++b->locks;

    auto context = std::make_unique<command_context>();
    context->cmd = cmd;
    context->instance = instance_id;
    context->in_data = &in;
    context->sequence = sequence_before;
    context->global = global_data;
    in.effect_ref = reinterpret_cast<PF_ProgPtr>(context.get());
    command_context* ctx = context.get();
    contexts.push_back(std::move(context));

    lock.unlock();
    const command_context* outer = calling;
    calling = ctx;
    const PF_Err result = entry(cmd, &in, &out, with_params ? pointers.data() : nullptr,
                                output != nullptr ? &output_def : nullptr, extra);
    calling = outer;
    lock.lock();

    const command_context after{cmd, instance_id, nullptr};
    end_command(ctx, sequence_before, sequence_block, global_block, after);
    adopt_returned_data(cmd, inst, out, sequence_before, after);

    command_record record;
    record.cmd = cmd;
    record.instance = instance_id;
    record.result = result;
    record.given = given;
    record.out = out;
    if (inst != nullptr && with_params)
        take_param_changes(cmd, inst, copies, record, after);

    if (cmd == PF_Cmd_FRAME_SETUP && (out.width != in.width || out.height != in.height)
        && (out_flags & PF_OutFlag_I_EXPAND_BUFFER) == 0)
        refuse("out_data", "the effect changed the output size at frame set-up without PF_OutFlag_I_EXPAND_BUFFER",
               &after);
    if (padding_before && !output->padding_intact())
        refuse("output", "the effect wrote past the end of a row of the output world", &after);

    if (cmd == PF_Cmd_ABOUT)
        about_text = std::string(out.return_msg, strnlen(out.return_msg, sizeof out.return_msg));
    history.push_back(record);
    return result;
}

// ---------------------------------------------------------------------------
// effect_host

namespace {

std::unique_ptr<host_state> claim(effect_host& owner, host_config config)
{
    auto state = std::make_unique<host_state>(owner);
    state->config = config;
    host_state* expected = nullptr;
    if (!host_state::current.compare_exchange_strong(expected, state.get()))
        throw host_error("another stand-in host is running in this process", exit_usage);
    return state;
}

} // namespace

effect_host::effect_host(const std::filesystem::path& file, host_config config) : state_(claim(*this, config))
{
    try {
        state_->file = file;
        const std::string what = utf8_of(file);
        HMODULE module = LoadLibraryW(file.wstring().c_str());
        if (module == nullptr)
            throw host_error("cannot load the effect file " + what + " (error " + std::to_string(GetLastError())
                                 + ")",
                             exit_bad_input);
        state_->module = module;
        state_->loaded_module = true;
        try {
            state_->pipl = stand_in::read_pipl(module);
        } catch (const std::exception& e) {
            throw host_error(what + ": " + e.what(), exit_bad_input);
        }
        state_->entry = entry_of(module, state_->pipl, what);
    } catch (...) {
        if (state_->loaded_module)
            FreeLibrary(static_cast<HMODULE>(state_->module));
        host_state::current = nullptr;
        throw;
    }
}

effect_host::effect_host(PF_FilterProc entry, const std::vector<std::uint8_t>& pipl_bytes, host_config config,
                         void* module)
    : state_(claim(*this, config))
{
    state_->module = module != nullptr ? module : GetModuleHandleW(nullptr);
    try {
        state_->pipl = stand_in::parse_pipl(pipl_bytes);
        entry_of(nullptr, state_->pipl, "the linked effect");
        state_->entry = entry;
    } catch (const host_error&) {
        host_state::current = nullptr;
        throw;
    } catch (const std::exception& e) {
        host_state::current = nullptr;
        throw host_error(std::string("the linked effect: ") + e.what(), exit_bad_input);
    }
}

effect_host::~effect_host()
{
    try {
        // As the host quits: the instances end, then the effect.
        if (state_->set_up) {
            for (auto& inst : state_->instances)
                if (state_->handles.live(inst->sequence) != nullptr)
                    sequence_setdown(*inst->facade);
            global_setdown();
        }
    } catch (...) {
        // Unloading goes on whatever the effect did.
    }
    if (state_->loaded_module)
        FreeLibrary(static_cast<HMODULE>(state_->module));
    state_->window.stop();
    host_state::current = nullptr;
}

host_config& effect_host::config() { return state_->config; }
host_faults& effect_host::faults() { return state_->faults; }
const stand_in::pipl& effect_host::pipl() const { return state_->pipl; }
void* effect_host::module() const { return state_->module; }
const std::filesystem::path& effect_host::file() const { return state_->file; }
host_state& effect_host::state() { return *state_; }

std::string effect_host::effect_name() const { return state_->pipl.pascal_string(four_cc("name")).value_or(""); }
std::string effect_host::match_name() const { return state_->pipl.pascal_string(four_cc("eMNA")).value_or(""); }

void effect_host::withhold_suite(const std::string& name, std::int32_t version)
{
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    state_->withheld.insert({name, version});
}

void effect_host::offer_all_suites()
{
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    state_->withheld.clear();
}

PF_Err effect_host::send(PF_Cmd cmd, effect_instance* i, const command_options& o, world* output, void* extra)
{
    return state_->run(cmd, i != nullptr ? i->id() : -1, o, output, extra);
}

PF_Err effect_host::about() { return send(PF_Cmd_ABOUT); }

std::string effect_host::about_text() const
{
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    return state_->about_text;
}

PF_Err effect_host::global_setup(const command_options& o)
{
    const PF_Err err = send(PF_Cmd_GLOBAL_SETUP, nullptr, o);
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    const PF_OutData& out = state_->history.back().out;
    state_->my_version = out.my_version;
    state_->out_flags = out.out_flags;
    state_->out_flags2 = out.out_flags2;
    state_->set_up = err == PF_Err_NONE;
    if (err != PF_Err_NONE)
        return err;
    const command_context after{PF_Cmd_GLOBAL_SETUP, -1, nullptr};
    // The real hosts compare what the code says with what the PiPL said.
    const struct {
        std::uint32_t key;
        const char* name;
        std::uint32_t value;
        const char* what;
    } checks[] = {
        {four_cc("eVER"), "eVER", out.my_version, "my_version"},
        {four_cc("eGLO"), "eGLO", static_cast<std::uint32_t>(out.out_flags), "out_flags"},
        {four_cc("eGL2"), "eGL2", static_cast<std::uint32_t>(out.out_flags2), "out_flags2"},
    };
    for (const auto& c : checks) {
        const auto stated = state_->pipl.int32(c.key);
        if (!stated)
            state_->refuse("PiPL", std::string("the PiPL has no '") + c.name + "' property", &after);
        else if (static_cast<std::uint32_t>(*stated) != c.value)
            state_->refuse("PiPL", std::string("global set-up reports ") + c.what + " " + hex(c.value)
                                       + " but the PiPL's '" + c.name + "' says " + hex(std::uint32_t(*stated)),
                           &after);
    }
    if (!state_->pipl.pascal_string(four_cc("eMNA")))
        state_->refuse("PiPL", "the PiPL has no match name ('eMNA')", &after);
    return err;
}

PF_Err effect_host::global_setdown(const command_options& o)
{
    const PF_Err err = send(PF_Cmd_GLOBAL_SETDOWN, nullptr, o);
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    state_->set_up = false;
    return err;
}

PF_Err effect_host::params_setup(const command_options& o)
{
    {
        std::lock_guard<std::recursive_mutex> lock(state_->mutex);
        declared_parameter layer;
        layer.def.param_type = PF_Param_LAYER;
        layer.name = "Input";
        std::strcpy(layer.def.name, "Input");
        state_->declared.assign(1, layer);
        state_->params_declared = false;
        state_->options_button_name.clear();
        state_->registered_ui.clear();
    }
    const PF_Err err = send(PF_Cmd_PARAMS_SETUP, nullptr, o);
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    state_->params_declared = err == PF_Err_NONE;
    const A_long reported = state_->history.back().out.num_params;
    if (err == PF_Err_NONE && reported != static_cast<A_long>(state_->declared.size())) {
        const command_context after{PF_Cmd_PARAMS_SETUP, -1, nullptr};
        state_->refuse("out_data", "parameter set-up reports num_params " + std::to_string(reported) + " but added "
                                       + std::to_string(state_->declared.size() - 1)
                                       + " parameters to the input layer",
                       &after);
    }
    return err;
}

effect_instance& effect_host::new_instance()
{
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    if (!state_->params_declared)
        throw host_error("the effect has not declared its parameters yet", exit_usage);
    auto data = std::make_unique<instance_data>();
    for (const auto& d : state_->declared)
        data->params.push_back(default_value(d));
    const int id = static_cast<int>(state_->instances.size());
    data->facade.reset(new effect_instance(*this, id));
    effect_instance& facade = *data->facade;
    state_->instances.push_back(std::move(data));
    return facade;
}

std::vector<effect_instance*> effect_host::instances()
{
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    std::vector<effect_instance*> out;
    for (auto& i : state_->instances)
        out.push_back(i->facade.get());
    return out;
}

PF_Err effect_host::sequence_setup(effect_instance& i, const command_options& o)
{
    return send(PF_Cmd_SEQUENCE_SETUP, &i, o);
}

PF_Err effect_host::sequence_resetup(effect_instance& i, const command_options& o)
{
    return send(PF_Cmd_SEQUENCE_RESETUP, &i, o);
}

PF_Err effect_host::sequence_flatten(effect_instance& i, const command_options& o)
{
    if ((out_flags() & PF_OutFlag_SEQUENCE_DATA_NEEDS_FLATTENING) == 0)
        return PF_Err_NONE;
    return send(PF_Cmd_SEQUENCE_FLATTEN, &i, o);
}

PF_Err effect_host::sequence_setdown(effect_instance& i, const command_options& o)
{
    return send(PF_Cmd_SEQUENCE_SETDOWN, &i, o);
}

namespace {

void check_frame(host_state& s, effect_instance& i, world& output)
{
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    const auto& input = s.instance(i.id())->input;
    if (output.depth() == 32)
        throw host_error("the render command takes 8- and 16-bit worlds only", exit_usage);
    if (output.depth() == 16 && (s.out_flags & PF_OutFlag_DEEP_COLOR_AWARE) == 0)
        throw host_error("the effect does not render 16-bit worlds (it set no PF_OutFlag_DEEP_COLOR_AWARE)",
                         exit_usage);
    if (input != nullptr && (input->depth() != output.depth() || input->width() != output.width()
                             || input->height() != output.height()))
        throw host_error("the output world must have the input's size and depth", exit_usage);
}

} // namespace

PF_Err effect_host::frame_setup(effect_instance& i, world& output, const command_options& o)
{
    check_frame(*state_, i, output);
    return send(PF_Cmd_FRAME_SETUP, &i, o, &output);
}

PF_Err effect_host::render(effect_instance& i, world& output, const command_options& o)
{
    check_frame(*state_, i, output);
    return send(PF_Cmd_RENDER, &i, o, &output);
}

PF_Err effect_host::frame_setdown(effect_instance& i, world& output, const command_options& o)
{
    return send(PF_Cmd_FRAME_SETDOWN, &i, o, &output);
}

PF_Err effect_host::render_frame(effect_instance& i, world& output)
{
    if (const PF_Err err = frame_setup(i, output); err != PF_Err_NONE)
        return err;
    const PF_Err err = render(i, output);
    const PF_Err down = frame_setdown(i, output);
    return err != PF_Err_NONE ? err : down;
}

PF_Err effect_host::user_changed_param(effect_instance& i, PF_ParamIndex index, const command_options& o)
{
    {
        std::lock_guard<std::recursive_mutex> lock(state_->mutex);
        if (index < 1 || index >= static_cast<PF_ParamIndex>(state_->declared.size()))
            throw host_error("the effect has no parameter " + std::to_string(index), exit_usage);
        if ((state_->declared[index].def.flags & PF_ParamFlag_SUPERVISE) == 0)
            throw host_error("the effect does not supervise the parameter \"" + state_->declared[index].name + "\"",
                             exit_usage);
    }
    PF_UserChangedParamExtra extra{index};
    return send(PF_Cmd_USER_CHANGED_PARAM, &i, o, nullptr, &extra);
}

PF_Err effect_host::change_parameter(effect_instance& i, const std::string& name, const std::string& text)
{
    declared_parameter p;
    PF_ParamIndex index = parameter_index(name);
    {
        std::lock_guard<std::recursive_mutex> lock(state_->mutex);
        if (index < 1) {
            std::string known;
            for (std::size_t k = 1; k < state_->declared.size(); ++k)
                if (!value_text(state_->declared[k], default_value(state_->declared[k])).empty())
                    known += "\n  " + state_->declared[k].name;
            throw host_error("the effect has no parameter \"" + name + "\"; it has:" + known, exit_usage);
        }
        p = state_->declared[index];
    }
    i.set_param(index, value_of_text(p, text));
    PF_Err err = PF_Err_NONE;
    if ((p.def.flags & PF_ParamFlag_SUPERVISE) != 0)
        err = user_changed_param(i, index);
    if (err == PF_Err_NONE && (out_flags() & PF_OutFlag_SEND_UPDATE_PARAMS_UI) != 0)
        err = update_params_ui(i);
    return err;
}

PF_Err effect_host::update_params_ui(effect_instance& i, const command_options& o)
{
    {
        std::lock_guard<std::recursive_mutex> lock(state_->mutex);
        bool supervised = false;
        for (const auto& d : state_->declared)
            supervised = supervised || (d.def.flags & PF_ParamFlag_SUPERVISE) != 0;
        if ((state_->out_flags & PF_OutFlag_SEND_UPDATE_PARAMS_UI) == 0 && !supervised)
            throw host_error("the effect asked for no update-params-UI command", exit_usage);
    }
    return send(PF_Cmd_UPDATE_PARAMS_UI, &i, o);
}

PF_Err effect_host::do_dialog(effect_instance& i, const command_options& o)
{
    if ((out_flags() & PF_OutFlag_I_DO_DIALOG) == 0)
        throw host_error("the effect has no options dialog (it set no PF_OutFlag_I_DO_DIALOG)", exit_usage);
    return send(PF_Cmd_DO_DIALOG, &i, o);
}

// ---- what the effect declared and did

#define AE_HOST_LOCKED std::lock_guard<std::recursive_mutex> lock(state_->mutex)

bool effect_host::globally_set_up() const { AE_HOST_LOCKED; return state_->set_up; }
A_u_long effect_host::my_version() const { AE_HOST_LOCKED; return state_->my_version; }
PF_OutFlags effect_host::out_flags() const { AE_HOST_LOCKED; return state_->out_flags; }
PF_OutFlags2 effect_host::out_flags2() const { AE_HOST_LOCKED; return state_->out_flags2; }
std::vector<declared_parameter> effect_host::declared_parameters() const { AE_HOST_LOCKED; return state_->declared; }
std::string effect_host::options_button_name() const { AE_HOST_LOCKED; return state_->options_button_name; }
std::vector<PF_CustomUIInfo> effect_host::registered_ui() const { AE_HOST_LOCKED; return state_->registered_ui; }
std::vector<command_record> effect_host::history() const { AE_HOST_LOCKED; return state_->history; }
std::vector<stream_write> effect_host::stream_writes() const { AE_HOST_LOCKED; return state_->stream_writes; }
std::vector<param_ui_update> effect_host::param_ui_updates() const { AE_HOST_LOCKED; return state_->ui_updates; }
std::vector<iterate_record> effect_host::iterations() const { AE_HOST_LOCKED; return state_->iterations; }
std::vector<generic_iteration_record> effect_host::generic_iterations() const
{
    AE_HOST_LOCKED;
    return state_->generic_iterations;
}
std::vector<progress_report> effect_host::progress() const { AE_HOST_LOCKED; return state_->progress; }
std::vector<refusal> effect_host::refusals() const { AE_HOST_LOCKED; return state_->refusals; }
std::size_t effect_host::refusal_count() const { AE_HOST_LOCKED; return state_->refusals.size(); }
std::size_t effect_host::live_handles() const { AE_HOST_LOCKED; return state_->handles.live_count(); }
std::size_t effect_host::live_effect_refs() const { AE_HOST_LOCKED; return state_->effects.live_count(); }
std::size_t effect_host::live_streams() const { AE_HOST_LOCKED; return state_->streams.live_count(); }
std::size_t effect_host::live_frame_receipts() const { AE_HOST_LOCKED; return state_->receipts.live_count(); }
std::size_t effect_host::outstanding_checkouts() const { AE_HOST_LOCKED; return state_->checkouts.size(); }
std::size_t effect_host::color_transforms() const { AE_HOST_LOCKED; return state_->color_transforms; }

std::size_t effect_host::live_layer_render_options() const
{
    AE_HOST_LOCKED;
    return state_->render_options.live_count();
}

std::vector<const world*> effect_host::aegp_worlds() const
{
    AE_HOST_LOCKED;
    std::vector<const world*> out;
    state_->aegp_worlds.for_each_live([&](const world_object& w) {
        if (!w.in_receipt)
            out.push_back(w.pixels.get());
    });
    return out;
}

std::size_t effect_host::live_worlds() const
{
    AE_HOST_LOCKED;
    std::size_t n = state_->pf_worlds.size();
    state_->aegp_worlds.for_each_live([&](const world_object& w) { n += w.in_receipt ? 0 : 1; });
    return n;
}

std::optional<command_record> effect_host::last_command() const
{
    AE_HOST_LOCKED;
    if (state_->history.empty())
        return std::nullopt;
    return state_->history.back();
}

PF_ParamIndex effect_host::parameter_index(const std::string& name) const
{
    AE_HOST_LOCKED;
    for (std::size_t k = 1; k < state_->declared.size(); ++k)
        if (state_->declared[k].name == name)
            return static_cast<PF_ParamIndex>(k);
    return -1;
}

void effect_host::clear_records()
{
    AE_HOST_LOCKED;
    state_->history.clear();
    state_->stream_writes.clear();
    state_->ui_updates.clear();
    state_->iterations.clear();
    state_->generic_iterations.clear();
    state_->progress.clear();
    state_->refusals.clear();
    state_->color_transforms = 0;
}

std::map<std::string, int> effect_host::outstanding_suites() const
{
    AE_HOST_LOCKED;
    std::map<std::string, int> out;
    for (const auto& [key, n] : state_->acquired)
        if (n != 0)
            out[key.first + "/" + std::to_string(key.second)] = n;
    return out;
}

bool effect_host::handle_live(PF_Handle h) const { AE_HOST_LOCKED; return state_->handles.live(h) != nullptr; }

A_HandleSize effect_host::handle_size(PF_Handle h) const
{
    AE_HOST_LOCKED;
    const handle_block* b = state_->handles.live(h);
    return b != nullptr ? b->size : 0;
}

int effect_host::handle_lock_count(PF_Handle h) const
{
    AE_HOST_LOCKED;
    const handle_block* b = state_->handles.live(h);
    return b != nullptr ? b->locks : 0;
}

void* effect_host::main_window() { return state_->window.handle(); }

void effect_host::run_on_main_window_thread(const std::function<void()>& f) { state_->window.run(f); }

// ---------------------------------------------------------------------------
// effect_instance

#define AE_INSTANCE_LOCKED                                                                                             \
    host_state& s = host_.state();                                                                                     \
    std::lock_guard<std::recursive_mutex> lock(s.mutex);                                                               \
    instance_data& d = *s.instance(id_)

std::size_t effect_instance::param_count() const { AE_INSTANCE_LOCKED; return d.params.size(); }

PF_ParamDef effect_instance::param(PF_ParamIndex index) const
{
    AE_INSTANCE_LOCKED;
    if (index < 0 || static_cast<std::size_t>(index) >= d.params.size())
        throw host_error("the instance has no parameter " + std::to_string(index), exit_usage);
    return d.params[static_cast<std::size_t>(index)];
}

void effect_instance::set_param(PF_ParamIndex index, const PF_ParamDef& value)
{
    AE_INSTANCE_LOCKED;
    if (index < 1 || static_cast<std::size_t>(index) >= d.params.size())
        throw host_error("the instance has no parameter " + std::to_string(index), exit_usage);
    copy_value(d.params[static_cast<std::size_t>(index)], value);
}

void effect_instance::set_input(std::shared_ptr<world> input) { AE_INSTANCE_LOCKED; d.input = std::move(input); }
std::shared_ptr<world> effect_instance::input() const { AE_INSTANCE_LOCKED; return d.input; }

PF_Handle effect_instance::sequence_data() const
{
    AE_INSTANCE_LOCKED;
    return s.handles.live(d.sequence) != nullptr ? d.sequence : nullptr;
}

std::vector<std::uint8_t> effect_instance::sequence_bytes() const
{
    AE_INSTANCE_LOCKED;
    const handle_block* b = s.handles.live(d.sequence);
    if (b == nullptr)
        return {};
    const auto* p = static_cast<const std::uint8_t*>(b->data);
    return std::vector<std::uint8_t>(p, p + b->size);
}

void effect_instance::set_sequence_bytes(const std::vector<std::uint8_t>& bytes)
{
    AE_INSTANCE_LOCKED;
    if (handle_block* old = s.handles.live(d.sequence))
        s.dispose_handle_block(*old);
    handle_block* b = s.make_handle(bytes.size());
    if (b == nullptr)
        throw std::bad_alloc();
    if (!bytes.empty())
        std::memcpy(b->data, bytes.data(), bytes.size());
    d.sequence = b->handle();
}

AEGP_DynStreamFlags effect_instance::stream_flags(PF_ParamIndex index) const
{
    AE_INSTANCE_LOCKED;
    const auto it = d.stream_flags.find(index);
    return it != d.stream_flags.end() ? it->second : 0;
}

bool effect_instance::stream_hidden(PF_ParamIndex index) const
{
    return (stream_flags(index) & AEGP_DynStreamFlag_HIDDEN) != 0;
}

std::optional<AEGP_ColorVal> effect_instance::stream_color(PF_ParamIndex index) const
{
    AE_INSTANCE_LOCKED;
    const auto it = d.stream_colors.find(index);
    if (it == d.stream_colors.end())
        return std::nullopt;
    return it->second;
}

} // namespace ae_host
