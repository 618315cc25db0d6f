// PluginMain, the globals it keeps in the host's data cell, the selector
// handlers and the file's one component. Exceptions end here: the host
// only ever sees the result cell.
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <exception>
#include <new>

#include "core/framework/iutils.h"
#include "core/framework/log.h"
#include "core/framework/module.h"
#include "hosts/common/about_text.h"
#include "hosts/ps/ps_entry.h"
#include "hosts/ps/ps_host_calls.h"
#include "hosts/ps/ps_host_interface.h"
#include "hosts/ps/ps_registry.h"
#include "hosts/ps/ps_scripting.h"
#include "hosts/ps/ps_state.h"

namespace kl1::photoshop {

const ps::SPBasicSuite* sp_basic = nullptr;
Globals* globals = nullptr;
version_info host_version{1, 0, 0, 0};
void* file_module = nullptr;
const id ps_host_interface_id{"ps_host_interface"};
component_holder_type component_holder;

component_holder_type::component_holder_type()
{
    try {
        component.reset(create_ccomponent());
    } catch (const std::exception& e) {
        log("The component could not be made: {0}", e.what());
    } catch (...) {
        log("The component could not be made.");
    }
}

component_holder_type::~component_holder_type()
{
    try {
        if (component && host_attached)
            component->detach_host();
    } catch (...) {
    }
    component.reset();
}

icomponent_v1* GetComponent()
{
    if (!component_holder.component)
        return nullptr;
    if (!component_holder.host_attached) {
        component_holder.host_attached = true;
        component_holder.component->set_host(
            std::make_shared<ps_host_interface>(std::weak_ptr<icomponent_v1>(component_holder.component)));
    }
    return component_holder.component.get();
}

void set_result(ps::int16 code)
{
    if (globals != nullptr && globals->result != nullptr)
        *globals->result = code;
}

ps::int16 result_code() { return globals != nullptr && globals->result != nullptr ? *globals->result : 0; }

namespace {

ps_host_interface* photoshop_host(icomponent_v1* component)
{
    if (component == nullptr)
        return nullptr;
    return dynamic_cast<ps_host_interface*>(component->get_host().get());
}

} // namespace

void EnsureParametersHandle(Globals* g)
{
    ps::FilterRecord* record = g->filter_record;
    const handle_procs procs(record->handleProcs);
    if (record->parameters == nullptr) {
        const ps::Handle h = procs.make(1);
        if (h == nullptr) {
            set_result(ps::memFullErr);
            return;
        }
        record->parameters = h;
        // A new handle opens no editor until Parameters or a script asks.
        write_show_editor(procs, h, 0);
    } else if (procs.size(record->parameters) < 1 && !procs.resize(record->parameters, 1)) {
        set_result(ps::memFullErr);
    }
}

void InitGlobals(Globals* g)
{
    g->document_info = g->filter_record->documentInfo;
    g->channel_ports = nullptr;
    g->buffer = nullptr;
    if (sp_basic != nullptr && sp_basic->AcquireSuite != nullptr) {
        const void* suite = nullptr;
        if (sp_basic->AcquireSuite(ps::kPSChannelPortsSuite, ps::kPSChannelPortsSuiteVersion3, &suite)
                == ps::kSPNoError
            && suite != nullptr)
            g->channel_ports = static_cast<const ps::PSChannelPortsSuite1*>(suite);
        suite = nullptr;
        if (sp_basic->AcquireSuite(ps::kPSBufferSuite, ps::kPSBufferSuiteVersion2, &suite) == ps::kSPNoError
            && suite != nullptr)
            g->buffer = static_cast<const ps::PSBufferSuite2*>(suite);
    }
    if (g->channel_ports == nullptr)
        set_result(ps::errPlugInHostInsufficient);
    if (g->buffer == nullptr)
        set_result(ps::errPlugInHostInsufficient);
    EnsureParametersHandle(g);
}

void DoAbout(ps::AboutRecord*)
{
    icomponent_v1* component = GetComponent();
    const auto host = component != nullptr ? component->get_host() : nullptr;
    if (component == nullptr || !host)
        return;
    // No filter record during About, so the box has no owner window.
    void* owner = nullptr;
    host->get_parent_window(&owner);
    if (iutils* utils = get_utils())
        utils->show_message(static_cast<HWND>(owner), component->get_vendor() + " - " + component->get_name(),
                            about_text(*component, *host), "");
}

void DoParameters(Globals* g)
{
    EnsureParametersHandle(g);
    write_show_editor(handle_procs(g->filter_record->handleProcs), g->filter_record->parameters, 1);
}

void DoPrepare(Globals* g)
{
    set_module_handle(file_module);
    EnsureParametersHandle(g);
}

void DoStart(Globals* g)
{
    ps::FilterRecord* record = g->filter_record;
    {
        const acquired_suite<ps::PropertyProcs> properties(sp_basic, ps::kPIPropertySuite, ps::kPIPropertySuiteVersion);
        if (!properties || properties->getPropertyProc == nullptr)
            throw std::runtime_error("the host offers no property suite");
        std::intptr_t v = 0;
        ps::Handle complex = nullptr;
        const ps::OSErr e = properties->getPropertyProc(ps::kPhotoshopSignature, ps::propVersion, 0, &v, &complex);
        if (complex != nullptr)
            handle_procs(record->handleProcs).dispose(complex);
        if (e != ps::noErr) {
            set_result(e);
            return;
        }
        const auto u = static_cast<std::uint32_t>(v);
        host_version = {static_cast<std::int32_t>(u >> 16), static_cast<std::int32_t>((u >> 8) & 0xFF),
                        static_cast<std::int32_t>(u & 0xFF), 0};
    }

    EnsureParametersHandle(g);
    if (result_code() != 0)
        return;

    // A stored state or script the component cannot take leaves it as it was.
    {
        icomponent_v1* component = GetComponent();
        std::optional<state_guard> guard;
        if (component != nullptr)
            guard.emplace(*component);
        if (LoadStateFromRegistry(g) != 0 || ReadScriptParams(g) != 0) {
            set_result(ps::errPlugInPropertyUndefined);
            return;
        }
        if (guard)
            guard->keep();
    }

    g->document_info = record->documentInfo;

    ps_host_interface* host = photoshop_host(GetComponent());
    if (host == nullptr) {
        set_result(ps::nilHandleErr);
        return;
    }

    const handle_procs procs(record->handleProcs);
    ps::uint8 show = 0;
    if (read_show_editor(procs, record->parameters, show) && show != 0) {
        PsOpenEditorModal(g);
        write_show_editor(procs, record->parameters, 0);
    }
    if (result_code() != 0)
        return;
    if (host->take_cancel()) {
        set_result(ps::userCanceledErr);
        return;
    }

    // The final pass; a document that cannot be read is never written.
    if (!host->read_source(g, false)) {
        if (result_code() == 0)
            set_result(ps::errPlugInHostInsufficient);
        return;
    }
    host->request_redraw();
    host->render(g, false);
    if (result_code() != 0)
        return;
    if (!host->write_result(g) && result_code() == 0)
        set_result(ps::errPlugInHostInsufficient);
}

void DoFinish(Globals* g)
{
    WriteScriptParams(g);
    SaveStateToRegistry(g);
}

namespace {

// The filter record and the result cell belong to the host only for the
// length of a call.
struct call_scope {
    ~call_scope()
    {
        if (globals != nullptr) {
            globals->filter_record = nullptr;
            globals->result = nullptr;
        }
    }
};

void dispatch(ps::int16 selector, void* record, std::intptr_t* data, ps::int16* result)
{
    if (selector == ps::filterSelectorAbout) {
        auto* about = static_cast<ps::AboutRecord*>(record);
        sp_basic = about != nullptr ? about->sSPBasic : nullptr;
        DoAbout(about);
        return;
    }
    auto* filter = static_cast<ps::FilterRecord*>(record);
    if (filter == nullptr || data == nullptr || result == nullptr) {
        if (result != nullptr)
            *result = ps::errPlugInHostInsufficient;
        return;
    }
    // A document the filter does not work on is refused before anything is
    // made or changed, at whichever selector comes first.
    if (!works_in_mode(filter->imageMode)) {
        *result = ps::filterBadMode;
        return;
    }
    sp_basic = filter->sSPBasic;
    call_scope scope;
    auto* g = reinterpret_cast<Globals*>(*data);
    if (g != nullptr) {
        g->result = result;
        *result = 0;
        g->filter_record = filter;
        globals = g;
    } else {
        g = static_cast<Globals*>(std::malloc(sizeof(Globals)));
        if (g == nullptr) {
            *result = ps::memFullErr;
            return;
        }
        g->result = result;
        *result = 0;
        g->filter_record = filter;
        globals = g;
        InitGlobals(g);
        *data = reinterpret_cast<std::intptr_t>(g);
    }
    if (g->channel_ports == nullptr || g->buffer == nullptr) {
        *result = ps::errPlugInHostInsufficient;
        return;
    }
    switch (selector) {
    case ps::filterSelectorParameters: DoParameters(g); break;
    case ps::filterSelectorPrepare: DoPrepare(g); break;
    case ps::filterSelectorStart: DoStart(g); break;
    case ps::filterSelectorFinish: DoFinish(g); break;
    default: break;
    }
}

} // namespace

} // namespace kl1::photoshop

extern "C" VELORA_PS_EXPORT void PluginMain(ps::int16 selector, void* record, std::intptr_t* data, ps::int16* result)
{
    using namespace kl1::photoshop;
    try {
        dispatch(selector, record, data, result);
    } catch (const std::bad_alloc&) {
        kl1::log("Photoshop plug-in: out of memory.");
        if (selector != ps::filterSelectorAbout && result != nullptr)
            *result = -1;
    } catch (const std::exception& e) {
        kl1::log("Photoshop plug-in error: {0}", e.what());
        if (selector != ps::filterSelectorAbout && result != nullptr)
            *result = -1;
    } catch (...) {
        kl1::log("Photoshop plug-in error (unknown)");
        if (selector != ps::filterSelectorAbout && result != nullptr)
            *result = -1;
    }
    if (globals != nullptr) {
        globals->filter_record = nullptr;
        globals->result = nullptr;
    }
}
