// Test doubles around a real component: a host object that records what
// reaches it, an editor view that can be "open" without a window, and a
// small component with one parameter of each kind.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/framework/ccomponent.h"
#include "core/framework/chost.h"
#include "core/framework/parameters.h"
#include "core/component/velora_view.h"

namespace velora_test {

struct host_event {
    std::int32_t type;
    std::uint32_t id;
    friend bool operator==(const host_event&, const host_event&) = default;
};

class recording_host : public kl1::chost_v1 {
public:
    using kl1::chost_v1::chost_v1;
    void on_event(kl1::component_event event) override
    {
        events.push_back({event.type, event.id});
        kl1::chost_v1::on_event(event);
    }
    std::size_t count(std::int32_t type) const
    {
        std::size_t n = 0;
        for (const auto& e : events)
            n += e.type == type ? 1 : 0;
        return n;
    }
    std::vector<host_event> events;
};

class fake_view : public kl1::iview_v1, public kl1::velora_view {
public:
    bool open_now = false;
    std::vector<std::pair<std::string, bool>> changes;   // parameter name, from_host
    std::vector<std::shared_ptr<kl1::image>> previews;
    std::vector<int> lut_names;

    bool query_interface(const std::string&, void** out) override
    {
        if (out)
            *out = nullptr;
        return false;
    }
    kl1::view_size get_size() override { return {}; }
    bool open(std::shared_ptr<kl1::window>) override { return false; }
    void close() override { open_now = false; }
    bool is_open() override { return open_now; }
    bool is_editing() override { return false; }
    bool idle() override { return false; }
    void build_ui() override {}
    void on_parameter_changed(std::shared_ptr<kl1::iparameter_v1> p, bool from_host) override
    {
        changes.emplace_back(p->get_name(), from_host);
    }
    void update_preview(std::shared_ptr<kl1::image> result) override { previews.push_back(std::move(result)); }
    void update_lut_name(int slot) override { lut_names.push_back(slot); }
};

// A component with a continuous "Gain" (0..150, 100), an integral "Steps"
// (-2..8, 1), a colour "Tint" and a bypass switch, after a hidden switch so
// that the bypass search has to skip one. Its views are fake views.
class small_component : public kl1::ccomponent_v1 {
public:
    std::shared_ptr<fake_view> next_view = std::make_shared<fake_view>();

    void create_parameters() override
    {
        const std::weak_ptr<kl1::icomponent_v1> self = shared_from_this();
        const float tint[4] = {1.0f, 0.5f, 0.25f, 0.0f};
        parameters.push_back(std::make_shared<kl1::cparameter_continuous_v1>(self, "Gain", 0.0f, 150.0f, 100.0f));
        parameters.push_back(std::make_shared<kl1::cparameter_integral_v1>(self, "Steps", -2, 8, 1));
        parameters.push_back(std::make_shared<kl1::velora_hidden_boolean_param>(self, "Hidden", false));
        parameters.push_back(std::make_shared<kl1::cparameter_color_v1>(self, "Tint", tint));
        parameters.push_back(std::make_shared<kl1::velora_bypass_parameter>(self, "Bypass", false));
    }
    std::shared_ptr<kl1::iview_v1> create_view() override
    {
        view = next_view;
        return view;
    }
    const kl1::state_bytes& initial() const { return initial_state; }
    std::int32_t position() const { return undo_current; }
    std::int32_t top() const { return undo_top; }
    std::int32_t depth() const { return undo_depth; }
    bool restoring() const { return undoing || redoing; }
};

template <typename T>
std::shared_ptr<T> typed(const std::shared_ptr<kl1::iparameter_v1>& p)
{
    return std::dynamic_pointer_cast<T>(p);
}

// A component of type C attached to a recording host.
template <typename C>
struct attached {
    std::shared_ptr<C> component = std::make_shared<C>();
    std::shared_ptr<recording_host> host = std::make_shared<recording_host>(component);
    attached() { component->set_host(host); }

    std::shared_ptr<kl1::iparameter_v1> param(const std::string& name)
    {
        return component->get_parameter_by_name(name);
    }
    template <typename T>
    std::shared_ptr<T> param_as(const std::string& name)
    {
        return typed<T>(param(name));
    }
};

} // namespace velora_test
