#include "ps_fixture.h"

#include <stdexcept>

#include "core/component/lut_mixer.h"
#include "core/framework/chost.h"
#include "hosts/ps/ps_hex_text.h"

namespace ps_test {

linked_filter::linked_filter(ps_host::session_options options) : host(&PluginMain, std::move(options)) {}

kl1::velora& linked_filter::component()
{
    auto* v = dynamic_cast<kl1::velora*>(kl1::photoshop::GetComponent());
    if (v == nullptr)
        throw std::runtime_error("the adapter has no LUT mixer");
    return *v;
}

kl1::ps_host_interface& linked_filter::host_object()
{
    auto* h = dynamic_cast<kl1::ps_host_interface*>(component().get_host().get());
    if (h == nullptr)
        throw std::runtime_error("the component has no Photoshop host object");
    return *h;
}

ps_host::run_result linked_filter::run(ps_host::document& doc, std::optional<ps_host::descriptor> script,
                                       std::int16_t play_info)
{
    ps_host::run_request request;
    request.script = std::move(script);
    request.play_info = play_info;
    return host.run(doc, request);
}

ps_host::document pattern_document(int width, int height, int depth, int tile)
{
    ps_host::document d = ps_host::document::make(width, height, depth, tile);
    const int white = d.white();
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const long long k = (static_cast<long long>(x) * 7919 + static_cast<long long>(y) * 104729
                                     + c * 15485863LL) % (white + 1);
                d.channels[c].set(x, y, static_cast<std::uint16_t>(k));
            }
    return d;
}

std::vector<std::uint16_t> samples_of(const ps_host::document& d)
{
    std::vector<std::uint16_t> out;
    out.reserve(static_cast<std::size_t>(d.width) * d.height * d.colour_planes());
    for (int c = 0; c < d.colour_planes(); ++c)
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x)
                out.push_back(d.channels[c].get(x, y));
    return out;
}

kl1::state_bytes example_state(float intensity)
{
    std::shared_ptr<kl1::icomponent_v1> c(new kl1::velora());
    c->set_host(std::make_shared<kl1::chost_v1>(c));
    if (!kl1::load_lut(*c, std::string(VELORA_EXAMPLE_LUTS) + "/warm-film.cube", 0))
        throw std::runtime_error("the example look cannot be read");
    auto p = c->get_parameter_by_name("LUT 1 Intensity");
    kl1::parameter_value value = p->get_value();
    value.value.f = intensity;
    p->set_value(value, true);
    return c->get_state();
}

std::string hex_text(const kl1::state_bytes& block) { return kl1::photoshop::state_to_hex(block); }

} // namespace ps_test
