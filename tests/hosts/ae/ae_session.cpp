#include "ae_session.h"

#include <windows.h>

#include <cstring>
#include <stdexcept>

#include "core/framework/chost.h"
#include "core/framework/parameters.h"
#include "core/framework/state_block.h"
#include "hosts/ae/ae_globals.h"
#include "hosts/ae/ae_sequence_data.h"
#include "tools/host-common/pipl.h"

namespace velora_test {

const std::vector<std::uint8_t>& velora_aex_pipl()
{
    static const std::vector<std::uint8_t> bytes = [] {
        HMODULE m = LoadLibraryExA(VELORA_AEX_PATH, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        if (m == nullptr)
            throw std::runtime_error("cannot open " VELORA_AEX_PATH);
        auto b = stand_in::resource_bytes(m, L"PIPL", 16000, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
        FreeLibrary(m);
        return b;
    }();
    return bytes;
}

void ae_session::make_host(PF_FilterProc entry, ae_host::host_config config)
{
    host = std::make_unique<ae_host::effect_host>(entry, velora_aex_pipl(), config);
}

void ae_session::start(ae_host::host_app app)
{
    ae_host::host_config config;
    config.app = app;
    make_host(EntryPointFunc, config);
    ASSERT_EQ(host->global_setup(), PF_Err_NONE);
    ASSERT_EQ(host->params_setup(), PF_Err_NONE);
}

ae_host::effect_instance& ae_session::add_instance()
{
    auto& i = host->new_instance();
    EXPECT_EQ(host->sequence_setup(i), PF_Err_NONE);
    return i;
}

std::uint64_t ae_session::id_of(const ae_host::effect_instance& i)
{
    const auto bytes = i.sequence_bytes();
    const auto header = kl1::aex::read_header(bytes.data(), bytes.size());
    return header ? header->instance_id : ~std::uint64_t{0};
}

std::shared_ptr<kl1::icomponent_v1> ae_session::component_of(const ae_host::effect_instance& i)
{
    return kl1::aex::ae_instance_map.find(id_of(i));
}

kl1::velora& ae_session::mixer_of(const ae_host::effect_instance& i)
{
    auto c = component_of(i);
    if (!c)
        throw std::runtime_error("the instance has no registered component");
    return dynamic_cast<kl1::velora&>(*c);
}

void ae_session::edit(const ae_host::effect_instance& i, const std::string& name, float value)
{
    auto p = component_of(i)->get_parameter_by_name(name);
    kl1::parameter_value v = p->get_value();
    switch (v.type) {
    case kl1::parameter_continuous: v.value.f = value; break;
    case kl1::parameter_integral: v.value.i = static_cast<std::int32_t>(value); break;
    case kl1::parameter_boolean: v.value.b = value != 0.0f ? 1 : 0; break;
    default: break;
    }
    p->set_value(v, false);
}

void ae_session::TearDown()
{
    if (host)
        for (const auto& r : host->refusals())
            ADD_FAILURE() << "the host refused " << r.call << ": " << r.reason << " (command " << r.command << ")";
    host.reset();
}

namespace {

namespace sb = kl1::state_block;

kl1::state_bytes default_state()
{
    auto c = std::make_shared<kl1::velora>();
    c->set_host(std::make_shared<kl1::chost_v1>(c));
    auto s = c->get_state();
    c->detach_host();
    return s;
}

std::size_t entry_of(const kl1::state_bytes& s, const std::string& name)
{
    const auto count = sb::read<std::int32_t>(s, 4);
    for (std::int32_t k = 0; k < count; ++k) {
        const std::size_t at = sb::header_size + sb::entry_size * static_cast<std::size_t>(k);
        if (sb::read<std::uint32_t>(s, at + sb::entry_id_offset) == kl1::id(name))
            return at;
    }
    throw std::runtime_error("no entry " + name);
}

} // namespace

kl1::state_bytes state_with_unknown_parameter(const std::string& name)
{
    auto s = default_state();
    sb::write<std::uint32_t>(s, entry_of(s, name) + sb::entry_id_offset, kl1::id("Parameter Of Another Version"));
    return s;
}

kl1::state_bytes parameters_only_state()
{
    auto s = default_state();
    s.resize(sb::header_size + sb::entry_size * static_cast<std::size_t>(sb::read<std::int32_t>(s, 4)));
    return s;
}

std::vector<std::uint8_t> sequence_record(std::uint64_t id, const kl1::state_bytes& state)
{
    std::vector<std::uint8_t> bytes(16 + state.size());
    kl1::aex::write_record(bytes.data(), id, state);
    return bytes;
}

} // namespace velora_test
