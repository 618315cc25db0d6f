#include "hosts/ofx/ofx_wrappers.h"

#include <cmath>

#include "hosts/ofx/ofx_suites.h"

namespace kl1::openfx {

void check(ofx::status s, const char* call)
{
    if (s != ofx::stat_ok)
        throw host_call_failed{s, call};
}

namespace {

const ofx::property_suite_v1& props() { return *suites.property; }
const ofx::parameter_suite_v1& params() { return *suites.parameter; }
const ofx::image_effect_suite_v1& effects() { return *suites.image_effect; }

bool current(double time) { return std::isnan(time); }

} // namespace

int property_set::get_int(const char* name, int index) const
{
    int value = 0;
    check(props().get_int(handle_, name, index, &value), name);
    return value;
}

double property_set::get_double(const char* name, int index) const
{
    double value = 0.0;
    check(props().get_double(handle_, name, index, &value), name);
    return value;
}

std::string property_set::get_string(const char* name, int index) const
{
    char* value = nullptr;
    check(props().get_string(handle_, name, index, &value), name);
    return value != nullptr ? std::string(value) : std::string();
}

void* property_set::get_pointer(const char* name, int index) const
{
    void* value = nullptr;
    check(props().get_pointer(handle_, name, index, &value), name);
    return value;
}

ofx::rect_i property_set::get_rect_i(const char* name) const
{
    int v[4] = {0, 0, 0, 0};
    check(props().get_int_n(handle_, name, 4, v), name);
    return {v[0], v[1], v[2], v[3]};
}

void property_set::set_int(const char* name, int value, int index) const
{
    check(props().set_int(handle_, name, index, value), name);
}

void property_set::set_double(const char* name, double value, int index) const
{
    check(props().set_double(handle_, name, index, value), name);
}

void property_set::set_string(const char* name, const char* value, int index) const
{
    check(props().set_string(handle_, name, index, value), name);
}

void property_set::set_pointer(const char* name, void* value, int index) const
{
    check(props().set_pointer(handle_, name, index, value), name);
}

double host_parameter::get_double(double time) const
{
    double v = 0.0;
    check(current(time) ? params().get_value(handle_, &v) : params().get_value_at_time(handle_, time, &v),
          "parameter value");
    return v;
}

int host_parameter::get_int(double time) const
{
    int v = 0;
    check(current(time) ? params().get_value(handle_, &v) : params().get_value_at_time(handle_, time, &v),
          "parameter value");
    return v;
}

std::array<double, 4> host_parameter::get_rgba(double time) const
{
    std::array<double, 4> v{};
    check(current(time) ? params().get_value(handle_, &v[0], &v[1], &v[2], &v[3])
                        : params().get_value_at_time(handle_, time, &v[0], &v[1], &v[2], &v[3]),
          "parameter value");
    return v;
}

const char* host_parameter::get_text() const
{
    char* v = nullptr;
    check(params().get_value(handle_, &v), "parameter value");
    return v;
}

void host_parameter::set_double(double value, double time) const
{
    check(current(time) ? params().set_value(handle_, value) : params().set_value_at_time(handle_, time, value),
          "set parameter value");
}

void host_parameter::set_int(int value, double time) const
{
    check(current(time) ? params().set_value(handle_, value) : params().set_value_at_time(handle_, time, value),
          "set parameter value");
}

void host_parameter::set_rgba(const std::array<double, 4>& v, double time) const
{
    check(current(time) ? params().set_value(handle_, v[0], v[1], v[2], v[3])
                        : params().set_value_at_time(handle_, time, v[0], v[1], v[2], v[3]),
          "set parameter value");
}

void host_parameter::set_text(const char* text) const
{
    check(params().set_value(handle_, text), "set parameter value");
}

unsigned int host_parameter::key_count() const
{
    unsigned int n = 0;
    check(params().get_num_keys(handle_, &n), "parameter keys");
    return n;
}

property_set parameter_set::define(const char* type, const char* name) const
{
    ofx::property_set_handle p = nullptr;
    check(params().define(handle_, type, name, &p), name);
    return property_set(p);
}

host_parameter parameter_set::get(const char* name) const
{
    ofx::param_handle h = nullptr;
    ofx::property_set_handle p = nullptr;
    check(params().get_handle(handle_, name, &h, &p), name);
    return host_parameter(h, p);
}

property_set image_effect::properties() const
{
    ofx::property_set_handle p = nullptr;
    check(effects().get_property_set(handle_, &p), "effect properties");
    return property_set(p);
}

parameter_set image_effect::parameters() const
{
    ofx::param_set_handle p = nullptr;
    check(effects().get_param_set(handle_, &p), "effect parameters");
    return parameter_set(p);
}

property_set image_effect::define_clip(const char* name) const
{
    ofx::property_set_handle p = nullptr;
    check(effects().clip_define(handle_, name, &p), name);
    return property_set(p);
}

ofx::image_clip_handle image_effect::clip(const char* name) const
{
    ofx::image_clip_handle c = nullptr;
    check(effects().clip_get_handle(handle_, name, &c, nullptr), name);
    return c;
}

bool image_effect::aborted() const { return effects().abort(handle_) != 0; }

clip_image::clip_image(ofx::image_clip_handle clip, double time)
{
    check(effects().clip_get_image(clip, time, nullptr, &handle_), "clip image");
    if (handle_ == nullptr)
        throw host_call_failed{ofx::stat_failed, "clip image"};
}

clip_image::~clip_image()
{
    if (handle_ != nullptr)
        effects().clip_release_image(handle_);
}

} // namespace kl1::openfx
