// The parameter base class, its four typed classes and the velora-specific
// flagged classes. A parameter tells its host object about every accepted
// set (changed or not) and the component's view only about real changes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "core/framework/iparameter.h"

namespace kl1 {

class icomponent_v1;
class ihost_v1;

// Whether candidate may replace current: same type and within the
// candidate's own bounds (colours within [0, 1]).
bool is_valid_value(const parameter_value& current, const parameter_value& candidate);

// Limits v's value to v's own bounds when reference and v are both
// continuous or both integral; other records stay as they are.
void clamp_value(const parameter_value& reference, parameter_value& v);

// Equality of the value fields of two records of one type; records of
// different types are never equal.
bool same_value(const parameter_value& a, const parameter_value& b);

class cparameter_v1 : public iparameter_v1 {
public:
    cparameter_v1(std::weak_ptr<icomponent_v1> component, std::string name, std::int32_t type);
    ~cparameter_v1() override;

    bool query_interface(const std::string& name, void** out) override;
    std::string get_name() override;
    std::uint32_t get_id() override;
    std::int32_t get_type() override;
    void set_enabled(bool on) override;
    bool is_enabled() override;
    parameter_value get_value() override;
    void set_value(parameter_value& v, bool from_host) override;
    parameter_value get_previous_value() override;
    bool has_changed() override;
    void reset() override;
    bool is_untouched() override;
    bool is_default() override;
    bool to_string(parameter_value& v, std::string& out, std::int32_t precision) override;
    bool from_string(std::string text, parameter_value& v) override;
    std::int32_t get_flags() override;

protected:
    std::weak_ptr<icomponent_v1> component;
    // A parameter may be set on several threads at once (a host's frame
    // set-up and its parameter command; the editor's) while others read it
    // (a render set-up rebuilding the render table): the records and the
    // two flags are read and written only under value_mutex, and one set is
    // one step under it. Events and view notifications run outside it.
    mutable std::mutex value_mutex;
    parameter_value value;
    parameter_value previous_value;
    std::string name;
    std::uint32_t id;
    std::weak_ptr<ihost_v1> host;
    bool enabled = true;
    bool untouched = true;
};

class cparameter_continuous_v1 : public cparameter_v1 {
public:
    cparameter_continuous_v1(std::weak_ptr<icomponent_v1> component, std::string name, float min, float max,
                             float default_value);
    virtual float get();
    virtual void set(float x, bool from_host);
    virtual float get_normalized();
    virtual void set_normalized(float x, bool from_host);
};

class cparameter_integral_v1 : public cparameter_v1 {
public:
    cparameter_integral_v1(std::weak_ptr<icomponent_v1> component, std::string name, std::int32_t min,
                           std::int32_t max, std::int32_t default_value);
    virtual std::int32_t get();
    virtual void set(std::int32_t x, bool from_host);
    virtual float get_normalized();
    virtual void set_normalized(float x, bool from_host);
};

class cparameter_boolean_v1 : public cparameter_v1 {
public:
    cparameter_boolean_v1(std::weak_ptr<icomponent_v1> component, std::string name, bool default_value);
    virtual bool get();
    virtual void set(bool x, bool from_host);
    virtual float get_normalized();
    virtual void set_normalized(float x, bool from_host);
};

// Channels in the order alpha, red, green, blue.
using color4 = std::array<float, 4>;

class cparameter_color_v1 : public cparameter_v1 {
public:
    cparameter_color_v1(std::weak_ptr<icomponent_v1> component, std::string name, const float default_value[4]);
    virtual color4 get();
    virtual void set(const float (&x)[4], bool from_host);
};

// The flagged classes of the velora parameter list.
class velora_hidden_integral_param : public cparameter_integral_v1 {
public:
    using cparameter_integral_v1::cparameter_integral_v1;
    std::int32_t get_flags() override;
};

class velora_hidden_boolean_param : public cparameter_boolean_v1 {
public:
    using cparameter_boolean_v1::cparameter_boolean_v1;
    std::int32_t get_flags() override;
};

class velora_bypass_parameter : public velora_hidden_boolean_param {
public:
    using velora_hidden_boolean_param::velora_hidden_boolean_param;
    std::int32_t get_flags() override;
};

} // namespace kl1
