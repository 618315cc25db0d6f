// The callbacks in PF_InData: handles, the interaction callbacks (parameters,
// check-out, progress), the utility callbacks (worlds, iterate, platform
// data) and the ANSI table.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <thread>

#include "tools/ae-host/host_state.h"

namespace ae_host {

namespace {

constexpr A_HandleSize largest_handle = A_HandleSize{1} << 31;

host_state* host() { return host_state::current.load(); }

// ---- handles

PF_Handle cb_new_handle(A_HandleSize size)
{
    AE_HOST_OR(nullptr);
    return s->new_handle(size);
}

void* cb_lock_handle(PF_Handle h)
{
    AE_HOST_OR(nullptr);
    handle_block* b = s->live_handle(h, "host_lock_handle");
    if (b == nullptr)
        return nullptr;
    if (s->faults.fail_locks > 0) {
        --s->faults.fail_locks;
        return nullptr;
    }
    ++b->locks;
    if (const command_context* c = host_state::calling)
        c->count_lock(h, +1);
    return b->data;
}

void cb_unlock_handle(PF_Handle h)
{
    AE_HOST_OR();
    handle_block* b = s->live_handle(h, "host_unlock_handle");
    if (b == nullptr)
        return;
    if (b->locks == 0) {
        s->refuse("host_unlock_handle", "the handle is not locked");
        return;
    }
    --b->locks;
    if (const command_context* c = host_state::calling)
        c->count_lock(h, -1);
}

void cb_dispose_handle(PF_Handle h)
{
    AE_HOST_OR();
    if (handle_block* b = s->live_handle(h, "host_dispose_handle"))
        s->dispose_handle_block(*b);
}

A_HandleSize cb_get_handle_size(PF_Handle h)
{
    AE_HOST_OR(0);
    handle_block* b = s->live_handle(h, "host_get_handle_size");
    return b != nullptr ? b->size : 0;
}

PF_Err cb_resize_handle(A_HandleSize new_size, PF_Handle* hp)
{
    AE_HOST_OR(PF_Err_BAD_CALLBACK_PARAM);
    if (hp == nullptr) {
        s->refuse("host_resize_handle", "the address of the handle is null");
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    handle_block* b = s->live_handle(*hp, "host_resize_handle");
    if (b == nullptr)
        return PF_Err_BAD_CALLBACK_PARAM;
    if (s->faults.fail_resizes > 0 || new_size > largest_handle) {
        s->faults.fail_resizes = std::max(0, s->faults.fail_resizes - 1);
        return PF_Err_OUT_OF_MEMORY;
    }
    // The block always moves, so a pointer kept from before the resize shows.
    guarded_memory moved = guarded_allocate(static_cast<std::size_t>(new_size));
    if (moved.data == nullptr)
        return PF_Err_OUT_OF_MEMORY;
    std::memcpy(moved.data, b->data, static_cast<std::size_t>(std::min(new_size, b->size)));
    guarded_retire(b->memory);
    b->retired.push_back(b->memory);
    b->memory = moved;
    b->data = moved.data;
    b->size = new_size;
    return PF_Err_NONE;
}

// ---- interaction callbacks

PF_Err cb_add_param(PF_ProgPtr effect_ref, PF_ParamIndex index, PF_ParamDefPtr def)
{
    AE_HOST_OR(PF_Err_BAD_CALLBACK_PARAM);
    command_context* c = s->context_of(effect_ref, "add_param");
    if (c == nullptr)
        return PF_Err_BAD_CALLBACK_PARAM;
    if (c->cmd != PF_Cmd_PARAMS_SETUP) {
        s->refuse("add_param", "parameters are added during parameter set-up only", c);
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    if (def == nullptr) {
        s->refuse("add_param", "the parameter record is null", c);
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    if (index != -1 && index != static_cast<PF_ParamIndex>(s->declared.size())) {
        s->refuse("add_param", "index " + std::to_string(index) + " is neither -1 nor the next index", c);
        return PF_Err_INVALID_INDEX;
    }
    declared_parameter p;
    if (const std::string why = declare(*def, s->declared, p); !why.empty()) {
        s->refuse("add_param", "parameter " + std::to_string(s->declared.size()) + " (\"" + p.name + "\"): " + why,
                  c);
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    s->declared.push_back(std::move(p));
    return PF_Err_NONE;
}

PF_Err cb_register_ui(PF_ProgPtr effect_ref, PF_CustomUIInfo* info)
{
    AE_HOST_OR(PF_Err_BAD_CALLBACK_PARAM);
    command_context* c = s->context_of(effect_ref, "register_ui");
    if (c == nullptr)
        return PF_Err_BAD_CALLBACK_PARAM;
    if (c->cmd != PF_Cmd_PARAMS_SETUP) {
        s->refuse("register_ui", "a custom UI is registered during parameter set-up only", c);
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    if (info == nullptr) {
        s->refuse("register_ui", "the custom UI record is null", c);
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    if ((s->out_flags & PF_OutFlag_CUSTOM_UI) == 0) {
        s->refuse("register_ui", "the effect set no PF_OutFlag_CUSTOM_UI at global set-up", c);
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    s->registered_ui.push_back(*info);
    return PF_Err_NONE;
}

PF_Err cb_checkout_param(PF_ProgPtr effect_ref, PF_ParamIndex index, A_long what_time, A_long time_step,
                         A_u_long time_scale, PF_ParamDef* param)
{
    AE_HOST_OR(PF_Err_BAD_CALLBACK_PARAM);
    command_context* c = s->context_of(effect_ref, "checkout_param");
    if (c == nullptr)
        return PF_Err_BAD_CALLBACK_PARAM;
    instance_data* inst = s->instance(c->instance);
    if (inst == nullptr || c->cmd == PF_Cmd_UPDATE_PARAMS_UI) {
        s->refuse("checkout_param", "parameters cannot be checked out during " + command_name(c->cmd), c);
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    if (param == nullptr || time_scale == 0 || time_step < 0) {
        s->refuse("checkout_param", param == nullptr ? "the parameter record is null" : "the time step or scale is invalid",
                  c);
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= inst->params.size()) {
        s->refuse("checkout_param", "the effect has no parameter " + std::to_string(index), c);
        return PF_Err_INVALID_INDEX;
    }
    (void)what_time;
    if (s->faults.fail_checkouts)
        return PF_Err_OUT_OF_MEMORY;
    *param = inst->params[static_cast<std::size_t>(index)];
    param->uu.change_flags = 0;
    checkout co;
    co.param = param;
    co.instance = c->instance;
    co.context = c;
    if (index == 0) {
        std::memset(&param->u.ld, 0, sizeof param->u.ld);
        // A layer set to none checks out as a world without pixels.
        if (inst->input != nullptr) {
            co.layer = std::make_unique<world>(inst->input->width(), inst->input->height(), inst->input->depth(),
                                               s->config.row_padding);
            co.layer->copy_pixels_from(*inst->input);
            param->u.ld = co.layer->def();
        }
    }
    s->checkouts.push_back(std::move(co));
    return PF_Err_NONE;
}

PF_Err cb_checkin_param(PF_ProgPtr effect_ref, PF_ParamDef* param)
{
    AE_HOST_OR(PF_Err_BAD_CALLBACK_PARAM);
    command_context* c = s->context_of(effect_ref, "checkin_param");
    if (c == nullptr)
        return PF_Err_BAD_CALLBACK_PARAM;
    for (auto it = s->checkouts.begin(); it != s->checkouts.end(); ++it)
        if (it->param == param && param != nullptr) {
            s->checkouts.erase(it);
            return PF_Err_NONE;
        }
    s->refuse("checkin_param", "the parameter record was not checked out", c);
    return PF_Err_BAD_CALLBACK_PARAM;
}

// Inside iterate_generic only thread index 0 may ask for the user's
// interrupt or report progress.
bool outside_thread_zero(host_state& s, const char* call, const command_context* c)
{
    const A_long k = host_state::generic_thread_index;
    if (k <= 0)
        return false;
    s.refuse(call, "called from iterate_generic's thread index " + std::to_string(k) + "; only thread index 0 may", c);
    return true;
}

PF_Err cb_abort(PF_ProgPtr effect_ref)
{
    AE_HOST_OR(PF_Err_BAD_CALLBACK_PARAM);
    const command_context* c = s->context_of(effect_ref, "abort");
    if (c == nullptr || outside_thread_zero(*s, "abort", c))
        return PF_Err_BAD_CALLBACK_PARAM;
    return s->faults.interrupt ? PF_Interrupt_CANCEL : PF_Err_NONE;
}

PF_Err cb_progress(PF_ProgPtr effect_ref, A_long current, A_long total)
{
    AE_HOST_OR(PF_Err_BAD_CALLBACK_PARAM);
    const command_context* c = s->context_of(effect_ref, "progress");
    if (c == nullptr || outside_thread_zero(*s, "progress", c))
        return PF_Err_BAD_CALLBACK_PARAM;
    s->progress.push_back({current, total, true, host_state::generic_thread_index == 0});
    return s->faults.interrupt ? PF_Interrupt_CANCEL : PF_Err_NONE;
}

// ---- worlds

PF_Err cb_new_world(PF_ProgPtr effect_ref, A_long width, A_long height, PF_NewWorldFlags flags,
                    PF_EffectWorld* out)
{
    AE_HOST_OR(PF_Err_BAD_CALLBACK_PARAM);
    command_context* c = s->context_of(effect_ref, "new_world");
    if (c == nullptr)
        return PF_Err_BAD_CALLBACK_PARAM;
    if (out == nullptr || width < 0 || height < 0) {
        s->refuse("new_world", out == nullptr ? "the world record is null"
                                              : "a world of " + std::to_string(width) + " x " + std::to_string(height),
                  c);
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    std::unique_ptr<world> w;
    try {
        w = std::make_unique<world>(width, height, (flags & PF_NewWorldFlag_DEEP_PIXELS) != 0 ? 16 : 8,
                                    s->config.row_padding);
    } catch (const std::exception&) {
        return PF_Err_OUT_OF_MEMORY;
    }
    // Uncleared pixels are not zero, as in the real host.
    w->fill((flags & PF_NewWorldFlag_CLEAR_PIXELS) != 0 ? 0 : 0xCD);
    *out = w->def();
    // A world without pixels still needs a key of its own.
    const void* key = out->data != nullptr ? static_cast<const void*>(out->data) : static_cast<const void*>(w.get());
    if (out->data == nullptr)
        out->reserved0 = const_cast<void*>(key);
    s->pf_worlds.emplace(key, std::move(w));
    return PF_Err_NONE;
}

PF_Err cb_dispose_world(PF_ProgPtr effect_ref, PF_EffectWorld* w)
{
    AE_HOST_OR(PF_Err_BAD_CALLBACK_PARAM);
    command_context* c = s->context_of(effect_ref, "dispose_world");
    if (c == nullptr)
        return PF_Err_BAD_CALLBACK_PARAM;
    const void* key = w == nullptr ? nullptr : w->data != nullptr ? static_cast<const void*>(w->data) : w->reserved0;
    const auto it = key != nullptr ? s->pf_worlds.find(key) : s->pf_worlds.end();
    if (it == s->pf_worlds.end()) {
        s->refuse("dispose_world", w == nullptr ? "the world record is null"
                                                : "the world was not made by new_world, or was disposed of already",
                  c);
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    if (!it->second->padding_intact())
        s->refuse("dispose_world", "the effect wrote past the end of a row of the world", c);
    s->pf_worlds.erase(it);
    *w = PF_EffectWorld{};
    return PF_Err_NONE;
}

// ---- iterate

bool world_usable(const PF_EffectWorld* w, int depth)
{
    return w != nullptr && depth_of(*w) == depth && w->width >= 0 && w->height >= 0
        && (w->data != nullptr || w->width == 0 || w->height == 0)
        && w->rowbytes >= w->width * world::pixel_bytes(depth);
}

template <typename Pixel, typename Fn>
PF_Err iterate_any(PF_InData* in_data, A_long progress_base, A_long progress_final, PF_EffectWorld* src,
                   const PF_Rect* area, void* refcon, Fn pix_fn, PF_EffectWorld* dst, int depth, const char* call)
{
    host_state* s = host();
    if (s == nullptr)
        return PF_Err_BAD_CALLBACK_PARAM;
    unsigned threads = 1;
    PF_Rect r{};
    host_faults faults;
    {
        std::lock_guard<std::recursive_mutex> lock(s->mutex);
        command_context* c = s->context_of(in_data != nullptr ? in_data->effect_ref : nullptr, call);
        if (c == nullptr)
            return PF_Err_BAD_CALLBACK_PARAM;
        if (pix_fn == nullptr || !world_usable(dst, depth) || (src != nullptr && !world_usable(src, depth))) {
            s->refuse(call, pix_fn == nullptr ? "the pixel function is null"
                            : std::string("the ") + (world_usable(dst, depth) ? "source" : "destination")
                                  + " is no " + std::to_string(depth) + "-bit world",
                      c);
            return PF_Err_BAD_CALLBACK_PARAM;
        }
        // Every pixel the two worlds share, or the area asked for of them.
        r = {0, 0, dst->width, dst->height};
        if (src != nullptr) {
            r.right = std::min(r.right, src->width);
            r.bottom = std::min(r.bottom, src->height);
        }
        if (area != nullptr) {
            if (area->left > area->right || area->top > area->bottom) {
                s->refuse(call, "the area is not a rectangle", c);
                return PF_Err_BAD_CALLBACK_PARAM;
            }
            r = {std::max(r.left, area->left), std::max(r.top, area->top), std::min(r.right, area->right),
                 std::min(r.bottom, area->bottom)};
        }
        threads = s->config.iterate_threads != 0 ? s->config.iterate_threads
                                                 : std::max(1u, std::thread::hardware_concurrency());
        faults = s->faults;
    }

    const A_long rows = std::max<A_long>(0, r.bottom - r.top);
    const A_long columns = std::max<A_long>(0, r.right - r.left);
    threads = static_cast<unsigned>(std::clamp<A_long>(rows, 1, static_cast<A_long>(threads)));
    std::atomic<PF_Err> failure{PF_Err_NONE};
    std::atomic<A_long> done{0};
    std::mutex rows_mutex;
    std::map<unsigned long, A_long> rows_by_thread;
    std::vector<progress_report> reports;

    auto band = [&](unsigned k, bool reporting) {
        const A_long first = r.top + static_cast<A_long>(static_cast<std::int64_t>(rows) * k / threads);
        const A_long last = r.top + static_cast<A_long>(static_cast<std::int64_t>(rows) * (k + 1) / threads);
        A_long mine = 0;
        for (A_long y = first; y < last && failure.load() == PF_Err_NONE; ++y) {
            auto* out_row = reinterpret_cast<Pixel*>(reinterpret_cast<std::uint8_t*>(dst->data) + std::int64_t{y} * dst->rowbytes);
            auto* in_row = src != nullptr
                               ? reinterpret_cast<Pixel*>(reinterpret_cast<std::uint8_t*>(src->data) + std::int64_t{y} * src->rowbytes)
                               : out_row;
            for (A_long x = r.left; x < r.right; ++x)
                if (const PF_Err e = pix_fn(refcon, x, y, in_row + x, out_row + x); e != PF_Err_NONE) {
                    PF_Err none = PF_Err_NONE;
                    failure.compare_exchange_strong(none, e);
                    break;
                }
            ++mine;
            const A_long total = ++done;
            if (faults.iterate_error != PF_Err_NONE && total >= faults.iterate_error_after_rows) {
                PF_Err none = PF_Err_NONE;
                failure.compare_exchange_strong(none, faults.iterate_error);
            }
            if (reporting) {
                // Progress and the user's interrupt, from the calling thread.
                reports.push_back({progress_base + static_cast<A_long>(std::int64_t{progress_final - progress_base}
                                                                       * total / std::max<A_long>(rows, 1)),
                                   progress_final, false});
                if (faults.interrupt) {
                    PF_Err none = PF_Err_NONE;
                    failure.compare_exchange_strong(none, PF_Interrupt_CANCEL);
                }
            }
        }
        std::lock_guard<std::mutex> lock(rows_mutex);
        rows_by_thread[GetCurrentThreadId()] += mine;
    };

    if (columns > 0)
        s->pool.run(threads, [&](unsigned k) { band(k, k == 0); });
    const PF_Err result = failure.load();
    if (result == PF_Err_NONE && (reports.empty() || reports.back().current != progress_final))
        reports.push_back({progress_final, progress_final, false});

    std::lock_guard<std::recursive_mutex> lock(s->mutex);
    iterate_record record;
    record.depth = depth;
    record.area = columns > 0 && rows > 0 ? r : PF_Rect{0, 0, 0, 0};
    record.progress_base = progress_base;
    record.progress_final = progress_final;
    record.rows_by_thread = rows_by_thread;
    record.result = result;
    s->iterations.push_back(record);
    s->progress.insert(s->progress.end(), reports.begin(), reports.end());
    return result;
}

PF_Err cb_iterate(PF_InData* in_data, A_long base, A_long final, PF_EffectWorld* src, const PF_Rect* area,
                  void* refcon, PF_IteratePixel8Func fn, PF_EffectWorld* dst)
{
    return iterate_any<PF_Pixel8>(in_data, base, final, src, area, refcon, fn, dst, 8, "iterate");
}

PF_Err cb_iterate16(PF_InData* in_data, A_long base, A_long final, PF_EffectWorld* src, const PF_Rect* area,
                    void* refcon, PF_IteratePixel16Func fn, PF_EffectWorld* dst)
{
    return iterate_any<PF_Pixel16>(in_data, base, final, src, area, refcon, fn, dst, 16, "iterate16");
}

// As After Effects runs it: `iterations` calls of fn spread over the host's
// threads (PF_Iterations_ONCE_PER_PROCESSOR: one on each, i the thread's
// index), thread index 0 on the calling thread; the first error stops what
// has not started and is the result.
PF_Err cb_iterate_generic(A_long iterations, void* refcon, PF_IterateGenericFunc fn)
{
    host_state* s = host();
    if (s == nullptr)
        return PF_Err_BAD_CALLBACK_PARAM;
    unsigned threads = 1;
    PF_Err fault = PF_Err_NONE;
    {
        std::lock_guard<std::recursive_mutex> lock(s->mutex);
        const command_context* c = host_state::calling;
        if (c == nullptr) {
            s->refuse("iterate_generic", "called outside a command, or on another thread than the command's");
            return PF_Err_BAD_CALLBACK_PARAM;
        }
        if (host_state::generic_thread_index >= 0 || fn == nullptr || iterations < PF_Iterations_ONCE_PER_PROCESSOR) {
            s->refuse("iterate_generic", fn == nullptr ? "the function is null"
                                         : iterations < PF_Iterations_ONCE_PER_PROCESSOR
                                             ? "a count of " + std::to_string(iterations) + " iterations"
                                             : "called from inside iterate_generic",
                      c);
            return PF_Err_BAD_CALLBACK_PARAM;
        }
        threads = s->config.iterate_threads != 0 ? s->config.iterate_threads
                                                 : std::max(1u, std::thread::hardware_concurrency());
        fault = s->faults.generic_error;
    }
    const bool once_each = iterations == PF_Iterations_ONCE_PER_PROCESSOR;
    const A_long count = once_each ? static_cast<A_long>(threads) : iterations;
    threads = static_cast<unsigned>(std::clamp<A_long>(count, 1, static_cast<A_long>(threads)));
    std::atomic<PF_Err> failure{fault};
    std::atomic<A_long> next{0};
    std::vector<A_long> calls(threads, 0);

    auto worker = [&](unsigned k) {
        host_state::generic_thread_index = static_cast<A_long>(k);
        for (bool first = true; failure.load() == PF_Err_NONE; first = false) {
            const A_long i = once_each ? (first ? static_cast<A_long>(k) : count) : next.fetch_add(1);
            if (i >= count)
                break;
            ++calls[k];
            if (const PF_Err e = fn(refcon, static_cast<A_long>(k), i, count); e != PF_Err_NONE) {
                PF_Err none = PF_Err_NONE;
                failure.compare_exchange_strong(none, e);
            }
        }
        host_state::generic_thread_index = -1;
    };
    if (fault == PF_Err_NONE && count > 0)
        s->pool.run(threads, worker);

    const PF_Err result = failure.load();
    std::lock_guard<std::recursive_mutex> lock(s->mutex);
    generic_iteration_record record;
    record.iterations = iterations;
    for (unsigned k = 0; k < threads; ++k)
        if (calls[k] != 0)
            record.calls_by_thread_index[static_cast<A_long>(k)] = calls[k];
    record.result = result;
    s->generic_iterations.push_back(record);
    return result;
}

// ---- platform data

PF_Err cb_get_platform_data(PF_ProgPtr effect_ref, PF_PlatDataID which, void* data)
{
    host_state* s = host();
    if (s == nullptr)
        return PF_Err_BAD_CALLBACK_PARAM;
    {
        std::lock_guard<std::recursive_mutex> lock(s->mutex);
        command_context* c = s->context_of(effect_ref, "get_platform_data");
        if (c == nullptr)
            return PF_Err_BAD_CALLBACK_PARAM;
        if (data == nullptr) {
            s->refuse("get_platform_data", "the address for the answer is null", c);
            return PF_Err_BAD_CALLBACK_PARAM;
        }
        switch (which) {
        case PF_PlatData_MAIN_WND:
            break;   // below, without the lock: the window's thread may be starting
        case PF_PlatData_RES_DLLINSTANCE:
            *static_cast<HINSTANCE*>(data) = static_cast<HINSTANCE>(s->module);
            return PF_Err_NONE;
        case PF_PlatData_EXE_FILE_PATH_W:
        case PF_PlatData_RES_FILE_PATH_W: {
            std::wstring path;
            if (which == PF_PlatData_RES_FILE_PATH_W) {
                path = s->file.wstring();
            } else {
                wchar_t self[MAX_PATH];
                path.assign(self, GetModuleFileNameW(nullptr, self, MAX_PATH));
            }
            path.resize(std::min<std::size_t>(path.size(), MAX_PATH - 1));
            std::memcpy(data, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
            return PF_Err_NONE;
        }
        default:
            s->refuse("get_platform_data", "no platform data " + std::to_string(which) + " on Windows", c);
            return PF_Err_BAD_CALLBACK_PARAM;
        }
    }
    HWND window = static_cast<HWND>(s->window.handle());
    if (window == nullptr)
        return PF_Err_BAD_CALLBACK_PARAM;
    *static_cast<HWND*>(data) = window;
    return PF_Err_NONE;
}

// ---- ANSI

int ansi_sprintf(A_char* buffer, const A_char* format, ...)
{
    if (buffer == nullptr || format == nullptr) {
        if (host_state* s = host())
            s->refuse("sprintf", "a null buffer or format");
        return -1;
    }
    va_list args;
    va_start(args, format);
    const int n = std::vsprintf(buffer, format, args);
    va_end(args);
    return n;
}

A_char* ansi_strcpy(A_char* to, const A_char* from)
{
    if (to == nullptr || from == nullptr) {
        if (host_state* s = host())
            s->refuse("strcpy", "a null string");
        return to;
    }
    return std::strcpy(to, from);
}

A_FpLong ansi_atan(A_FpLong x) { return std::atan(x); }
A_FpLong ansi_atan2(A_FpLong y, A_FpLong x) { return std::atan2(y, x); }
A_FpLong ansi_ceil(A_FpLong x) { return std::ceil(x); }
A_FpLong ansi_cos(A_FpLong x) { return std::cos(x); }
A_FpLong ansi_exp(A_FpLong x) { return std::exp(x); }
A_FpLong ansi_fabs(A_FpLong x) { return std::fabs(x); }
A_FpLong ansi_floor(A_FpLong x) { return std::floor(x); }
A_FpLong ansi_fmod(A_FpLong x, A_FpLong y) { return std::fmod(x, y); }
A_FpLong ansi_hypot(A_FpLong x, A_FpLong y) { return std::hypot(x, y); }
A_FpLong ansi_log(A_FpLong x) { return std::log(x); }
A_FpLong ansi_log10(A_FpLong x) { return std::log10(x); }
A_FpLong ansi_pow(A_FpLong x, A_FpLong y) { return std::pow(x, y); }
A_FpLong ansi_sin(A_FpLong x) { return std::sin(x); }
A_FpLong ansi_sqrt(A_FpLong x) { return std::sqrt(x); }
A_FpLong ansi_tan(A_FpLong x) { return std::tan(x); }
A_FpLong ansi_asin(A_FpLong x) { return std::asin(x); }
A_FpLong ansi_acos(A_FpLong x) { return std::acos(x); }

// The utility callbacks' block and the suite are two records of the same
// functions, each filled by name from the one list.
#define AE_HOST_ANSI_FUNCTIONS                                                                                         \
    .atan = ansi_atan, .atan2 = ansi_atan2, .ceil = ansi_ceil, .cos = ansi_cos, .exp = ansi_exp, .fabs = ansi_fabs,   \
    .floor = ansi_floor, .fmod = ansi_fmod, .hypot = ansi_hypot, .log = ansi_log, .log10 = ansi_log10,               \
    .pow = ansi_pow, .sin = ansi_sin, .sqrt = ansi_sqrt, .tan = ansi_tan, .sprintf = ansi_sprintf,                   \
    .strcpy = ansi_strcpy, .asin = ansi_asin, .acos = ansi_acos

const PF_ANSICallbacks ansi_table = {AE_HOST_ANSI_FUNCTIONS, .ansi_procs = {0}};
const PF_ANSICallbacksSuite1 ansi_suite_table = {AE_HOST_ANSI_FUNCTIONS};
#undef AE_HOST_ANSI_FUNCTIONS

} // namespace

// ---------------------------------------------------------------------------

guarded_memory guarded_allocate(std::size_t size)
{
    constexpr std::size_t page = 4096;
    guarded_memory m;
    const std::size_t pages = (size + page - 1) / page;
    m.reserved = (pages + 1) * page;
    m.base = VirtualAlloc(nullptr, m.reserved, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    DWORD old = 0;
    if (m.base == nullptr
        || !VirtualProtect(static_cast<std::uint8_t*>(m.base) + pages * page, page, PAGE_NOACCESS, &old)) {
        if (m.base != nullptr)
            VirtualFree(m.base, 0, MEM_RELEASE);
        return {};
    }
    m.data = static_cast<std::uint8_t*>(m.base) + pages * page - size;
    return m;
}

void guarded_retire(guarded_memory& m)
{
    if (m.base != nullptr)
        VirtualFree(m.base, m.reserved, MEM_DECOMMIT);
}

void guarded_release(guarded_memory& m)
{
    if (m.base != nullptr)
        VirtualFree(m.base, 0, MEM_RELEASE);
    m = {};
}

handle_block* host_state::make_handle(A_HandleSize size)
{
    guarded_memory memory = guarded_allocate(static_cast<std::size_t>(size));
    if (memory.data == nullptr)
        return nullptr;
    handle_block* b = handles.make();
    b->memory = memory;
    b->data = memory.data;
    b->size = size;
    return b;
}

PF_Handle host_state::new_handle(A_HandleSize size)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (faults.fail_new_handles > 0) {
        --faults.fail_new_handles;
        return nullptr;
    }
    if (size > largest_handle)
        return nullptr;
    handle_block* b = make_handle(size);
    return b != nullptr ? b->handle() : nullptr;
}

handle_block* host_state::live_handle(PF_Handle h, const char* call)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return live_object(*this, handles, h, call, "handle");
}

void host_state::dispose_handle_block(handle_block& b)
{
    guarded_retire(b.memory);
    b.retired.push_back(b.memory);
    b.memory = {};
    b.data = nullptr;
    b.size = 0;
    b.locks = 0;
    b.live = false;
}

const PF_ANSICallbacksSuite1& ansi_suite() { return ansi_suite_table; }

PF_UtilCallbacks make_util_callbacks(const host_config& config)
{
    PF_UtilCallbacks u{};
    u.iterate = cb_iterate;
    if (config.app == host_app::after_effects && config.offer_iterate_generic)
        u.iterate_generic = cb_iterate_generic;
    u.new_world = cb_new_world;
    u.dispose_world = cb_dispose_world;
    u.host_new_handle = cb_new_handle;
    u.host_lock_handle = cb_lock_handle;
    u.host_unlock_handle = cb_unlock_handle;
    u.host_dispose_handle = cb_dispose_handle;
    u.ansi = ansi_table;
    u.get_platform_data = cb_get_platform_data;
    u.host_get_handle_size = cb_get_handle_size;
    u.host_resize_handle = cb_resize_handle;
    u.iterate16 = cb_iterate16;
    return u;
}

PF_InteractCallbacks make_interact_callbacks()
{
    PF_InteractCallbacks i{};
    i.checkout_param = cb_checkout_param;
    i.checkin_param = cb_checkin_param;
    i.add_param = cb_add_param;
    i.abort = cb_abort;
    i.progress = cb_progress;
    i.register_ui = cb_register_ui;
    return i;
}

extern const PF_HandleSuite1 handle_suite_table;
const PF_HandleSuite1 handle_suite_table = {.host_new_handle = cb_new_handle,
                                            .host_lock_handle = cb_lock_handle,
                                            .host_unlock_handle = cb_unlock_handle,
                                            .host_dispose_handle = cb_dispose_handle,
                                            .host_get_handle_size = cb_get_handle_size,
                                            .host_resize_handle = cb_resize_handle};

} // namespace ae_host
