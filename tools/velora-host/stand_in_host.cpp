#include "tools/velora-host/stand_in_host.h"

#include <windows.h>

#include "sdk/ofx/ofx_image_effect.h"
#include "tools/velora-host/property_reference.h"

namespace velora_host {

namespace {

template <typename F>
F* entry_point(void* module, const char* name)
{
    return reinterpret_cast<F*>(reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name)));
}

} // namespace

std::string status_name(ofx::status s)
{
    switch (s) {
    case ofx::stat_ok: return "OK";
    case ofx::stat_failed: return "Failed";
    case ofx::stat_err_fatal: return "ErrFatal";
    case ofx::stat_err_unknown: return "ErrUnknown";
    case ofx::stat_err_missing_host_feature: return "ErrMissingHostFeature";
    case ofx::stat_err_unsupported: return "ErrUnsupported";
    case ofx::stat_err_exists: return "ErrExists";
    case ofx::stat_err_format: return "ErrFormat";
    case ofx::stat_err_memory: return "ErrMemory";
    case ofx::stat_err_bad_handle: return "ErrBadHandle";
    case ofx::stat_err_bad_index: return "ErrBadIndex";
    case ofx::stat_err_value: return "ErrValue";
    case ofx::stat_reply_yes: return "ReplyYes";
    case ofx::stat_reply_no: return "ReplyNo";
    case ofx::stat_reply_default: return "ReplyDefault";
    case ofx::stat_err_image_format: return "ErrImageFormat";
    default: return "unknown status";
    }
}

void expect_ok(ofx::status s, const std::string& what, bool default_ok)
{
    if (s == ofx::stat_ok || (default_ok && s == ofx::stat_reply_default))
        return;
    throw host_error("the plug-in's " + what + " failed with status " + std::to_string(s) + " (" + status_name(s)
                         + ")",
                     exit_plugin_failed);
}

std::filesystem::path plugin_file_of(const std::filesystem::path& p)
{
    if (!std::filesystem::is_directory(p))
        return p;
    std::string stem = utf8_of(p.filename());
    const std::string suffix = ".bundle";
    if (stem.size() > suffix.size() && stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) == 0)
        stem.erase(stem.size() - suffix.size());
    return p / "Contents" / "Win64" / path_of(stem);
}

stand_in_host::stand_in_host(const std::filesystem::path& bundle_or_file)
{
    const std::filesystem::path file = plugin_file_of(bundle_or_file);
    HMODULE module = LoadLibraryW(file.wstring().c_str());
    if (module == nullptr)
        throw host_error("cannot load the plug-in file " + utf8_of(file) + " (error "
                             + std::to_string(GetLastError()) + ")",
                         exit_bad_input);
    module_ = module;
    count_ = entry_point<ofx::get_number_of_plugins_fn>(module, "OfxGetNumberOfPlugins");
    get_ = entry_point<ofx::get_plugin_fn>(module, "OfxGetPlugin");
    try {
        if (count_ == nullptr || get_ == nullptr)
            throw host_error(utf8_of(file) + " is not an OpenFX plug-in file", exit_bad_input);
        attach(utf8_of(file));
    } catch (...) {
        FreeLibrary(module);
        throw;
    }
}

stand_in_host::stand_in_host(ofx::get_number_of_plugins_fn* count, ofx::get_plugin_fn* get) : count_(count), get_(get)
{
    attach("the linked plug-in");
}

void stand_in_host::attach(const std::string& what)
{
    if (count_() < 1 || (plugin_ = get_(0)) == nullptr)
        throw host_error(what + " offers no plug-in", exit_plugin_failed);
    if (std::string(plugin_->plugin_api ? plugin_->plugin_api : "") != ofx::image_effect_plugin_api)
        throw host_error(what + " offers no image effect", exit_plugin_failed);
    plugin_->set_host(suites.record());
}

stand_in_host::~stand_in_host()
{
    if (loaded_)
        unload();
    if (module_ != nullptr)
        FreeLibrary(static_cast<HMODULE>(module_));
}

int stand_in_host::plugin_count() const { return count_(); }

ofx::plugin_record* stand_in_host::plugin(int nth) const { return get_(nth); }

ofx::status stand_in_host::call(const char* action, const void* handle, property_store* in_args,
                                property_store* out_args)
{
    return plugin_->main_entry(action, handle, in_args ? in_args->handle() : nullptr,
                               out_args ? out_args->handle() : nullptr);
}

ofx::status stand_in_host::load()
{
    const ofx::status s = call(ofx::action_load, nullptr);
    loaded_ = s == ofx::stat_ok;
    return s;
}

ofx::status stand_in_host::describe()
{
    descriptor = host_effect{};
    descriptor.props = property_store(reference::effect_descriptor());
    descriptor.props.set("OfxPropType", ofx::type_image_effect);
    descriptor.props.set("OfxImageEffectPropSupportedContexts", ofx::context_general);
    if (const ofx::status s = call(ofx::action_describe, descriptor.handle()); s != ofx::stat_ok)
        return s;

    context = host_effect{};
    context.props = descriptor.props;
    property_store in(reference::action_arguments(ofx::action_describe_in_context));
    in.set("OfxImageEffectPropContext", ofx::context_filter);
    return call(ofx::action_describe_in_context, context.handle(), &in);
}

std::unique_ptr<host_effect> stand_in_host::new_instance() const
{
    auto instance = std::make_unique<host_effect>();
    instance->props = property_store(reference::effect_instance());
    instance->props.copy_listed(context.props);
    instance->props.set("OfxPropType", ofx::type_image_effect_instance);
    instance->props.set("OfxImageEffectPropContext", ofx::context_filter);
    instance->props.set("OfxPropIsInteractive", 0);
    instance->props.set("OfxPropInstanceData", static_cast<void*>(nullptr));
    instance->parameters.copy_from(context.parameters);
    for (const auto& [name, clip] : context.clips) {
        auto c = std::make_unique<host_clip>();
        c->name = name;
        c->props = property_store(reference::clip_instance());
        c->props.copy_listed(clip->props);
        c->props.set("OfxImageClipPropConnected", 1);
        c->props.set("OfxImageEffectPropPixelDepth", ofx::bit_depth_float);
        c->props.set("OfxImageEffectPropComponents", ofx::image_component_rgba);
        c->props.set("OfxImageClipPropUnmappedPixelDepth", ofx::bit_depth_float);
        c->props.set("OfxImageClipPropUnmappedComponents", ofx::image_component_rgba);
        c->props.set("OfxImageEffectPropPreMultiplication", ofx::image_unpremultiplied);
        c->props.set("OfxImagePropPixelAspectRatio", 1.0);
        instance->clips[name] = std::move(c);
    }
    return instance;
}

namespace {

std::vector<std::size_t> write_counts(const host_effect& instance)
{
    std::vector<std::size_t> counts;
    for (const auto& p : instance.parameters.parameters)
        counts.push_back(p->writes.size());
    return counts;
}

} // namespace

void stand_in_host::echo_plugin_edits(host_effect& instance, const std::vector<std::size_t>& before, double time)
{
    // A host tells the effect of every value the effect itself wrote, after
    // the action in which it wrote them.
    std::vector<std::string> edited;
    for (std::size_t i = 0; i < instance.parameters.parameters.size() && i < before.size(); ++i)
        if (instance.parameters.parameters[i]->writes.size() > before[i])
            edited.push_back(instance.parameters.parameters[i]->name);
    if (edited.empty())
        return;
    property_store bracket(reference::action_arguments(ofx::action_begin_instance_changed));
    bracket.set("OfxPropChangeReason", ofx::change_plugin_edited);
    call(ofx::action_begin_instance_changed, instance.handle(), &bracket);
    for (const auto& name : edited) {
        property_store in = changed_arguments(name, time, ofx::change_plugin_edited);
        call(ofx::action_instance_changed, instance.handle(), &in);
    }
    call(ofx::action_end_instance_changed, instance.handle(), &bracket);
}

ofx::status stand_in_host::create(host_effect& instance)
{
    const auto before = write_counts(instance);
    const ofx::status s = call(ofx::action_create_instance, instance.handle());
    if (s == ofx::stat_ok)
        echo_plugin_edits(instance, before, 0.0);
    return s;
}

ofx::status stand_in_host::render(host_effect& instance, frame* source, frame* output, ofx::rect_i window, double time)
{
    if (host_clip* c = instance.clip(ofx::clip_source))
        c->current = source;
    if (host_clip* c = instance.clip(ofx::clip_output))
        c->current = output;
    property_store in(reference::action_arguments(ofx::action_render));
    in.set("OfxPropTime", time);
    in.set("OfxImageEffectPropFieldToRender", ofx::image_field_none);
    in.set_ints("OfxImageEffectPropRenderWindow", {window.x1, window.y1, window.x2, window.y2});
    in.set_reals("OfxImageEffectPropRenderScale", {1.0, 1.0});
    in.set("OfxImageEffectPropSequentialRenderStatus", 0);
    in.set("OfxImageEffectPropInteractiveRenderStatus", 0);
    const auto before = write_counts(instance);
    const ofx::status s = call(ofx::action_render, instance.handle(), &in);
    for (auto& [name, clip] : instance.clips)
        clip->current = nullptr;
    echo_plugin_edits(instance, before, time);
    return s;
}

property_store stand_in_host::changed_arguments(const std::string& parameter, double time, const char* reason)
{
    property_store in(reference::action_arguments(ofx::action_instance_changed));
    in.set("OfxPropType", ofx::type_parameter);
    in.set("OfxPropName", parameter);
    in.set("OfxPropChangeReason", reason);
    in.set("OfxPropTime", time);
    in.set_reals("OfxImageEffectPropRenderScale", {1.0, 1.0});
    return in;
}

ofx::status stand_in_host::changed(host_effect& instance, const std::string& parameter, double time,
                                   const char* reason)
{
    property_store in = changed_arguments(parameter, time, reason);
    property_store bracket(reference::action_arguments(ofx::action_begin_instance_changed));
    bracket.set("OfxPropChangeReason", reason);
    const ofx::status begin = call(ofx::action_begin_instance_changed, instance.handle(), &bracket);
    if (begin != ofx::stat_ok && begin != ofx::stat_reply_default)
        return begin;
    const ofx::status s = call(ofx::action_instance_changed, instance.handle(), &in);
    const ofx::status end = call(ofx::action_end_instance_changed, instance.handle(), &bracket);
    if (s != ofx::stat_ok && s != ofx::stat_reply_default)
        return s;
    return end == ofx::stat_reply_default ? ofx::stat_ok : end;
}

ofx::status stand_in_host::destroy(host_effect& instance)
{
    return call(ofx::action_destroy_instance, instance.handle());
}

ofx::status stand_in_host::unload()
{
    loaded_ = false;
    return call(ofx::action_unload, nullptr);
}

} // namespace velora_host
