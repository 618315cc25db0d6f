// Sequence data: the instance's component by the id in its header, and the
// state block kept behind that header for the host to save with the project.
#include <regex>
#include <string>

#include "core/framework/iutils.h"
#include "core/framework/log.h"
#include "hosts/ae/ae_commands.h"
#include "hosts/ae/ae_globals.h"
#include "hosts/ae/aex_host_interface.h"

namespace kl1::aex {

namespace {

const char* const unconverted_message =
    "{en:Parameters from $plugin can't be converted. Your image could look wrong. Please use the version of $plugin "
    "you used to store the project or put a fresh instance to the clip. You can use the presets in the GUI to convert "
    "your settings.}{de:Die Einstellungen der alten $plugin Version konnten nicht geladen werden. Bitte nutze die "
    "alte Version oder ziehe eine neue Instanz des Plugins auf den Clip. Du kannst die Presets in der GUI verwenden "
    "um die Einstellungen zu konvertieren.}";

void report_unconverted(icomponent_v1& component, ihost_v1& host, PF_OutData* out_data)
{
    // The name goes in as it is: a "$" in it is not a substitution.
    const std::string name = std::regex_replace(component.get_name(), std::regex("\\$"), "$$$$");
    const std::string text = std::regex_replace(std::string(unconverted_message), std::regex("\\$plugin"), name);
    put_message(out_data, localize(host.get_language(), text), true);
}

std::shared_ptr<icomponent_v1> new_attached_component()
{
    std::shared_ptr<icomponent_v1> component(create_ccomponent());
    if (component)
        component->set_host(std::make_shared<aex_host_interface>(component));
    return component;
}

} // namespace

std::shared_ptr<icomponent_v1> FindInstance(const sequence_data_header* header)
{
    if (header == nullptr)
        return nullptr;
    return ae_instance_map.find(header->instance_id);
}

locked_sequence::locked_sequence(suite_cache& suites, PF_Handle handle)
    : handles_(suites.handle_suite()), handle_(handle)
{
    if (handle_ == nullptr)
        return;
    data_ = handles_.host_lock_handle(handle_);
    if (data_ == nullptr)
        return;
    size_ = static_cast<std::size_t>(handles_.host_get_handle_size(handle_));
    header_ = read_header(data_, size_);
}

locked_sequence::~locked_sequence() { unlock(); }

void locked_sequence::unlock()
{
    if (data_ != nullptr) {
        handles_.host_unlock_handle(handle_);
        data_ = nullptr;
        header_.reset();
    }
}

aex_host_interface* instance_scope::ae_host() const { return dynamic_cast<aex_host_interface*>(host.get()); }

PF_Err SequenceSetup(PF_InData* in_data, PF_OutData* out_data)
{
    suite_cache suites(in_data->pica_basicP);
    const auto component = new_attached_component();
    if (!component)
        return PF_Err_OUT_OF_MEMORY;
    const state_bytes state = component->get_state();

    const PF_HandleSuite1& handles = suites.handle_suite();
    PF_Handle handle = handles.host_new_handle(sizeof(sequence_data_header) + state.size());
    if (handle == nullptr)
        return PF_Err_OUT_OF_MEMORY;
    void* data = handles.host_lock_handle(handle);
    if (data == nullptr) {
        handles.host_dispose_handle(handle);
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    }
    // Ids are not unique by construction: a new instance never takes over a
    // registered one's component.
    std::uint64_t id = new_instance_id();
    while (ae_instance_map.contains(id))
        id = new_instance_id();
    write_record(data, id, state);
    ae_instance_map.insert(id, component);
    out_data->sequence_data = handle;
    handles.host_unlock_handle(handle);
    return PF_Err_NONE;
}

PF_Err SequenceResetup(PF_InData* in_data, PF_OutData* out_data)
{
    suite_cache suites(in_data->pica_basicP);
    if (in_data->sequence_data == nullptr)
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    locked_sequence sequence(suites, in_data->sequence_data);
    if (!sequence.locked())
        return SequenceSetup(in_data, out_data);

    // Everything the stored data promises is checked before anything is
    // registered or restored: a damaged project changes nothing.
    const sequence_data_header* header = sequence.header();
    if (header == nullptr) {
        log("Sequence data of {0} bytes is shorter than its header", sequence.size());
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    }
    std::shared_ptr<icomponent_v1> component = FindInstance(header);
    const bool known = component != nullptr;
    if (!known && !has_magic(*header)) {
        log("Sequence data of another kind (no 1xea header)");
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    }
    const auto stored = read_stored_state(sequence.data(), sequence.size());
    if (!stored) {
        log("Sequence data cut short: {0} bytes for a state of {1}", sequence.size(), header->state_size);
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    }
    const std::uint64_t id = header->instance_id;
    const std::int32_t stored_size = header->state_size;
    if (!known) {
        component = new_attached_component();
        if (!component)
            return PF_Err_INTERNAL_STRUCT_DAMAGED;
    }

    bool taken = false;
    {
        std::lock_guard lock(render_mutex);
        taken = component->set_state(*stored, true);
    }
    if (!taken) {
        log("The stored state was refused");
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    }
    if (!known)
        ae_instance_map.insert(id, component);
    sequence.unlock();

    const std::size_t new_size = component->get_state_size();
    if (new_size != static_cast<std::size_t>(stored_size)) {
        const PF_HandleSuite1& handles = suites.handle_suite();
        if (handles.host_resize_handle(new_size + sizeof(sequence_data_header), &in_data->sequence_data) != 0)
            return PF_Err_INTERNAL_STRUCT_DAMAGED;
        if (void* data = handles.host_lock_handle(in_data->sequence_data)) {
            write_record(data, id, component->get_state());
            handles.host_unlock_handle(in_data->sequence_data);
        }
    }

    std::shared_ptr<ihost_v1> host = component->get_host();
    if (host && host->has_unconverted_parameters())
        report_unconverted(*component, *host, out_data);
    out_data->sequence_data = in_data->sequence_data;
    return PF_Err_NONE;
}

PF_Err SequenceFlatten(PF_InData* in_data, PF_OutData* out_data)
{
    instance_scope scope(in_data);
    if (!scope.found())
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    const locked_sequence& sequence = scope.sequence;
    const state_bytes state = scope.component->get_state();
    if (state.size() != static_cast<std::size_t>(sequence.header()->state_size)
        || sequence.size() < sizeof(sequence_data_header) + state.size())
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    write_record(sequence.data(), sequence.header()->instance_id, state);
    out_data->sequence_data = in_data->sequence_data;
    return PF_Err_NONE;
}

PF_Err SequenceSetdown(PF_InData* in_data, PF_OutData* out_data)
{
    instance_scope scope(in_data);
    if (!scope.found())
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    scope.sequence.unlock();
    // The component stays registered until global set-down.
    scope.suites.handle_suite().host_dispose_handle(in_data->sequence_data);
    in_data->sequence_data = nullptr;
    out_data->sequence_data = nullptr;
    return PF_Err_NONE;
}

} // namespace kl1::aex
