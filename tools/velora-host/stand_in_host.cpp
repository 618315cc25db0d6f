#include "tools/velora-host/stand_in_host.h"

#include <windows.h>

#include "sdk/ofx/ofx_image_effect.h"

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
    descriptor.props.set("OfxPropType", "OfxTypeImageEffect");
    descriptor.props.set("OfxImageEffectPropSupportedContexts", "OfxImageEffectContextGeneral");
    if (const ofx::status s = call(ofx::action_describe, descriptor.handle()); s != ofx::stat_ok)
        return s;

    context = host_effect{};
    context.props = descriptor.props;
    context.props.set("OfxImageEffectPropContext", ofx::context_filter);
    property_store in;
    in.set("OfxImageEffectPropContext", ofx::context_filter);
    return call(ofx::action_describe_in_context, context.handle(), &in);
}

std::unique_ptr<host_effect> stand_in_host::new_instance() const
{
    auto instance = std::make_unique<host_effect>();
    instance->props = context.props;
    instance->props.set("OfxPropType", "OfxTypeImageEffectInstance");
    instance->props.set("OfxPropIsInteractive", 0);
    instance->props.set("OfxPropInstanceData", static_cast<void*>(nullptr));
    instance->parameters.copy_from(context.parameters);
    for (const auto& [name, clip] : context.clips) {
        auto c = std::make_unique<host_clip>();
        c->name = name;
        c->props = clip->props;
        c->props.set("OfxImageClipPropConnected", 1);
        c->props.set("OfxImageEffectPropPixelDepth", "OfxBitDepthFloat");
        c->props.set("OfxImageEffectPropComponents", "OfxImageComponentRGBA");
        instance->clips[name] = std::move(c);
    }
    return instance;
}

ofx::status stand_in_host::create(host_effect& instance) { return call(ofx::action_create_instance, instance.handle()); }

ofx::status stand_in_host::render(host_effect& instance, frame* source, frame* output, ofx::rect_i window, double time)
{
    if (host_clip* c = instance.clip(ofx::clip_source))
        c->current = source;
    if (host_clip* c = instance.clip(ofx::clip_output))
        c->current = output;
    property_store in;
    in.set("OfxPropTime", time);
    in.set("OfxImageEffectPropFieldToRender", "OfxImageFieldNone");
    in.set_ints("OfxImageEffectPropRenderWindow", {window.x1, window.y1, window.x2, window.y2});
    in.set_reals("OfxImageEffectPropRenderScale", {1.0, 1.0});
    in.set("OfxImageEffectPropSequentialRenderStatus", 0);
    in.set("OfxImageEffectPropInteractiveRenderStatus", 0);
    const ofx::status s = call(ofx::action_render, instance.handle(), &in);
    for (auto& [name, clip] : instance.clips)
        clip->current = nullptr;
    return s;
}

ofx::status stand_in_host::changed(host_effect& instance, const std::string& parameter, double time)
{
    property_store in;
    in.set("OfxPropType", "OfxTypeParameter");
    in.set("OfxPropName", parameter);
    in.set("OfxPropChangeReason", "OfxChangeUserEdited");
    in.set("OfxPropTime", time);
    in.set_reals("OfxImageEffectPropRenderScale", {1.0, 1.0});
    property_store bracket;
    bracket.set("OfxPropChangeReason", "OfxChangeUserEdited");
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
