// A component that records the events it receives and otherwise does
// nothing: enough to test host objects and other neighbours of a component.
#pragma once

#include <vector>

#include "core/framework/icomponent.h"

namespace velora_test {

struct seen_event {
    std::int32_t type;
    std::uint32_t id;
    bool has_source;
    bool has_result;
};

class fake_component : public kl1::icomponent_v1 {
public:
    std::vector<seen_event> events;

    bool query_interface(const std::string&, void** out) override
    {
        if (out)
            *out = nullptr;
        return false;
    }
    std::shared_ptr<kl1::iview_v1> create_view() override { return {}; }
    std::string get_name() override { return "fake"; }
    std::string get_vendor() override { return "fake"; }
    std::string get_identifier() override { return "fake"; }
    kl1::version_info get_version() override { return {}; }
    std::shared_ptr<kl1::ihost_v1> get_host() override { return host; }
    void set_host(std::shared_ptr<kl1::ihost_v1> h) override { host = std::move(h); }
    void detach_host() override { host.reset(); }
    void create_parameters() override {}
    bool reject_preset_state(const kl1::state_bytes&, bool, std::string& reason) override
    {
        reason.clear();
        return false;
    }
    bool set_state(const kl1::state_bytes&, bool) override { return false; }
    kl1::state_bytes get_state() override { return {}; }
    std::size_t get_state_size() override { return 0; }
    void undo() override {}
    void redo() override {}
    void store_saved_state() override {}
    std::int32_t record_undo_step(bool) override { return 0; }
    void goto_undo_step(std::int32_t) override {}
    void clear_undo() override {}
    std::int32_t get_parameter_count() override { return static_cast<std::int32_t>(parameters.size()); }
    std::shared_ptr<kl1::iparameter_v1> get_parameter_by_name(std::string) override { return {}; }
    std::shared_ptr<kl1::iparameter_v1> get_parameter_by_id(std::uint32_t id) override
    {
        for (auto& p : parameters)
            if (p->get_id() == id)
                return p;
        return {};
    }
    std::shared_ptr<kl1::iparameter_v1> get_parameter(std::int32_t i) override
    {
        return i >= 0 && i < get_parameter_count() ? parameters[static_cast<std::size_t>(i)] : nullptr;
    }
    std::shared_ptr<kl1::iview_v1> get_view() override { return {}; }
    void on_event(kl1::component_event e) override
    {
        events.push_back({e.type, e.id, !e.source.expired(), !e.result.expired()});
    }
    void process_pixel(int, int, const kl1::float4*, kl1::float4*) override {}
    void open_manual() override {}
    bool has_bypass() override { return false; }
    void set_bypass(bool) override {}
    bool get_bypass() override { return false; }
    bool restore_initial_state() override { return false; }
    bool restore_saved_state() override { return false; }

    std::shared_ptr<kl1::ihost_v1> host;
    std::vector<std::shared_ptr<kl1::iparameter_v1>> parameters;
};

} // namespace velora_test
