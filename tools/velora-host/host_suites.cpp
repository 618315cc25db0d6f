#include "tools/velora-host/host_suites.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "sdk/ofx/ofx_image_effect.h"
#include "sdk/ofx/ofx_param.h"
#include "sdk/ofx/ofx_property.h"
#include "sdk/ofx/ofx_services.h"
#include "tools/host-common/worker_pool.h"
#include "tools/velora-host/property_reference.h"

namespace velora_host {

namespace {

using ofx::status;

// ---- property suite

std::mutex providers_mutex;
std::map<ofx::property_set_handle, suite_provider*> providers;
std::vector<std::string> unlisted_uses;

bool refused_by_a_provider(const char* name)
{
    std::lock_guard<std::mutex> lock(providers_mutex);
    for (const auto& [handle, provider] : providers)
        if (provider->refused_properties.count(name) != 0)
            return true;
    return false;
}

// What the host answers before it touches a value; every use of a name that
// the object's reference does not list is noted for the tests.
status access(const property_store& store, const char* name, property::kind_t kind, int index, bool writing)
{
    if (refused_by_a_provider(name))
        return ofx::stat_err_unknown;
    const status s = store.plugin_access(name, kind, index, writing);
    if (s == ofx::stat_err_unknown) {
        std::lock_guard<std::mutex> lock(providers_mutex);
        unlisted_uses.push_back(std::string(writing ? "set " : "get ") + name + " on the "
                                + (store.schema() ? store.schema()->what() : std::string("property set")));
    }
    return s;
}

// The property the plug-in reads, or why it cannot: a name the set does
// not list, a property the host has not set, another type, an index past
// its values.
status readable(ofx::property_set_handle h, const char* name, int index, property::kind_t kind, const property*& out)
{
    const property_store* store = property_store::from(h);
    if (const status s = access(*store, name, kind, index, false); s != ofx::stat_ok)
        return s;
    const property* p = store->find(name);
    if (p == nullptr)
        return ofx::stat_err_unknown;
    if (p->kind != kind)
        return ofx::stat_err_value;
    if (index >= p->dimension())
        return ofx::stat_err_bad_index;
    out = p;
    return ofx::stat_ok;
}

template <typename T>
status set_one(ofx::property_set_handle h, const char* name, int index, property::kind_t kind, T value,
               std::vector<T> property::*member)
{
    if (h == nullptr || name == nullptr)
        return ofx::stat_err_bad_handle;
    property_store* store = property_store::from(h);
    if (const status s = access(*store, name, kind, index, true); s != ofx::stat_ok)
        return s;
    property* p = store->slot(name, kind, index);
    if (p == nullptr)
        return ofx::stat_err_value;
    (p->*member)[static_cast<std::size_t>(index)] = value;
    return ofx::stat_ok;
}

template <typename T>
status get_one(ofx::property_set_handle h, const char* name, int index, property::kind_t kind, T* out,
               std::vector<T> property::*member)
{
    if (h == nullptr || name == nullptr || out == nullptr)
        return ofx::stat_err_bad_handle;
    const property* p = nullptr;
    if (const status s = readable(h, name, index, kind, p); s != ofx::stat_ok)
        return s;
    *out = (p->*member)[static_cast<std::size_t>(index)];
    return ofx::stat_ok;
}

status prop_set_pointer(ofx::property_set_handle h, const char* n, int i, void* v)
{
    return set_one<void*>(h, n, i, property::pointer, v, &property::pointers);
}
status prop_set_string(ofx::property_set_handle h, const char* n, int i, const char* v)
{
    return set_one<std::string>(h, n, i, property::string, v ? v : "", &property::strings);
}
status prop_set_double(ofx::property_set_handle h, const char* n, int i, double v)
{
    return set_one<double>(h, n, i, property::real, v, &property::reals);
}
status prop_set_int(ofx::property_set_handle h, const char* n, int i, int v)
{
    return set_one<int>(h, n, i, property::integer, v, &property::integers);
}

template <typename T, typename In>
status set_many(ofx::property_set_handle h, const char* n, int count, const In* v,
                status (*one)(ofx::property_set_handle, const char*, int, T))
{
    if (count < 0 || (count > 0 && v == nullptr))
        return ofx::stat_err_bad_index;
    for (int i = 0; i < count; ++i)
        if (status s = one(h, n, i, v[i]); s != ofx::stat_ok)
            return s;
    return ofx::stat_ok;
}

status prop_set_pointer_n(ofx::property_set_handle h, const char* n, int c, void* const* v)
{
    return set_many<void*>(h, n, c, v, prop_set_pointer);
}
status prop_set_string_n(ofx::property_set_handle h, const char* n, int c, const char* const* v)
{
    return set_many<const char*>(h, n, c, v, prop_set_string);
}
status prop_set_double_n(ofx::property_set_handle h, const char* n, int c, const double* v)
{
    return set_many<double>(h, n, c, v, prop_set_double);
}
status prop_set_int_n(ofx::property_set_handle h, const char* n, int c, const int* v)
{
    return set_many<int>(h, n, c, v, prop_set_int);
}

status prop_get_pointer(ofx::property_set_handle h, const char* n, int i, void** v)
{
    return get_one<void*>(h, n, i, property::pointer, v, &property::pointers);
}
status prop_get_string(ofx::property_set_handle h, const char* n, int i, char** v)
{
    if (h == nullptr || n == nullptr || v == nullptr)
        return ofx::stat_err_bad_handle;
    const property* p = nullptr;
    if (const status s = readable(h, n, i, property::string, p); s != ofx::stat_ok)
        return s;
    *v = const_cast<char*>(p->strings[static_cast<std::size_t>(i)].c_str());
    return ofx::stat_ok;
}
status prop_get_double(ofx::property_set_handle h, const char* n, int i, double* v)
{
    return get_one<double>(h, n, i, property::real, v, &property::reals);
}
status prop_get_int(ofx::property_set_handle h, const char* n, int i, int* v)
{
    return get_one<int>(h, n, i, property::integer, v, &property::integers);
}

template <typename Out>
status get_many(ofx::property_set_handle h, const char* n, int count, Out* v,
                status (*one)(ofx::property_set_handle, const char*, int, Out*))
{
    if (count < 0 || (count > 0 && v == nullptr))
        return ofx::stat_err_bad_index;
    for (int i = 0; i < count; ++i)
        if (status s = one(h, n, i, &v[i]); s != ofx::stat_ok)
            return s;
    return ofx::stat_ok;
}

status prop_get_pointer_n(ofx::property_set_handle h, const char* n, int c, void** v)
{
    return get_many<void*>(h, n, c, v, prop_get_pointer);
}
status prop_get_string_n(ofx::property_set_handle h, const char* n, int c, char** v)
{
    return get_many<char*>(h, n, c, v, prop_get_string);
}
status prop_get_double_n(ofx::property_set_handle h, const char* n, int c, double* v)
{
    return get_many<double>(h, n, c, v, prop_get_double);
}
status prop_get_int_n(ofx::property_set_handle h, const char* n, int c, int* v)
{
    return get_many<int>(h, n, c, v, prop_get_int);
}

// A name the set does not list is unknown whatever the set holds.
bool listed(const property_store& store, const char* n)
{
    const property* p = store.find(n);
    return p != nullptr && store.plugin_access(n, p->kind, 0, false) == ofx::stat_ok;
}

status prop_reset(ofx::property_set_handle h, const char* n)
{
    if (h == nullptr || n == nullptr)
        return ofx::stat_err_bad_handle;
    return listed(*property_store::from(h), n) ? ofx::stat_ok : ofx::stat_err_unknown;
}

status prop_get_dimension(ofx::property_set_handle h, const char* n, int* count)
{
    if (h == nullptr || n == nullptr || count == nullptr)
        return ofx::stat_err_bad_handle;
    const property_store& store = *property_store::from(h);
    const property* p = store.find(n);
    if (p == nullptr || !listed(store, n))
        return ofx::stat_err_unknown;
    *count = p->dimension();
    return ofx::stat_ok;
}

const ofx::property_suite_v1 property_suite = {
    prop_set_pointer, prop_set_string, prop_set_double, prop_set_int,
    prop_set_pointer_n, prop_set_string_n, prop_set_double_n, prop_set_int_n,
    prop_get_pointer, prop_get_string, prop_get_double, prop_get_int,
    prop_get_pointer_n, prop_get_string_n, prop_get_double_n, prop_get_int_n,
    prop_reset, prop_get_dimension,
};

// ---- parameter suite

status param_define(ofx::param_set_handle set, const char* type, const char* name, ofx::property_set_handle* props)
{
    if (set == nullptr || type == nullptr || name == nullptr)
        return ofx::stat_err_bad_handle;
    host_parameter_set* s = host_parameter_set::from(set);
    if (s->find(name) != nullptr)
        return ofx::stat_err_exists;
    if (reference::parameter(type, true) == nullptr)
        return ofx::stat_err_unknown;
    host_parameter_object& p = s->define(type, name);
    if (props != nullptr)
        *props = p.props.handle();
    return ofx::stat_ok;
}

status param_get_handle(ofx::param_set_handle set, const char* name, ofx::param_handle* param,
                        ofx::property_set_handle* props)
{
    if (set == nullptr || name == nullptr || param == nullptr)
        return ofx::stat_err_bad_handle;
    host_parameter_object* p = host_parameter_set::from(set)->find(name);
    if (p == nullptr)
        return ofx::stat_err_unknown;
    *param = p->handle();
    if (props != nullptr)
        *props = p->props.handle();
    return ofx::stat_ok;
}

status param_set_get_property_set(ofx::param_set_handle set, ofx::property_set_handle* props)
{
    if (set == nullptr || props == nullptr)
        return ofx::stat_err_bad_handle;
    *props = host_parameter_set::from(set)->props.handle();
    return ofx::stat_ok;
}

status param_get_property_set(ofx::param_handle param, ofx::property_set_handle* props)
{
    if (param == nullptr || props == nullptr)
        return ofx::stat_err_bad_handle;
    *props = host_parameter_object::from(param)->props.handle();
    return ofx::stat_ok;
}

// The value of p at `time` (the current value when `current`) into the
// pointers of `args`.
status read_value(host_parameter_object& p, bool current, double time, va_list args)
{
    if (p.is_text()) {
        char** out = va_arg(args, char**);
        if (out == nullptr)
            return ofx::stat_err_bad_handle;
        *out = const_cast<char*>(p.text.c_str());
        return ofx::stat_ok;
    }
    const std::size_t n = p.arity();
    if (n == 0)
        return ofx::stat_err_unsupported;
    const std::vector<double> v = current ? p.value : p.value_at(time);
    if (p.type == ofx::param_type_double || p.type == ofx::param_type_rgba) {
        for (std::size_t i = 0; i < n; ++i) {
            double* out = va_arg(args, double*);
            if (out == nullptr)
                return ofx::stat_err_bad_handle;
            *out = v[i];
        }
    } else {
        int* out = va_arg(args, int*);
        if (out == nullptr)
            return ofx::stat_err_bad_handle;
        *out = static_cast<int>(v[0]);
    }
    return ofx::stat_ok;
}

status write_value(host_parameter_object& p, bool keyed, double time, va_list args)
{
    parameter_write w{keyed, time, {}, {}};
    if (p.is_text()) {
        const char* text = va_arg(args, const char*);
        p.text = text != nullptr ? text : "";
        w.text = p.text;
        p.writes.push_back(std::move(w));
        return ofx::stat_ok;
    }
    const std::size_t n = p.arity();
    if (n == 0)
        return ofx::stat_err_unsupported;
    std::vector<double> v(n);
    if (p.type == ofx::param_type_double || p.type == ofx::param_type_rgba) {
        for (std::size_t i = 0; i < n; ++i)
            v[i] = va_arg(args, double);
    } else {
        v[0] = va_arg(args, int);
    }
    if (keyed)
        p.keys[time] = v;
    else
        p.value = v;
    w.numbers = v;
    p.writes.push_back(std::move(w));
    return ofx::stat_ok;
}

status param_get_value(ofx::param_handle param, ...)
{
    if (param == nullptr)
        return ofx::stat_err_bad_handle;
    host_parameter_object* p = host_parameter_object::from(param);
    va_list args;
    va_start(args, param);
    // With keys, the current value is the one at the host's current time,
    // which the stand-in keeps at 0.
    const status s = read_value(*p, p->keys.empty(), 0.0, args);
    va_end(args);
    return s;
}

status param_get_value_at_time(ofx::param_handle param, ofx::time_value time, ...)
{
    if (param == nullptr)
        return ofx::stat_err_bad_handle;
    va_list args;
    va_start(args, time);
    const status s = read_value(*host_parameter_object::from(param), false, time, args);
    va_end(args);
    return s;
}

status param_unsupported_at(ofx::param_handle, ofx::time_value, ...) { return ofx::stat_err_unsupported; }
status param_unsupported_between(ofx::param_handle, ofx::time_value, ofx::time_value, ...)
{
    return ofx::stat_err_unsupported;
}

status param_set_value(ofx::param_handle param, ...)
{
    if (param == nullptr)
        return ofx::stat_err_bad_handle;
    va_list args;
    va_start(args, param);
    const status s = write_value(*host_parameter_object::from(param), false, 0.0, args);
    va_end(args);
    return s;
}

status param_set_value_at_time(ofx::param_handle param, ofx::time_value time, ...)
{
    if (param == nullptr)
        return ofx::stat_err_bad_handle;
    va_list args;
    va_start(args, time);
    const status s = write_value(*host_parameter_object::from(param), true, time, args);
    va_end(args);
    return s;
}

status param_get_num_keys(ofx::param_handle param, unsigned int* n)
{
    if (param == nullptr || n == nullptr)
        return ofx::stat_err_bad_handle;
    *n = static_cast<unsigned int>(host_parameter_object::from(param)->keys.size());
    return ofx::stat_ok;
}

status param_get_key_time(ofx::param_handle param, unsigned int nth, ofx::time_value* time)
{
    if (param == nullptr || time == nullptr)
        return ofx::stat_err_bad_handle;
    const auto& keys = host_parameter_object::from(param)->keys;
    if (nth >= keys.size())
        return ofx::stat_err_bad_index;
    *time = std::next(keys.begin(), nth)->first;
    return ofx::stat_ok;
}

status param_get_key_index(ofx::param_handle param, ofx::time_value time, int direction, int* index)
{
    if (param == nullptr || index == nullptr)
        return ofx::stat_err_bad_handle;
    const auto& keys = host_parameter_object::from(param)->keys;
    *index = -1;
    int i = 0;
    for (const auto& [t, v] : keys) {
        if ((direction == 0 && t == time) || (direction < 0 && t < time) || (direction > 0 && t > time)) {
            *index = i;
            if (direction >= 0)
                return ofx::stat_ok;
        }
        ++i;
    }
    return direction < 0 && *index >= 0 ? ofx::stat_ok : ofx::stat_failed;
}

status param_delete_key(ofx::param_handle param, ofx::time_value time)
{
    if (param == nullptr)
        return ofx::stat_err_bad_handle;
    return host_parameter_object::from(param)->keys.erase(time) ? ofx::stat_ok : ofx::stat_err_bad_index;
}

status param_delete_all_keys(ofx::param_handle param)
{
    if (param == nullptr)
        return ofx::stat_err_bad_handle;
    host_parameter_object::from(param)->keys.clear();
    return ofx::stat_ok;
}

status param_copy(ofx::param_handle, ofx::param_handle, ofx::time_value, const ofx::range_d*)
{
    return ofx::stat_err_unsupported;
}

status param_edit_begin(ofx::param_set_handle, const char*) { return ofx::stat_ok; }
status param_edit_end(ofx::param_set_handle) { return ofx::stat_ok; }

const ofx::parameter_suite_v1 parameter_suite = {
    param_define, param_get_handle, param_set_get_property_set, param_get_property_set,
    param_get_value, param_get_value_at_time, param_unsupported_at, param_unsupported_between,
    param_set_value, param_set_value_at_time, param_get_num_keys, param_get_key_time,
    param_get_key_index, param_delete_key, param_delete_all_keys, param_copy,
    param_edit_begin, param_edit_end,
};

// ---- image effect suite

std::mutex images_mutex;
std::map<ofx::property_set_handle, std::unique_ptr<host_image_object>> live_images;

status effect_get_property_set(ofx::image_effect_handle e, ofx::property_set_handle* props)
{
    if (e == nullptr || props == nullptr)
        return ofx::stat_err_bad_handle;
    *props = host_effect::from(e)->props.handle();
    return ofx::stat_ok;
}

status effect_get_param_set(ofx::image_effect_handle e, ofx::param_set_handle* params)
{
    if (e == nullptr || params == nullptr)
        return ofx::stat_err_bad_handle;
    *params = host_effect::from(e)->parameters.handle();
    return ofx::stat_ok;
}

status clip_define(ofx::image_effect_handle e, const char* name, ofx::property_set_handle* props)
{
    if (e == nullptr || name == nullptr)
        return ofx::stat_err_bad_handle;
    host_effect* effect = host_effect::from(e);
    if (effect->clip(name) != nullptr)
        return ofx::stat_err_exists;
    auto c = std::make_unique<host_clip>();
    c->name = name;
    c->props = property_store(reference::clip_descriptor());
    c->props.set("OfxPropType", "OfxTypeClip");
    c->props.set("OfxPropName", name);
    c->props.set("OfxPropLabel", name);
    if (props != nullptr)
        *props = c->props.handle();
    effect->clips[name] = std::move(c);
    return ofx::stat_ok;
}

status clip_get_handle(ofx::image_effect_handle e, const char* name, ofx::image_clip_handle* clip,
                       ofx::property_set_handle* props)
{
    if (e == nullptr || name == nullptr || clip == nullptr)
        return ofx::stat_err_bad_handle;
    host_clip* c = host_effect::from(e)->clip(name);
    if (c == nullptr)
        return ofx::stat_err_unknown;
    *clip = c->handle();
    if (props != nullptr)
        *props = c->props.handle();
    return ofx::stat_ok;
}

status clip_get_property_set(ofx::image_clip_handle clip, ofx::property_set_handle* props)
{
    if (clip == nullptr || props == nullptr)
        return ofx::stat_err_bad_handle;
    *props = host_clip::from(clip)->props.handle();
    return ofx::stat_ok;
}

status clip_get_image(ofx::image_clip_handle clip, ofx::time_value, const ofx::rect_d*,
                      ofx::property_set_handle* image)
{
    if (clip == nullptr || image == nullptr)
        return ofx::stat_err_bad_handle;
    host_clip* c = host_clip::from(clip);
    frame* f = c->current;
    if (f == nullptr || c->refuse_images)
        return ofx::stat_failed;
    auto img = std::make_unique<host_image_object>();
    img->props = property_store(reference::image());
    property_store& p = img->props;
    p.set("OfxPropType", "OfxTypeImage");
    p.set("OfxImageEffectPropPixelDepth", f->depth);
    p.set("OfxImageEffectPropComponents", f->components);
    p.set("OfxImageEffectPropPreMultiplication", ofx::image_unpremultiplied);
    p.set_reals("OfxImageEffectPropRenderScale", {1.0, 1.0});
    p.set("OfxImagePropPixelAspectRatio", 1.0);
    p.set("OfxImagePropData", static_cast<void*>(f->data));
    p.set_ints("OfxImagePropBounds", {f->bounds.x1, f->bounds.y1, f->bounds.x2, f->bounds.y2});
    p.set_ints("OfxImagePropRegionOfDefinition", {f->bounds.x1, f->bounds.y1, f->bounds.x2, f->bounds.y2});
    if (f->give_row_bytes)
        p.set("OfxImagePropRowBytes", static_cast<int>(f->row_bytes));
    p.set("OfxImagePropField", ofx::image_field_none);
    p.set("OfxImagePropUniqueIdentifier", c->name);
    *image = p.handle();
    std::lock_guard<std::mutex> lock(images_mutex);
    live_images[p.handle()] = std::move(img);
    return ofx::stat_ok;
}

status clip_release_image(ofx::property_set_handle image)
{
    std::lock_guard<std::mutex> lock(images_mutex);
    return live_images.erase(image) != 0 ? ofx::stat_ok : ofx::stat_err_bad_handle;
}

status clip_get_region_of_definition(ofx::image_clip_handle clip, ofx::time_value, ofx::rect_d* bounds)
{
    if (clip == nullptr || bounds == nullptr)
        return ofx::stat_err_bad_handle;
    const frame* f = host_clip::from(clip)->current;
    if (f == nullptr)
        return ofx::stat_failed;
    *bounds = {double(f->bounds.x1), double(f->bounds.y1), double(f->bounds.x2), double(f->bounds.y2)};
    return ofx::stat_ok;
}

int effect_abort(ofx::image_effect_handle e) { return e != nullptr && host_effect::from(e)->aborted ? 1 : 0; }

status memory_alloc_for(ofx::image_effect_handle, std::size_t bytes, ofx::image_memory_handle* memory)
{
    if (memory == nullptr)
        return ofx::stat_err_bad_handle;
    *memory = static_cast<ofx::image_memory_handle>(std::malloc(bytes == 0 ? 1 : bytes));
    return *memory != nullptr ? ofx::stat_ok : ofx::stat_err_memory;
}
status memory_free_image(ofx::image_memory_handle memory)
{
    std::free(memory);
    return ofx::stat_ok;
}
status memory_lock(ofx::image_memory_handle memory, void** data)
{
    if (memory == nullptr || data == nullptr)
        return ofx::stat_err_bad_handle;
    *data = memory;
    return ofx::stat_ok;
}
status memory_unlock(ofx::image_memory_handle memory)
{
    return memory != nullptr ? ofx::stat_ok : ofx::stat_err_bad_handle;
}

const ofx::image_effect_suite_v1 image_effect_suite = {
    effect_get_property_set, effect_get_param_set, clip_define, clip_get_handle,
    clip_get_property_set, clip_get_image, clip_release_image, clip_get_region_of_definition,
    effect_abort, memory_alloc_for, memory_free_image, memory_lock, memory_unlock,
};

// ---- the service suites

status memory_alloc(void*, std::size_t bytes, void** data)
{
    if (data == nullptr)
        return ofx::stat_err_bad_handle;
    *data = std::malloc(bytes == 0 ? 1 : bytes);
    return *data != nullptr ? ofx::stat_ok : ofx::stat_err_memory;
}
status memory_free(void* data)
{
    std::free(data);
    return ofx::stat_ok;
}
const ofx::memory_suite_v1 memory_suite = {memory_alloc, memory_free};

thread_local unsigned int spawned_index = 0;
thread_local bool spawned = false;

status mt_run(ofx::thread_function_v1* function, unsigned int threads, void* arg)
{
    if (function == nullptr)
        return ofx::stat_err_bad_handle;
    if (thread_suite().refuse)
        return ofx::stat_failed;
    thread_suite().threads_run += threads;
    // The host's threads, started once and kept (never ended: they go with
    // the process); every call runs on them, none on the caller's thread,
    // which waits as job 0.
    static stand_in::worker_pool* const pool = new stand_in::worker_pool;
    pool->run(threads + 1, [&](unsigned k) {
        if (k == 0)
            return;
        spawned = true;
        spawned_index = k - 1;
        function(k - 1, threads, arg);
    });
    return ofx::stat_ok;
}
status mt_cpus(unsigned int* n)
{
    if (n == nullptr)
        return ofx::stat_err_bad_handle;
    const unsigned reported = thread_suite().cpus;
    *n = reported != 0 ? reported : std::max(1u, std::thread::hardware_concurrency());
    return ofx::stat_ok;
}
status mt_index(unsigned int* i)
{
    if (i == nullptr)
        return ofx::stat_err_bad_handle;
    *i = spawned ? spawned_index : 0;
    return ofx::stat_ok;
}
int mt_is_spawned() { return spawned ? 1 : 0; }
status mutex_create(ofx::mutex_handle* m, int count)
{
    if (m == nullptr)
        return ofx::stat_err_bad_handle;
    auto* mutex = new std::recursive_mutex;
    for (int i = 0; i < count; ++i)
        mutex->lock();
    *m = reinterpret_cast<ofx::mutex_handle>(mutex);
    return ofx::stat_ok;
}
std::recursive_mutex* as_mutex(ofx::mutex_handle m) { return reinterpret_cast<std::recursive_mutex*>(m); }
status mutex_destroy(ofx::mutex_handle m)
{
    delete as_mutex(m);
    return ofx::stat_ok;
}
status mutex_lock(ofx::mutex_handle m)
{
    if (m == nullptr)
        return ofx::stat_err_bad_handle;
    as_mutex(m)->lock();
    return ofx::stat_ok;
}
status mutex_unlock(ofx::mutex_handle m)
{
    if (m == nullptr)
        return ofx::stat_err_bad_handle;
    as_mutex(m)->unlock();
    return ofx::stat_ok;
}
status mutex_try_lock(ofx::mutex_handle m)
{
    if (m == nullptr)
        return ofx::stat_err_bad_handle;
    return as_mutex(m)->try_lock() ? ofx::stat_ok : ofx::stat_failed;
}
const ofx::multi_thread_suite_v1 multi_thread_suite = {
    mt_run, mt_cpus, mt_index, mt_is_spawned, mutex_create, mutex_destroy, mutex_lock, mutex_unlock, mutex_try_lock,
};

status message(void*, const char* type, const char*, const char* format, ...)
{
    std::fprintf(stderr, "velora-host: plug-in message (%s): ", type != nullptr ? type : "?");
    if (format != nullptr) {
        va_list args;
        va_start(args, format);
        std::vfprintf(stderr, format, args);
        va_end(args);
    }
    std::fputc('\n', stderr);
    return ofx::stat_ok;
}
const ofx::message_suite_v1 message_suite = {message};

// The stand-in draws no interacts: no interact handle ever exists.
status interact_none(ofx::interact_handle) { return ofx::stat_err_bad_handle; }
status interact_props(ofx::interact_handle, ofx::property_set_handle*) { return ofx::stat_err_bad_handle; }
const ofx::interact_suite_v1 interact_suite = {interact_none, interact_none, interact_props};

} // namespace

thread_suite_settings& thread_suite()
{
    static thread_suite_settings settings;
    return settings;
}

suite_provider::suite_provider() : host_properties(reference::host())
{
    record_.host = host_properties.handle();
    record_.fetch_suite = fetch;
    host_properties.set("OfxPropType", "OfxTypeImageEffectHost");
    host_properties.set("OfxPropName", "com.korvanelabs.velorahost");
    host_properties.set("OfxPropLabel", "velora-host");
    host_properties.set_ints("OfxPropAPIVersion", {1, 4});
    host_properties.set("OfxImageEffectHostPropIsBackground", 0);
    host_properties.set("OfxImageEffectPropSupportsOverlays", 0);
    host_properties.set("OfxImageEffectPropSupportsMultiResolution", 0);
    host_properties.set("OfxImageEffectPropSupportsTiles", 1);
    host_properties.set("OfxImageEffectPropTemporalClipAccess", 0);
    host_properties.set("OfxImageEffectPropMultipleClipDepths", 0);
    host_properties.set("OfxImageEffectPropSupportedContexts", "OfxImageEffectContextFilter");
    host_properties.set("OfxImageEffectPropSupportedComponents", "OfxImageComponentRGBA");
    host_properties.set("OfxImageEffectPropSupportedPixelDepths", "OfxBitDepthByte", 0);
    host_properties.set("OfxImageEffectPropSupportedPixelDepths", "OfxBitDepthShort", 1);
    host_properties.set("OfxImageEffectPropSupportedPixelDepths", "OfxBitDepthFloat", 2);
    std::lock_guard<std::mutex> lock(providers_mutex);
    providers[host_properties.handle()] = this;
}

suite_provider::~suite_provider()
{
    std::lock_guard<std::mutex> lock(providers_mutex);
    providers.erase(host_properties.handle());
}

const void* suite_provider::fetch(ofx::property_set_handle host, const char* name, int version)
{
    if (host == nullptr || name == nullptr || version != 1)
        return nullptr;
    {
        // The provider is found again by the host property set it owns; the
        // plug-in sees no property of the stand-in's own.
        std::lock_guard<std::mutex> lock(providers_mutex);
        const auto it = providers.find(host);
        if (it != providers.end() && it->second->withheld.count(name) != 0)
            return nullptr;
    }
    const std::string n = name;
    if (n == ofx::property_suite_name) return &property_suite;
    if (n == ofx::parameter_suite_name) return &parameter_suite;
    if (n == ofx::image_effect_suite_name) return &image_effect_suite;
    if (n == ofx::memory_suite_name) return &memory_suite;
    if (n == ofx::multi_thread_suite_name) return &multi_thread_suite;
    if (n == ofx::message_suite_name) return &message_suite;
    if (n == ofx::interact_suite_name) return &interact_suite;
    return nullptr;
}

std::vector<std::string> unlisted_property_uses()
{
    std::lock_guard<std::mutex> lock(providers_mutex);
    return unlisted_uses;
}

void clear_unlisted_property_uses()
{
    std::lock_guard<std::mutex> lock(providers_mutex);
    unlisted_uses.clear();
}

int live_image_count()
{
    std::lock_guard<std::mutex> lock(images_mutex);
    return static_cast<int>(live_images.size());
}

} // namespace velora_host
