// Fuzz target for the After Effects sequence data reader: a header from the
// input in front of a real state block of the LUT mixer, cut or lengthened
// as the input says, must be read or refused without reading past the
// record, and a state it hands out must be exactly the one its header
// promises and leave the component whole when restored.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/framework/chost.h"
#include "core/component/velora.h"
#include "fuzz_input.h"
#include "hosts/ae/ae_sequence_data.h"

namespace {

using velora_fuzz::check;

struct fixture {
    std::shared_ptr<kl1::velora> component = std::make_shared<kl1::velora>();
    std::shared_ptr<kl1::chost_v1> host = std::make_shared<kl1::chost_v1>(component);
    kl1::state_bytes state;

    fixture()
    {
        component->set_host(host);
        state = component->get_state();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fixture f;
    if (size < 20) {
        // Short inputs are the whole record.
        const auto stored = kl1::aex::read_stored_state(size ? data : nullptr, size);
        check(!stored || stored->size() + 16 <= size);
        return 0;
    }
    std::vector<std::uint8_t> record(data, data + 16);
    std::uint32_t length;
    std::memcpy(&length, data + 16, 4);
    record.insert(record.end(), f.state.begin(), f.state.end());
    // A whole record with a state of another size promised, or one cut short.
    record.resize(length % (record.size() + 64), 0xa5);
    for (std::size_t k = 20; k + 1 < size && !record.empty(); k += 2)
        record[(data[k] * 7919u) % record.size()] = data[k + 1];

    const auto header = kl1::aex::read_header(record.data(), record.size());
    check(header.has_value() == (record.size() >= 16));
    const auto stored = kl1::aex::read_stored_state(record.data(), record.size());
    if (stored) {
        check(header && header->state_size >= 0);
        check(stored->size() == static_cast<std::size_t>(header->state_size));
        check(stored->size() + 16 <= record.size());
        const std::size_t before = f.component->get_state_size();
        f.component->set_state(*stored, true);
        check(f.component->get_state().size() == before);
    }
    return 0;
}
