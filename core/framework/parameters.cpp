#include "core/framework/parameters.h"

#include <cmath>
#include <cstring>
#include <iomanip>
#include <locale>
#include <optional>
#include <sstream>

#include "core/framework/component_event.h"
#include "core/framework/icomponent.h"
#include "core/framework/ihost.h"

namespace kl1 {

namespace {

parameter_value unfilled_record()
{
    parameter_value v;
    std::memset(&v, 0, sizeof v);
    v.type = parameter_unfilled;
    return v;
}

bool same_payload(std::int32_t type, const parameter_payload& a, const parameter_payload& b)
{
    switch (type) {
    case parameter_continuous: return a.f == b.f;
    case parameter_integral: return a.i == b.i;
    case parameter_boolean: return a.b == b.b;
    case parameter_color:
        return a.color[0] == b.color[0] && a.color[1] == b.color[1] && a.color[2] == b.color[2] &&
               a.color[3] == b.color[3];
    default: return std::memcmp(a.raw, b.raw, sizeof a.raw) == 0;
    }
}

template <typename T>
void clamp_into(T& x, T low, T high)
{
    if (x < low)
        x = low;
    if (x > high)
        x = high;
}

// The numeric records: value and default from the default, the bounds, and
// the value (not the default) limited to them.
template <typename T>
void fill_numeric(parameter_value& record, T min, T max, T default_value, T parameter_payload::*field,
                  T parameter_bound::*bound)
{
    record.value.*field = default_value;
    record.default_value.*field = default_value;
    record.min_value.*bound = min;
    record.max_value.*bound = max;
    clamp_into(record.value.*field, min, max);
}

// An int32 difference as the value record's arithmetic gives it: wrapping,
// never overflowing, for foreign records with extreme bounds.
std::int32_t wrapping_difference(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// Truncation toward zero, saturating at the int32 range; NaN has no integer.
std::optional<std::int32_t> truncate_to_int32(float x)
{
    if (std::isnan(x))
        return std::nullopt;
    if (x <= -2147483648.0f)
        return INT32_MIN;
    if (x >= 2147483648.0f)
        return INT32_MAX;
    return static_cast<std::int32_t>(x);
}

} // namespace

bool is_valid_value(const parameter_value& current, const parameter_value& candidate)
{
    if (candidate.type != current.type)
        return false;
    const auto& v = candidate.value;
    switch (candidate.type) {
    case parameter_continuous: return candidate.min_value.f <= v.f && v.f <= candidate.max_value.f;
    case parameter_integral: return candidate.min_value.i <= v.i && v.i <= candidate.max_value.i;
    case parameter_boolean: return true;
    case parameter_color:
        for (float channel : v.color)
            if (!(channel >= 0.0f && channel <= 1.0f))
                return false;
        return true;
    default: return false;
    }
}

void clamp_value(const parameter_value& reference, parameter_value& v)
{
    if (reference.type != v.type)
        return;
    if (v.type == parameter_continuous)
        clamp_into(v.value.f, v.min_value.f, v.max_value.f);
    else if (v.type == parameter_integral)
        clamp_into(v.value.i, v.min_value.i, v.max_value.i);
}

bool same_value(const parameter_value& a, const parameter_value& b)
{
    return a.type == b.type && same_payload(a.type, a.value, b.value);
}

// ---------------------------------------------------------------------------

cparameter_v1::cparameter_v1(std::weak_ptr<icomponent_v1> owner, std::string parameter_name, std::int32_t type)
    : component(std::move(owner)),
      value(unfilled_record()),
      previous_value(unfilled_record()),
      name(std::move(parameter_name)),
      id(kl1::id(name))
{
    if (auto c = component.lock())
        host = c->get_host();
    value.type = type;
}

cparameter_v1::~cparameter_v1() = default;

bool cparameter_v1::query_interface(const std::string& class_name, void** out)
{
    return answer_query(class_name, out, cparameter_v1_id, this);
}

std::string cparameter_v1::get_name() { return name; }
std::uint32_t cparameter_v1::get_id() { return id; }
std::int32_t cparameter_v1::get_type()
{
    std::lock_guard lock(value_mutex);
    return value.type;
}

void cparameter_v1::set_enabled(bool on)
{
    {
        std::lock_guard lock(value_mutex);
        if (on == enabled)
            return;
        enabled = on;
    }
    if (auto h = host.lock())
        h->on_event(component_event(event_parameter_enabled_changed, id));
}

bool cparameter_v1::is_enabled()
{
    std::lock_guard lock(value_mutex);
    return enabled;
}

parameter_value cparameter_v1::get_value()
{
    std::lock_guard lock(value_mutex);
    return value;
}

void cparameter_v1::set_value(parameter_value& v, bool from_host)
{
    // One set is one step: the test, the clamp, the new record and the
    // untouched flag under the lock, so that two threads setting this
    // parameter (a host's frame set-up and its parameter command) each see
    // the record the other left. The event and the view run outside it, as
    // they may set parameters themselves.
    bool changed = false;
    {
        std::lock_guard lock(value_mutex);
        clamp_value(value, v);
        if (!enabled || !is_valid_value(value, v))
            return;
        previous_value = value;
        value = v;
        const bool known_type = value.type >= parameter_continuous && value.type <= parameter_color;
        if (!known_type || !same_payload(value.type, value.value, value.default_value))
            untouched = false;
        changed = !same_value(previous_value, value);
    }

    if (auto h = host.lock())
        h->on_event(component_event(from_host ? event_parameter_changed_by_host : event_parameter_changed, id));

    if (changed)
        if (auto c = component.lock())
            if (auto view = c->get_view())
                view->on_parameter_changed(shared_from_this(), from_host);
}

parameter_value cparameter_v1::get_previous_value()
{
    std::lock_guard lock(value_mutex);
    return previous_value;
}

bool cparameter_v1::has_changed()
{
    std::lock_guard lock(value_mutex);
    return !same_value(previous_value, value);
}

void cparameter_v1::reset()
{
    parameter_value v = get_value();
    v.value = v.default_value;
    set_value(v, false);
    std::lock_guard lock(value_mutex);
    untouched = true;
}

bool cparameter_v1::is_untouched()
{
    std::lock_guard lock(value_mutex);
    return untouched;
}
bool cparameter_v1::is_default()
{
    std::lock_guard lock(value_mutex);
    return same_payload(value.type, value.value, value.default_value);
}

bool cparameter_v1::to_string(parameter_value& v, std::string& out, std::int32_t precision)
{
    if (!is_valid_value(get_value(), v))
        return false;
    std::ostringstream os;
    os.imbue(std::locale::classic());
    switch (v.type) {
    case parameter_continuous:
        os.precision(precision);
        os << v.value.f;
        break;
    case parameter_integral: os << v.value.i; break;
    case parameter_boolean: os << (v.value.b != 0 ? "true" : "false"); break;
    case parameter_color:
        os << '#' << std::hex << std::setfill('0');
        for (float channel : v.value.color)
            os << std::setw(2) << static_cast<int>(channel * 255.0f);
        break;
    default: break;
    }
    if (!os) {
        out = "invalid";
        return false;
    }
    out = os.str();
    return true;
}

bool cparameter_v1::from_string(std::string text, parameter_value& v)
{
    if (!is_valid_value(get_value(), v))
        return false;
    std::istringstream is;
    is.imbue(std::locale::classic());
    switch (v.type) {
    case parameter_continuous:
        is.str(text);
        is >> v.value.f;
        clamp_value(v, v);
        break;
    case parameter_integral:
        is.str(text);
        is >> v.value.i;
        clamp_value(v, v);
        break;
    case parameter_boolean: {
        is.str(text);
        bool b = false;
        is >> std::boolalpha >> b;
        v.value.b = b ? 1 : 0;
        break;
    }
    case parameter_color: {
        std::string digits;
        for (char c : text)
            if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
                digits += c;
        is.str(digits);
        std::uint32_t u = 0;
        is >> std::hex >> u;
        if (!is.fail()) {
            v.value.color[0] = static_cast<float>(u >> 24) / 255.0f;
            v.value.color[1] = static_cast<float>((u >> 16) & 255u) / 255.0f;
            v.value.color[2] = static_cast<float>((u >> 8) & 255u) / 255.0f;
            v.value.color[3] = static_cast<float>(u & 255u) / 255.0f;
        }
        break;
    }
    default: return false;
    }
    return !is.fail() && !is.bad();
}

std::int32_t cparameter_v1::get_flags() { return 0; }

// ---------------------------------------------------------------------------

cparameter_continuous_v1::cparameter_continuous_v1(std::weak_ptr<icomponent_v1> owner, std::string parameter_name,
                                                   float min, float max, float default_value)
    : cparameter_v1(std::move(owner), std::move(parameter_name), parameter_continuous)
{
    fill_numeric(value, min, max, default_value, &parameter_payload::f, &parameter_bound::f);
    previous_value = value;
}

float cparameter_continuous_v1::get() { return get_value().value.f; }

void cparameter_continuous_v1::set(float x, bool from_host)
{
    parameter_value v = get_value();
    v.value.f = x;
    cparameter_v1::set_value(v, from_host);
}

float cparameter_continuous_v1::get_normalized()
{
    const parameter_value v = get_value();
    return (v.value.f - v.min_value.f) / (v.max_value.f - v.min_value.f);
}

void cparameter_continuous_v1::set_normalized(float x, bool from_host)
{
    const parameter_value v = get_value();
    set((v.max_value.f - v.min_value.f) * x + v.min_value.f, from_host);
}

cparameter_integral_v1::cparameter_integral_v1(std::weak_ptr<icomponent_v1> owner, std::string parameter_name,
                                               std::int32_t min, std::int32_t max, std::int32_t default_value)
    : cparameter_v1(std::move(owner), std::move(parameter_name), parameter_integral)
{
    fill_numeric(value, min, max, default_value, &parameter_payload::i, &parameter_bound::i);
    previous_value = value;
}

std::int32_t cparameter_integral_v1::get() { return get_value().value.i; }

void cparameter_integral_v1::set(std::int32_t x, bool from_host)
{
    parameter_value v = get_value();
    v.value.i = x;
    cparameter_v1::set_value(v, from_host);
}

float cparameter_integral_v1::get_normalized()
{
    const parameter_value v = get_value();
    return static_cast<float>(wrapping_difference(v.value.i, v.min_value.i)) /
           static_cast<float>(wrapping_difference(v.max_value.i, v.min_value.i));
}

void cparameter_integral_v1::set_normalized(float x, bool from_host)
{
    const parameter_value v = get_value();
    const float range = static_cast<float>(wrapping_difference(v.max_value.i, v.min_value.i));
    if (auto target = truncate_to_int32(range * x + static_cast<float>(v.min_value.i)))
        set(*target, from_host);
}

cparameter_boolean_v1::cparameter_boolean_v1(std::weak_ptr<icomponent_v1> owner, std::string parameter_name,
                                             bool default_value)
    : cparameter_v1(std::move(owner), std::move(parameter_name), parameter_boolean)
{
    value.value.b = default_value ? 1 : 0;
    value.default_value.b = value.value.b;
    previous_value = value;
}

bool cparameter_boolean_v1::get() { return get_value().value.b != 0; }

void cparameter_boolean_v1::set(bool x, bool from_host)
{
    parameter_value v = get_value();
    v.value.b = x ? 1 : 0;
    cparameter_v1::set_value(v, from_host);
}

float cparameter_boolean_v1::get_normalized() { return get() ? 1.0f : 0.0f; }
void cparameter_boolean_v1::set_normalized(float x, bool from_host) { set(x > 0.5f, from_host); }

cparameter_color_v1::cparameter_color_v1(std::weak_ptr<icomponent_v1> owner, std::string parameter_name,
                                         const float default_value[4])
    : cparameter_v1(std::move(owner), std::move(parameter_name), parameter_color)
{
    for (int c = 0; c < 4; ++c)
        value.value.color[c] = value.default_value.color[c] = default_value[c];
    previous_value = value;
}

color4 cparameter_color_v1::get()
{
    const parameter_value v = get_value();
    return {v.value.color[0], v.value.color[1], v.value.color[2], v.value.color[3]};
}

void cparameter_color_v1::set(const float (&x)[4], bool from_host)
{
    parameter_value v = get_value();
    for (int c = 0; c < 4; ++c)
        v.value.color[c] = x[c];
    cparameter_v1::set_value(v, from_host);
}

std::int32_t velora_hidden_integral_param::get_flags() { return parameter_flag_hidden; }
std::int32_t velora_hidden_boolean_param::get_flags() { return parameter_flag_hidden; }
std::int32_t velora_bypass_parameter::get_flags() { return parameter_flag_hidden | parameter_flag_bypass; }

} // namespace kl1
