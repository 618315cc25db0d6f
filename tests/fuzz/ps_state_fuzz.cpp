// Fuzz target for the Photoshop filter's readers of outside state: the
// scripting text 'KlSt' (HexTextToState), the registry entry 'psc1' (the
// registry state reader), and ps-host's own registry and action files. The
// adapter is linked in and driven through PluginMain by ps-host's session
// over a small document. The first input byte chooses the reader; a real
// state (slots loaded) is cut and edited by the rest of the input, or the
// rest is taken as a file's text. Every run must end in success or in the
// filter's own error code, and a failed run must leave the component and the document
// as they were, with no descriptor, buffer or handle left over.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core/component/velora.h"
#include "fuzz_input.h"
#include "fuzz_state.h"
#include "hosts/ps/ps_entry.h"
#include "hosts/ps/ps_hex_text.h"
#include "tools/ps-host/session.h"
#include "tools/ps-host/settings.h"

extern "C" kl1::icomponent_v1* create_ccomponent() { return new kl1::velora(); }

namespace {

using velora_fuzz::check;

const std::string identifier = "3F8A2C71-5D4E-4B9A-9C1F-7E2D6A0B5C84";

struct fixture {
    ps_host::session host{&PluginMain};
    kl1::state_bytes block;
    std::string text;

    fixture()
    {
        auto* c = dynamic_cast<kl1::velora*>(kl1::photoshop::GetComponent());
        check(c != nullptr);
        block = c->get_state();
        velora_fuzz::load_two_slots(block, static_cast<std::size_t>(c->get_parameter_count()));
        text = kl1::photoshop::state_to_hex(block);
    }
};

std::uint32_t read_u32(const std::uint8_t* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The input's edits of a copy of `text`: a new length, then offsets and
// the bytes to put there.
std::string edited(std::string text, const std::uint8_t* data, std::size_t size)
{
    if (size >= 4) {
        text.resize(read_u32(data) % (text.size() + 64), '0');
        data += 4;
        size -= 4;
    }
    for (; size >= 5 && !text.empty(); data += 5, size -= 5)
        text[read_u32(data) % text.size()] = static_cast<char>(data[4]);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fixture f;
    if (size == 0)
        return 0;
    const int reader = data[0] % 4;
    ++data;
    --size;

    ps_host::registry registry;
    ps_host::run_request request;
    const std::string good(f.block.begin(), f.block.end());
    try {
        switch (reader) {
        case 0: {   // the scripting text
            request.script = ps_host::descriptor{};
            request.script->put(ps_host::state_text_key,
                                ps_host::value::of_text(edited(f.text, data, size)));
            break;
        }
        case 1:   // the registry entry
            registry[identifier].d.put(ps_host::code("psc1"), ps_host::value::of_data(edited(good, data, size)));
            registry[identifier].persistent = true;
            break;
        case 2:   // ps-host's registry file
            registry = ps_host::parse_registry(std::string(reinterpret_cast<const char*>(data), size));
            break;
        default:   // ps-host's action file
            request.script = ps_host::parse_action(std::string(reinterpret_cast<const char*>(data), size)).d;
            break;
        }
    } catch (const ps_host::format_error&) {
        return 0;
    }

    kl1::icomponent_v1* component = kl1::photoshop::GetComponent();
    const kl1::state_bytes before = component->get_state();
    ps_host::document doc = ps_host::document::make(2, 2, 8, 2);
    doc.channels[0].set(1, 1, 200);
    f.host.reg = registry;
    // Prepare and Start: the readers run in Start, before the document is
    // read (Finish only writes what the component holds).
    f.host.begin(doc, request);
    check(f.host.call(2) == 0);
    const std::int16_t result = f.host.call(3);
    f.host.end();
    check(result == 0 || result == -30901);
    if (result != 0) {
        check(component->get_state() == before);
        check(doc.channels[0].get(1, 1) == 200 && doc.channels[0].get(0, 0) == 0);
        check(f.host.plane_writes == 0);
    }
    check(component->get_state().size() == 395500);
    check(f.host.misuse == 0);
    check(f.host.live_descriptors() == 0);
    check(f.host.live_buffers() == 0);
    check(f.host.live_handles() == 1);   // the parameters handle the host keeps
    f.host.plane_writes = 0;
    return 0;
}
