#include "core/framework/ccomponent.h"

#include <algorithm>
#include <cstring>

#include "core/framework/iutils.h"
#include "core/framework/state_block.h"
#include "core/framework/version.h"

// The maker's web site, which serves the manual. A build setting rather than
// a runtime one: nothing outside the plug-in file can redirect the address
// that open_manual hands to the browser. Override it with the CMake cache
// variable VELORA_MAKER_WEB_HOST.
#ifndef VELORA_MAKER_WEB_HOST
#define VELORA_MAKER_WEB_HOST "www.korvanelabs.com"
#endif

namespace kl1 {

namespace {

namespace sb = state_block;

constexpr const char* identifier_maker = "korvanelabs";
constexpr const char* manual_path = "/products/tutorials.php";
constexpr int manual_product_number = 18;

// Sets a flag for the length of one restore, also when it throws.
class flag_scope {
public:
    explicit flag_scope(bool& flag) : flag_(flag) { flag_ = true; }
    ~flag_scope() { flag_ = false; }
    flag_scope(const flag_scope&) = delete;
    flag_scope& operator=(const flag_scope&) = delete;

private:
    bool& flag_;
};

} // namespace

ccomponent_v1::ccomponent_v1() = default;
ccomponent_v1::~ccomponent_v1() = default;

bool ccomponent_v1::query_interface(const std::string& name, void** out)
{
    return answer_query(name, out, ccomponent_v1_id, this);
}

std::shared_ptr<iview_v1> ccomponent_v1::create_view() { return {}; }
std::string ccomponent_v1::get_name() { return product_name; }
std::string ccomponent_v1::get_vendor() { return maker_name; }

std::string ccomponent_v1::get_identifier()
{
    return std::string("com.") + identifier_maker + "." + identifier_part;
}

version_info ccomponent_v1::get_version() { return product_version; }
std::shared_ptr<ihost_v1> ccomponent_v1::get_host() { return host; }

void ccomponent_v1::set_host(std::shared_ptr<ihost_v1> new_host)
{
    if (!new_host)
        return;
    host = new_host;
    create_parameters();
    new_host->on_event(component_event(event_attach, invalid_id));
    initial_state = get_state();
}

void ccomponent_v1::detach_host()
{
    if (!host)
        return;
    view.reset();
    host->on_event(component_event(event_detach, invalid_id));
    while (!parameters.empty())
        parameters.erase(parameters.begin());
    host.reset();
}

void ccomponent_v1::create_parameters() {}

bool ccomponent_v1::reject_preset_state(const state_bytes&, bool, std::string& reason)
{
    reason.clear();
    return false;
}

// ---------------------------------------------------------------------------
// Parameter section of the state block

std::size_t ccomponent_v1::get_state_size()
{
    return sb::header_size + sb::entry_size * static_cast<std::size_t>(std::max(get_parameter_count(), 0));
}

state_bytes ccomponent_v1::get_state()
{
    state_bytes blob;
    const std::int32_t count = get_parameter_count();
    if (count <= 0)
        return blob;
    blob.assign(sb::header_size + sb::entry_size * static_cast<std::size_t>(count), 0);
    sb::write_magic(blob, 0, sb::parameter_magic);
    sb::write(blob, 4, count);
    for (std::int32_t i = 0; i < count; ++i) {
        const auto p = get_parameter(i);
        if (!p)
            continue;
        const std::size_t at = sb::header_size + sb::entry_size * static_cast<std::size_t>(i);
        sb::write(blob, at, p->get_value());
        sb::write(blob, at + sb::entry_id_offset, p->get_id());
    }
    return blob;
}

bool ccomponent_v1::parameter_section_acceptable(const state_bytes& blob)
{
    if (get_parameter_count() <= 0 || blob.size() <= sb::header_size || !sb::magic_at(blob, 0, sb::parameter_magic))
        return false;
    const auto count = sb::read<std::int32_t>(blob, 4);
    return count <= 0 || sb::holds(blob, sb::header_size, sb::entry_size * static_cast<std::uint64_t>(count));
}

bool ccomponent_v1::set_state(const state_bytes& blob, bool from_host)
{
    if (!parameter_section_acceptable(blob))
        return false;
    const auto count = sb::read<std::int32_t>(blob, 4);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::size_t at = sb::header_size + sb::entry_size * static_cast<std::size_t>(i);
        const auto stored = sb::read<parameter_value>(blob, at);
        const auto id = sb::read<std::uint32_t>(blob, at + sb::entry_id_offset);
        if (auto p = get_parameter_by_id(id)) {
            // Only the stored type and value count; default and bounds
            // stay the live parameter's own.
            parameter_value v = p->get_value();
            v.type = stored.type;
            v.value = stored.value;
            p->set_value(v, from_host);
        } else {
            convert_parameter(id, stored, from_host);
        }
    }
    return true;
}

void ccomponent_v1::convert_parameter(std::uint32_t id, const parameter_value&, bool)
{
    if (host)
        host->on_event(component_event(event_parameter_not_converted, id));
}

// ---------------------------------------------------------------------------
// Undo ring and snapshots

void ccomponent_v1::undo()
{
    flag_scope scope(undoing);
    if (undo_top - undo_depth < undo_current) {
        --undo_current;
        set_state(undo_ring[static_cast<std::size_t>(undo_current & 31)], false);
    }
}

void ccomponent_v1::redo()
{
    flag_scope scope(redoing);
    if (undo_current < undo_top) {
        ++undo_current;
        set_state(undo_ring[static_cast<std::size_t>(undo_current & 31)], false);
    }
}

void ccomponent_v1::store_saved_state() { saved_state = get_state(); }

std::int32_t ccomponent_v1::record_undo_step(bool advance)
{
    const std::int32_t before = undo_current;
    const auto current_view = get_view();
    if (!current_view || !current_view->is_open() || undoing || redoing)
        return before;
    undo_ring[static_cast<std::size_t>(undo_current & 31)] = get_state();
    if (advance) {
        const std::int32_t oldest = undo_top - undo_depth;
        ++undo_current;
        undo_top = undo_current;
        undo_depth = std::min(undo_current - oldest, undo_ring_size - 1);
    }
    return before;
}

void ccomponent_v1::goto_undo_step(std::int32_t position)
{
    if (position == undo_current)
        return;
    flag_scope scope(position < undo_current ? undoing : redoing);
    if (undo_top - undo_depth <= position && position <= undo_top) {
        set_state(undo_ring[static_cast<std::size_t>(position & 31)], false);
        undo_current = position;
    }
}

void ccomponent_v1::clear_undo()
{
    undo_top = undo_depth = undo_current = 0;
    undo_ring[0].clear();
}

bool ccomponent_v1::restore_initial_state() { return set_state(initial_state, false); }

bool ccomponent_v1::restore_saved_state()
{
    if (host)
        host->on_event(component_event(event_editor_cancel, invalid_id));
    return set_state(saved_state, false);
}

// ---------------------------------------------------------------------------
// Parameters, view, events, pixels

std::int32_t ccomponent_v1::get_parameter_count() { return static_cast<std::int32_t>(parameters.size()); }

std::shared_ptr<iparameter_v1> ccomponent_v1::get_parameter_by_name(std::string name)
{
    return get_parameter_by_id(id(std::move(name)));
}

std::shared_ptr<iparameter_v1> ccomponent_v1::get_parameter_by_id(std::uint32_t wanted)
{
    for (const auto& p : parameters)
        if (p->get_id() == wanted)
            return p;
    return {};
}

std::shared_ptr<iparameter_v1> ccomponent_v1::get_parameter(std::int32_t index)
{
    if (index < 0 || index >= get_parameter_count() || static_cast<std::size_t>(index) >= parameters.size())
        return {};
    return parameters[static_cast<std::size_t>(index)];
}

std::shared_ptr<iview_v1> ccomponent_v1::get_view() { return view; }
void ccomponent_v1::on_event(component_event) {}
void ccomponent_v1::process_pixel(int, int, const float4*, float4*) {}

void ccomponent_v1::open_manual()
{
    get_utils()->open_url(std::string("https://") + VELORA_MAKER_WEB_HOST + manual_path +
                          "?id=" + std::to_string(manual_product_number));
}

// ---------------------------------------------------------------------------
// Bypass

std::shared_ptr<iparameter_v1> ccomponent_v1::bypass_parameter()
{
    const std::int32_t count = get_parameter_count();
    for (std::int32_t i = 0; i < count; ++i)
        if (auto p = get_parameter(i); p && (p->get_flags() & parameter_flag_bypass) != 0)
            return p;
    return {};
}

bool ccomponent_v1::has_bypass() { return bypass_parameter() != nullptr; }

bool ccomponent_v1::get_bypass()
{
    const auto p = bypass_parameter();
    return p && p->get_value().value.b != 0;
}

void ccomponent_v1::set_bypass(bool on)
{
    if (const auto p = bypass_parameter()) {
        parameter_value v = p->get_value();
        v.value.b = on ? 1 : 0;
        p->set_value(v, false);
    }
}

} // namespace kl1
