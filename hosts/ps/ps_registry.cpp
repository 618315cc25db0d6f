#include "hosts/ps/ps_registry.h"

#include "core/framework/log.h"
#include "hosts/ps/ps_host_calls.h"
#include "hosts/ps/ps_state.h"

namespace kl1::photoshop {

namespace {

// A descriptor of the action descriptor suite, freed with the object.
class descriptor_scope {
public:
    descriptor_scope(const ps::PSActionDescriptorProcs* procs, ps::PIActionDescriptor d) : procs_(procs), d_(d) {}
    ~descriptor_scope()
    {
        if (d_ != nullptr && procs_->Free != nullptr)
            procs_->Free(d_);
    }
    descriptor_scope(const descriptor_scope&) = delete;
    descriptor_scope& operator=(const descriptor_scope&) = delete;

private:
    const ps::PSActionDescriptorProcs* procs_;
    ps::PIActionDescriptor d_;
};

using registry_suite = acquired_suite<ps::PSDescriptorRegistryProcs>;
using descriptor_suite = acquired_suite<ps::PSActionDescriptorProcs>;

} // namespace

ps::int32 load_state_from_registry(icomponent_v1* component, const ps::SPBasicSuite* basic)
{
    if (basic == nullptr)
        return ps::errPlugInHostInsufficient;
    if (component == nullptr)
        return ps::errPlugInPropertyUndefined;
    const registry_suite registry(basic, ps::kPSDescriptorRegistrySuite, ps::kPSDescriptorRegistrySuiteVersion);
    if (!registry)
        return registry.error();
    const descriptor_suite descriptors(basic, ps::kPSActionDescriptorSuite, ps::kPSActionDescriptorSuiteVersion);
    if (!descriptors)
        return descriptors.error();
    if (registry->Get == nullptr || descriptors->GetDataLength == nullptr || descriptors->GetData == nullptr)
        return ps::errPlugInHostInsufficient;

    ps::PIActionDescriptor entry = nullptr;
    if (const ps::OSErr e = registry->Get(filter_identifier, &entry); e != ps::noErr)
        return e;
    if (entry == nullptr)
        return ps::noErr;
    const descriptor_scope scope(descriptors.get(), entry);

    ps::int32 length = 0;
    if (const ps::OSErr e = descriptors->GetDataLength(entry, registry_state_key, &length); e != ps::noErr)
        return e;
    if (length <= 0 || static_cast<std::size_t>(length) > max_state_bytes) {
        log("The stored state of {0} bytes is no state of this plug-in.", length);
        return ps::errPlugInPropertyUndefined;
    }
    state_bytes block(static_cast<std::size_t>(length));
    if (const ps::OSErr e = descriptors->GetData(entry, registry_state_key, block.data()); e != ps::noErr)
        return e;
    if (!apply_state(*component, block)) {
        log("The stored state is not a state of this plug-in.");
        return ps::errPlugInPropertyUndefined;
    }
    return ps::noErr;
}

ps::int32 save_state_to_registry(icomponent_v1* component, const ps::SPBasicSuite* basic)
{
    if (component == nullptr)
        return ps::errPlugInPropertyUndefined;
    state_bytes block = component->get_state();
    if (basic == nullptr)
        return ps::errPlugInHostInsufficient;
    const registry_suite registry(basic, ps::kPSDescriptorRegistrySuite, ps::kPSDescriptorRegistrySuiteVersion);
    if (!registry)
        return registry.error();
    const descriptor_suite descriptors(basic, ps::kPSActionDescriptorSuite, ps::kPSActionDescriptorSuiteVersion);
    if (!descriptors)
        return descriptors.error();
    if (registry->Register == nullptr || descriptors->Make == nullptr || descriptors->PutData == nullptr)
        return ps::errPlugInHostInsufficient;
    if (block.empty() || block.size() > max_state_bytes)
        return ps::errPlugInPropertyUndefined;

    ps::PIActionDescriptor entry = nullptr;
    if (const ps::OSErr e = descriptors->Make(&entry); e != ps::noErr)
        return e;
    if (entry == nullptr)
        return ps::errPlugInHostInsufficient;
    const descriptor_scope scope(descriptors.get(), entry);
    if (const ps::OSErr e =
            descriptors->PutData(entry, registry_state_key, static_cast<ps::int32>(block.size()), block.data());
        e != ps::noErr)
        return e;
    return registry->Register(filter_identifier, entry, true);
}

ps::int32 LoadStateFromRegistry(Globals*) { return load_state_from_registry(GetComponent(), sp_basic); }

ps::int32 SaveStateToRegistry(Globals*) { return save_state_to_registry(GetComponent(), sp_basic); }

} // namespace kl1::photoshop
