// The two exported functions, the plug-in record and the action dispatcher,
// where exceptions become status codes for the host.
#include <cstring>
#include <new>
#include <string>

#include "core/framework/log.h"
#include "hosts/ofx/ofx_describe.h"
#include "hosts/ofx/ofx_instances.h"
#include "hosts/ofx/ofx_render.h"
#include "hosts/ofx/ofx_suites.h"
#include "hosts/ofx/ofx_wrappers.h"

namespace kl1::openfx {

// Built in this order before any host call, destroyed in reverse.
instance_registry instance_map;
std::shared_ptr<icomponent_v1> describe_component;

void SetHost(ofx::host_record* host) { ofx_host = host; }

ofx::status MainEntry(const char* action, const void* handle, ofx::property_set_handle in_args,
                      ofx::property_set_handle)
{
    try {
        const std::string name = action != nullptr ? action : "";
        log("OFX action received: {0}", name);
        if (name == ofx::action_load)
            return fetch_suites();
        if (name == ofx::action_describe)
            return Describe(handle);
        if (name == ofx::action_create_instance)
            return CreateInstance(handle);
        if (name == ofx::action_describe_in_context)
            return DescribeInContext(handle);
        if (name == ofx::action_render)
            return Render(handle, in_args);
        if (name == ofx::action_instance_changed)
            return InstanceChanged(handle, in_args);
        if (name == ofx::action_destroy_instance)
            return DestroyInstance(handle);
        return ofx::stat_reply_default;
    } catch (const std::bad_alloc&) {
        log("OFX Plugin Memory error.");
        return ofx::stat_err_memory;
    } catch (const host_call_failed& e) {
        // The status thrown as itself: the host's own, handed back.
        log("OFX Plugin error code: {0}", e.status);
        return e.status;
    } catch (const std::exception& e) {
        log("OFX Plugin error: {0}", e.what());
        return ofx::stat_err_unknown;
    } catch (...) {
        log("OFX Plugin error (unknown)");
        return ofx::stat_err_unknown;
    }
}

namespace {

ofx::plugin_record plugin = {
    ofx::image_effect_plugin_api, 1, nullptr, 1, 0, SetHost, MainEntry,
};

} // namespace

ofx::plugin_record* get_plugin(int nth)
{
    if (!describe_component) {
        describe_component.reset(create_ccomponent());
        log("Wrapper version is {0}", 4);
    }
    static const std::string plugin_identifier = describe_component->get_identifier();
    const version_info version = describe_component->get_version();
    plugin.plugin_identifier = plugin_identifier.c_str();
    plugin.plugin_version_major = static_cast<unsigned int>(version.major);
    plugin.plugin_version_minor = static_cast<unsigned int>(version.minor);
    log("Register plugin: {0}", plugin_identifier);
    return nth == 0 ? &plugin : nullptr;
}

} // namespace kl1::openfx

extern "C" __declspec(dllexport) int OfxGetNumberOfPlugins() { return 1; }

extern "C" __declspec(dllexport) ofx::plugin_record* OfxGetPlugin(int nth)
{
    // Nothing may leave towards the host as an exception.
    try {
        return kl1::openfx::get_plugin(nth);
    } catch (...) {
        kl1::log("OFX Plugin error (unknown)");
        return nullptr;
    }
}
