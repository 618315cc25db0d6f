// The component of the probe plug-in file: the OpenFX adapter around a small
// component whose behaviour the tests know exactly. It has a parameter of
// each type (a colour one too, which the LUT mixer lacks) and a hidden one,
// and looks every pixel up as out = {a, r * Gain, Invert ? 1 - g : g, b}.
// Its editor is the test view, which the tests drive through window
// messages while the real modal editor session runs it.
#include <windows.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/framework/icomponent.h"
#include "core/framework/log.h"
#include "support/fake_component.h"
#include "support/fake_parameter.h"
#include "session/test_view.h"

namespace {

kl1::parameter_value continuous(float v, float lo, float hi)
{
    kl1::parameter_value r{};
    r.type = kl1::parameter_continuous;
    r.value.f = r.default_value.f = v;
    r.min_value.f = lo;
    r.max_value.f = hi;
    return r;
}

kl1::parameter_value integral(std::int32_t v, std::int32_t lo, std::int32_t hi)
{
    kl1::parameter_value r{};
    r.type = kl1::parameter_integral;
    r.value.i = r.default_value.i = v;
    r.min_value.i = lo;
    r.max_value.i = hi;
    return r;
}

kl1::parameter_value boolean(bool v)
{
    kl1::parameter_value r{};
    r.type = kl1::parameter_boolean;
    r.value.b = r.default_value.b = v ? 1 : 0;
    return r;
}

kl1::parameter_value colour(float a, float red, float g, float b)
{
    kl1::parameter_value r{};
    r.type = kl1::parameter_color;
    const float c[4] = {a, red, g, b};
    std::memcpy(r.value.color, c, sizeof c);
    std::memcpy(r.default_value.color, c, sizeof c);
    return r;
}

// VELORA_PROBE_FAIL names the failure a test asks of the probe. Read from
// the process's own environment, which a test in the same process changes.
bool fails(const char* what)
{
    char fail[32] = {};
    const DWORD n = GetEnvironmentVariableA("VELORA_PROBE_FAIL", fail, sizeof fail);
    return n > 0 && n < sizeof fail && std::string(fail) == what;
}

// State: "prb1", one byte "apply as the plug-in's own change", then the
// parameter records in list order.
constexpr char magic[4] = {'p', 'r', 'b', '1'};

class probe_component : public velora_test::fake_component {
public:
    std::string get_name() override { return "Probe"; }
    std::string get_vendor() override { return "Probe Vendor"; }
    std::string get_identifier() override { return "com.example.probe"; }
    kl1::version_info get_version() override { return {7, 9, 1, 0}; }
    void set_host(std::shared_ptr<kl1::ihost_v1> h) override
    {
        if (!h)
            return;
        host = h;
        create_parameters();
        host->on_event(kl1::component_event(kl1::event_attach, kl1::invalid_id));
        if (fail_attach_)
            throw std::runtime_error("probe attach failed");
    }
    void detach_host() override
    {
        if (!host)
            return;
        host->on_event(kl1::component_event(kl1::event_detach, kl1::invalid_id));
        parameters.clear();
        host.reset();
    }
    void create_parameters() override
    {
        auto self = weak_from_this();
        auto add = [&](const char* name, kl1::parameter_value v, std::int32_t flags = 0) {
            parameters.push_back(std::make_shared<velora_test::fake_parameter>(self, name, v, flags));
        };
        add("Gain", continuous(1.0f, 0.0f, 2.0f));
        add("Steps", integral(3, 0, 10));
        add("Invert", boolean(false));
        add("Tint", colour(1.0f, 0.5f, 0.25f, 0.125f));
        add("Secret Level", integral(2, 0, 5), kl1::parameter_flag_hidden);
    }
    bool set_state(const kl1::state_bytes& blob, bool from_host) override
    {
        if (fail_state_)
            throw std::runtime_error("probe state failed");
        const std::size_t need = get_state_size();
        if (blob.size() < need || std::memcmp(blob.data(), magic, 4) != 0)
            return false;
        const bool own_change = blob[4] != 0;
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            kl1::parameter_value v;
            std::memcpy(&v, blob.data() + 5 + i * sizeof v, sizeof v);
            parameters[i]->set_value(v, from_host && !own_change);
        }
        kl1::log("probe state restored");
        return true;
    }
    kl1::state_bytes get_state() override
    {
        kl1::state_bytes blob(get_state_size(), 0);
        std::memcpy(blob.data(), magic, 4);
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            const kl1::parameter_value v = parameters[i]->get_value();
            std::memcpy(blob.data() + 5 + i * sizeof v, &v, sizeof v);
        }
        return blob;
    }
    std::size_t get_state_size() override { return 5 + parameters.size() * sizeof(kl1::parameter_value); }
    std::shared_ptr<kl1::iview_v1> create_view() override
    {
        if (fails("view"))
            return nullptr;
        view = std::make_shared<velora_test::test_view>(weak_from_this());
        kl1::log("probe view made");
        return view;
    }
    std::shared_ptr<kl1::iview_v1> get_view() override { return view; }
    std::shared_ptr<kl1::iparameter_v1> get_parameter_by_name(std::string name) override
    {
        return get_parameter_by_id(kl1::id(name));
    }
    void on_event(kl1::component_event e) override
    {
        kl1::log("probe event {0}", e.type);
        if (e.type == kl1::event_render_setup) {
            gain_ = parameters[0]->get_value().value.f;
            invert_ = parameters[2]->get_value().value.b != 0;
        }
        // A preview pass: its picture goes to the open view.
        if (e.type == kl1::event_render && view && view->is_open())
            if (auto result = e.result.lock())
                view->update_preview(result);
    }
    void process_pixel(int x, int y, const kl1::float4* in, kl1::float4* out) override
    {
        if (fail_at_pixel_ && x == 2 && y == 1)
            throw std::runtime_error("probe lookup failed at 2,1");
        const kl1::float4 p = *in;
        *out = {p.a, p.r * gain_, invert_ ? 1.0f - p.g : p.g, p.b};
    }

private:
    std::shared_ptr<velora_test::test_view> view;
    float gain_ = 1.0f;
    bool invert_ = false;
    bool fail_at_pixel_ = fails("pixel");
    bool fail_attach_ = fails("attach");
    bool fail_state_ = fails("state");
};

} // namespace

// VELORA_PROBE_FAIL=create makes every component after the describing one
// fail to come about, as an allocation that fails would; =pixel makes the
// lookup of the components made meanwhile throw at pixel (2, 1); =view
// makes every component make no editor view; =attach and =state make their
// set_host and set_state throw.
extern "C" __declspec(dllexport) kl1::icomponent_v1* create_ccomponent()
{
    static int made = 0;
    if (made++ > 0 && fails("create"))
        return nullptr;
    return new probe_component;
}
