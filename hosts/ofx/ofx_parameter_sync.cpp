#include "hosts/ofx/ofx_parameter_sync.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "core/framework/chost.h"
#include "core/framework/log.h"
#include "hosts/common/state_text.h"
#include "hosts/ofx/ofx_host_interface.h"

namespace kl1::openfx {

namespace {

constexpr double current_time = std::numeric_limits<double>::quiet_NaN();

// A state text longer than this is no state of ours (a whole state block is
// about half a megabyte as text): refused before anything is allocated.
constexpr std::size_t max_state_text = 16u << 20;

// The host counterpart of a component parameter, looked up by name; empty
// when the host does not know it.
std::optional<host_parameter> host_counterpart(const parameter_set& set, iparameter_v1& parameter)
{
    return host_answer([&] { return set.get(parameter.get_name().c_str()); });
}

} // namespace

// Typed access goes through the value record: a typed set replaces only the
// record's value and hands the record to set_value, which is what is done
// here; a record of no known type is left alone.
void SetParamFromHost(iparameter_v1& parameter, const host_parameter& host, double time)
{
    parameter_value v = parameter.get_value();
    if (v.type != parameter.get_type())
        return;
    switch (v.type) {
    case parameter_continuous: v.value.f = static_cast<float>(host.get_double(time)); break;
    case parameter_integral: v.value.i = host.get_int(time); break;
    case parameter_boolean: v.value.b = host.get_int(time) != 0 ? 1 : 0; break;
    case parameter_color: {
        const auto rgba = host.get_rgba(time);
        v.value.color[0] = static_cast<float>(rgba[3]);
        v.value.color[1] = static_cast<float>(rgba[0]);
        v.value.color[2] = static_cast<float>(rgba[1]);
        v.value.color[3] = static_cast<float>(rgba[2]);
        break;
    }
    default: return;
    }
    parameter.set_value(v, true);
}

ofx::status SetAllParamsToComponent(const image_effect& effect, const std::shared_ptr<icomponent_v1>& component,
                                    double time)
{
    return status_of([&] {
        // Without the parameter set nothing is copied.
        const parameter_set set = effect.parameters();
        const std::int32_t count = component->get_parameter_count();
        for (std::int32_t i = 0; i < count; ++i) {
            auto parameter = component->get_parameter(i);
            if (!parameter)
                continue;
            // A value the host cannot give leaves the parameter as it was.
            if (auto host = host_counterpart(set, *parameter))
                host_answer([&] { return SetParamFromHost(*parameter, *host, time), true; });
        }
        PushChangedParamsToHost(effect, component, current_time);
        return ofx::stat_ok;
    });
}

void SetParamToHost(iparameter_v1& parameter, const host_parameter& host, double time)
{
    // The host's answers are not looked at: a value it refuses stays the
    // component's own until the next copy from the host.
    host_answer([&] {
        const unsigned int keys = host_answer([&] { return host.key_count(); }).value_or(0u);
        double at = current_time;
        if (keys > 0 && !std::isnan(time)) {
            log("Setting keypoint, because parameter has keypoints activated!");
            at = time;
        }
        const parameter_value v = parameter.get_value();
        switch (v.type) {
        case parameter_continuous: host.set_double(v.value.f, at); break;
        case parameter_integral: host.set_int(v.value.i, at); break;
        case parameter_boolean: host.set_int(v.value.b != 0 ? 1 : 0, at); break;
        case parameter_color:
            host.set_rgba({v.value.color[1], v.value.color[2], v.value.color[3], v.value.color[0]}, at);
            break;
        default: break;
        }
        return true;
    });
}

ofx::status PushChangedParamsToHost(const image_effect& effect, const std::shared_ptr<icomponent_v1>& component,
                                    double time)
{
    const auto set = host_answer([&] { return effect.parameters(); });
    if (!set)
        return ofx::stat_err_value;
    auto host = std::dynamic_pointer_cast<ofx_host_interface>(component->get_host());
    if (!host)
        return ofx::stat_err_value;
    for (std::int32_t index = host->pop_changed_parameter(); index != -1; index = host->pop_changed_parameter()) {
        auto parameter = component->get_parameter(index);
        if (!parameter)
            continue;
        if (auto counterpart = host_counterpart(*set, *parameter))
            SetParamToHost(*parameter, *counterpart, time);
    }
    return ofx::stat_ok;
}

ofx::status StoreStateVectorInHost(const image_effect& effect, const std::shared_ptr<icomponent_v1>& component,
                                   std::string* stored)
{
    return status_of([&] {
        const host_parameter state = effect.parameters().get(state_parameter_name);
        const std::string text = state_to_text(component->get_state());
        state.set_text(text.c_str());
        if (stored != nullptr)
            *stored = text;
        return ofx::stat_ok;
    });
}

namespace {

// The state is not the instance's any more: the editor says so, and the
// host's copy is left alone until the user changes something.
ofx::status refuse_stored_state(const std::shared_ptr<icomponent_v1>& component, const char* reason)
{
    if (const auto host = std::dynamic_pointer_cast<chost_v1>(component->get_host()))
        host->set_unread_state(reason);
    return ofx::stat_err_unknown;
}

} // namespace

ofx::status SetStateVectorInComponent(const image_effect& effect, const std::shared_ptr<icomponent_v1>& component,
                                      std::string* read)
{
    const char* text = nullptr;
    const ofx::status got = status_of([&] {
        text = effect.parameters().get(state_parameter_name).get_text();
        return ofx::stat_ok;
    });
    if (got != ofx::stat_ok)
        return got;
    if (text == nullptr) {
        if (read != nullptr)
            read->clear();
        return ofx::stat_ok;
    }
    if (*text == '\0') {
        if (read != nullptr)
            read->clear();
        return ofx::stat_err_unknown;   // a new instance: nothing is stored, nothing is lost
    }

    const std::size_t length = strnlen(text, max_state_text + 1);
    if (read != nullptr)
        read->assign(text, length);
    if (length > max_state_text) {
        log("Stored state refused: {0} or more characters.", max_state_text + 1);
        return refuse_stored_state(component, "{en:it is far longer than any state of this effect}"
                                              "{de:er ist weit länger als jeder Zustand dieses Effekts}");
    }
    const std::optional<state_bytes> block = state_from_text(std::string_view(text, length));
    if (!block) {
        log("Stored state refused: not Base64.");
        return refuse_stored_state(component, "{en:its text is damaged}{de:sein Text ist beschädigt}");
    }

    // A block the component refuses can be refused after part of it was
    // applied: the state from before comes back then.
    const state_bytes before = component->get_state();
    if (!component->set_state(*block, true)) {
        log("Stored state refused by the component; it keeps its state.");
        if (!before.empty())
            component->set_state(before, true);
        return refuse_stored_state(component, "{en:it is damaged or belongs to another effect}"
                                              "{de:er ist beschädigt oder gehört zu einem anderen Effekt}");
    }
    return ofx::stat_ok;
}

} // namespace kl1::openfx
