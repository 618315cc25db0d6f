// A parameter that holds one value record, clamps numbers into the record's
// bounds and tells its component's host object about every set: enough for
// adapters' tests that need parameters of each type. The value may be read
// on another thread than the one that sets it (a preview worker).
#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>

#include "core/framework/icomponent.h"

namespace velora_test {

class fake_parameter : public kl1::iparameter_v1 {
public:
    fake_parameter(std::weak_ptr<kl1::icomponent_v1> component, std::string name, kl1::parameter_value v = {},
                   std::int32_t flags = 0)
        : component_(std::move(component)), name_(std::move(name)), value_(v), flags_(flags)
    {
    }
    bool query_interface(const std::string&, void** out) override
    {
        if (out)
            *out = nullptr;
        return false;
    }
    std::string get_name() override { return name_; }
    std::uint32_t get_id() override { return kl1::id(name_); }
    std::int32_t get_type() override { return value_.type; }
    void set_enabled(bool) override {}
    bool is_enabled() override { return true; }
    kl1::parameter_value get_value() override
    {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void set_value(kl1::parameter_value& v, bool from_host) override
    {
        if (v.type != value_.type)
            return;
        if (v.type == kl1::parameter_continuous)
            v.value.f = std::min(std::max(v.value.f, v.min_value.f), v.max_value.f);
        if (v.type == kl1::parameter_integral)
            v.value.i = std::min(std::max(v.value.i, v.min_value.i), v.max_value.i);
        {
            std::lock_guard lock(mutex_);
            value_ = v;
        }
        if (auto c = component_.lock())
            if (auto h = c->get_host())
                h->on_event(kl1::component_event(
                    from_host ? kl1::event_parameter_changed_by_host : kl1::event_parameter_changed, get_id()));
    }
    kl1::parameter_value get_previous_value() override { return get_value(); }
    bool has_changed() override { return false; }
    void reset() override {}
    bool is_untouched() override { return true; }
    bool is_default() override { return true; }
    bool to_string(kl1::parameter_value&, std::string&, std::int32_t) override { return false; }
    bool from_string(std::string, kl1::parameter_value&) override { return false; }
    std::int32_t get_flags() override { return flags_; }

private:
    std::weak_ptr<kl1::icomponent_v1> component_;
    std::string name_;
    std::mutex mutex_;
    kl1::parameter_value value_;
    std::int32_t flags_;
};

} // namespace velora_test
