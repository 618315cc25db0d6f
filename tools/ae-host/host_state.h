// The stand-in host's own state, shared by its source files: the loaded
// effect, the declared parameters, the instances, the handles, worlds and
// AEGP objects it handed out, and its records. One exists at a time; the
// callbacks, which carry no host pointer of their own, reach it through
// `host_state::current`.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tools/ae-host/ae_host.h"
#include "tools/ae-host/main_window.h"
#include "tools/host-common/worker_pool.h"

namespace ae_host {

// Objects behind opaque handles. Disposed objects stay in the table, so that
// a stale handle is recognised and refused rather than read.
template <typename T>
class object_table {
public:
    template <typename... A>
    T* make(A&&... args)
    {
        auto p = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = p.get();
        all_.emplace(raw, std::move(p));
        order_.push_back(raw);
        return raw;
    }
    // The live object behind a handle, or null.
    T* live(const void* handle) const
    {
        const auto it = all_.find(handle);
        return it != all_.end() && it->second->live ? it->second.get() : nullptr;
    }
    bool known(const void* handle) const { return all_.count(handle) != 0; }
    std::size_t live_count() const
    {
        std::size_t n = 0;
        for (const auto& [k, v] : all_)
            n += v->live ? 1 : 0;
        return n;
    }
    // In the order they were made.
    template <typename F>
    void for_each_live(F&& f) const
    {
        for (T* o : order_)
            if (o->live)
                f(*o);
    }

private:
    std::unordered_map<const void*, std::unique_ptr<T>> all_;
    std::vector<T*> order_;
};

// Memory whose last byte lies right before a page the process may not
// touch, so that reading or writing past the end of a handle (or into one
// disposed of) ends the process at once instead of reading what lies there.
struct guarded_memory {
    void* base = nullptr;
    std::size_t reserved = 0;
    std::uint8_t* data = nullptr;       // null when the memory could not be had
};
guarded_memory guarded_allocate(std::size_t size);
// Gives the pages back but keeps their addresses reserved, so that a pointer
// kept into them still faults and never reaches memory made since.
void guarded_retire(guarded_memory& m);
void guarded_release(guarded_memory& m);

// A PF_Handle is the address of `data`: dereferenced once it gives the
// block, as the effect expects.
struct handle_block {
    void* data = nullptr;               // first: the handle points here
    A_HandleSize size = 0;
    int locks = 0;
    bool live = true;
    guarded_memory memory;
    std::vector<guarded_memory> retired;   // the blocks before each resize, and the last one once disposed of

    handle_block() = default;
    handle_block(const handle_block&) = delete;
    handle_block& operator=(const handle_block&) = delete;
    ~handle_block()
    {
        guarded_release(memory);
        for (auto& m : retired)
            guarded_release(m);
    }
    PF_Handle handle() { return reinterpret_cast<PF_Handle>(&data); }
};
static_assert(offsetof(handle_block, data) == 0, "a handle must be the address of its block");

struct world_object {                   // an AEGP world
    std::unique_ptr<world> pixels;
    AEGP_WorldType type = AEGP_WorldType_8;
    bool live = true;
    bool in_receipt = false;            // owned by a frame receipt, not disposable
};

struct effect_object {                  // an AEGP effect reference
    int instance = -1;
    bool live = true;
};

struct stream_object {
    int instance = -1;
    PF_ParamIndex index = 0;
    bool live = true;
};

struct layer_render_options_object {
    int instance = -1;
    bool live = true;
};

struct receipt_object {
    world_object* world = nullptr;
    bool live = true;
};

// What every command carries: effect_ref points to it.
struct command_context {
    PF_Cmd cmd = 0;
    int instance = -1;
    PF_InData* in_data = nullptr;
    // The data handed over, and the effect's own locks of it less its
    // unlocks during this command: commands of one instance on several
    // threads each keep their own count.
    PF_Handle sequence = nullptr;
    PF_Handle global = nullptr;
    mutable int sequence_locks = 0;
    mutable int global_locks = 0;

    // A lock (+1) or unlock (-1) of h by the effect on this command's thread.
    void count_lock(PF_Handle h, int delta) const
    {
        if (h != nullptr && h == sequence)
            sequence_locks += delta;
        if (h != nullptr && h == global)
            global_locks += delta;
    }
};

struct instance_data {
    std::vector<PF_ParamDef> params;              // [0] the input layer
    std::shared_ptr<world> input;
    PF_Handle sequence = nullptr;
    std::map<PF_ParamIndex, AEGP_DynStreamFlags> stream_flags;
    std::map<PF_ParamIndex, AEGP_ColorVal> stream_colors;
    std::unique_ptr<effect_instance> facade;
};

struct checkout {
    PF_ParamDef* param = nullptr;                 // the effect's record
    std::unique_ptr<world> layer;                 // a checked-out layer's pixels
    int instance = -1;
    const command_context* context = nullptr;     // the command it was checked out in
};

struct host_state {
    static std::atomic<host_state*> current;
    // The command the calling thread is running (for the calls that carry
    // no effect_ref), or null.
    static thread_local const command_context* calling;
    // The thread index of the iterate_generic call the calling thread runs,
    // or -1.
    static thread_local A_long generic_thread_index;

    explicit host_state(effect_host& owner) : owner(owner) {}

    effect_host& owner;
    mutable std::recursive_mutex mutex;
    host_config config;
    host_faults faults;

    // The effect
    void* module = nullptr;
    bool loaded_module = false;         // loaded by the host, freed at its end
    std::filesystem::path file;
    PF_FilterProc entry = nullptr;
    stand_in::pipl pipl;

    // What global and parameter set-up gave
    bool set_up = false;
    bool params_declared = false;
    A_u_long my_version = 0;
    PF_OutFlags out_flags = 0;
    PF_OutFlags2 out_flags2 = 0;
    PF_Handle global_data = nullptr;
    std::vector<declared_parameter> declared;
    std::string options_button_name;
    std::vector<PF_CustomUIInfo> registered_ui;
    std::string about_text;

    std::vector<std::unique_ptr<instance_data>> instances;

    // Objects handed out
    object_table<handle_block> handles;
    std::unordered_map<const void*, std::unique_ptr<world>> pf_worlds;   // new_world, by data pointer
    object_table<world_object> aegp_worlds;
    object_table<effect_object> effects;
    object_table<stream_object> streams;
    object_table<layer_render_options_object> render_options;
    object_table<receipt_object> receipts;
    std::vector<checkout> checkouts;
    std::vector<std::unique_ptr<command_context>> contexts;   // of the commands running now
    std::map<std::pair<std::string, std::int32_t>, int> acquired;
    std::set<std::pair<std::string, std::int32_t>> withheld;
    std::size_t color_transforms = 0;
    // The active composition and its view: addresses that stand for them.
    char item_token = 0;
    char view_token = 0;

    main_window_thread window;
    // The threads of iterate, iterate16 and iterate_generic.
    stand_in::worker_pool pool;

    // Records
    std::vector<command_record> history;
    std::vector<stream_write> stream_writes;
    std::vector<param_ui_update> ui_updates;
    std::vector<iterate_record> iterations;
    std::vector<generic_iteration_record> generic_iterations;
    std::vector<progress_report> progress;
    std::vector<refusal> refusals;

    bool premiere() const { return config.app == host_app::premiere_pro; }

    // Records a refusal during `context`'s command (null: the calling
    // thread's, if any).
    void refuse(const std::string& call, const std::string& reason, const command_context* context = nullptr);
    // The running command that effect_ref stands for, or null (refused).
    command_context* context_of(PF_ProgPtr effect_ref, const char* call);
    instance_data* instance(int id) { return id >= 0 && id < int(instances.size()) ? instances[id].get() : nullptr; }

    // Handles (the PF Handle suite and the utility callbacks share these).
    // make_handle fails only for want of memory (null); new_handle is the
    // effect's call, with the faults a test asked for.
    handle_block* make_handle(A_HandleSize size);
    PF_Handle new_handle(A_HandleSize size);
    handle_block* live_handle(PF_Handle h, const char* call);
    void dispose_handle_block(handle_block& b);

    PF_Err run(PF_Cmd cmd, int instance, const command_options& o, world* output, void* extra);

private:
    // run's stages: what the effect is handed, then what the host makes of
    // what it did, each checked as the real host would.
    PF_InData make_in_data(const command_options& o, instance_data* inst, const world* input) const;
    std::vector<PF_ParamDef> param_copies(PF_Cmd cmd, instance_data* inst, const world* input) const;
    // The checkouts and handle locks a command left, then the command's context gone.
    void end_command(command_context* ctx, PF_Handle sequence_before, handle_block* sequence_block,
                     handle_block* global_block, const command_context& after);
    // The global and sequence data the effect hands back.
    void adopt_returned_data(PF_Cmd cmd, instance_data* inst, const PF_OutData& out, PF_Handle sequence_before,
                             const command_context& after);
    // The parameter values the effect changed in its copies, where the host takes them.
    void take_param_changes(PF_Cmd cmd, instance_data* inst, const std::vector<PF_ParamDef>& copies,
                            command_record& record, const command_context& after);
};

// The running host in a callback, or `fail` when none runs (the effect
// called after it went); holds the host's lock for the rest of the block.
#define AE_HOST_OR(fail)                                                                                               \
    host_state* s = host_state::current.load();                                                                        \
    if (s == nullptr)                                                                                                  \
        return fail;                                                                                                   \
    std::lock_guard<std::recursive_mutex> lock(s->mutex)

// The live object behind a handle the effect passes; null, and refused
// naming `what` and why, for a null, stale or foreign handle.
template <typename T>
T* live_object(host_state& s, const object_table<T>& table, const void* h, const char* call, const char* what)
{
    if (T* o = table.live(h))
        return o;
    s.refuse(call, std::string("the ") + what + (h == nullptr ? " is null"
                                                 : table.known(h) ? " was disposed of"
                                                                  : " was not made by the host"),
             host_state::calling);
    return nullptr;
}

// The tables the effect gets.
const SPBasicSuite* basic_suite();
// After Effects offers iterate_generic (unless the configuration withholds
// it); Premiere Pro's utility callbacks leave it null, as the published
// interface promises it only in After Effects.
PF_UtilCallbacks make_util_callbacks(const host_config& config);
PF_InteractCallbacks make_interact_callbacks();
const PF_ANSICallbacksSuite1& ansi_suite();   // the PF ANSI suite: the utility callbacks' ANSI functions
extern const PF_HandleSuite1 handle_suite_table;   // the utility callbacks' handle functions

// Value fields of `from` into `to`, leaving the host's name pointers.
void copy_value(PF_ParamDef& to, const PF_ParamDef& from);
// The copy the host keeps of a parameter the effect adds; an empty string
// when it takes it, else why not.
std::string declare(const PF_ParamDef& def, const std::vector<declared_parameter>& so_far, declared_parameter& out);

} // namespace ae_host
