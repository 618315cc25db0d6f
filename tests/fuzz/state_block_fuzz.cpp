// Fuzz target for the state block reader: a real block of the LUT mixer
// (loaded slots, long names, changed values), edited by the input — a new
// length, then byte edits at chosen offsets, which reach the counts, tags
// and name lengths far more often than mutating 395,500 bytes at random —
// must be taken or refused without a crash, a read out of bounds, a
// parameter outside its own limits or a block of another size afterwards.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/framework/chost.h"
#include "core/component/velora.h"
#include "fuzz_input.h"
#include "fuzz_state.h"

namespace {

using velora_fuzz::check;

struct fixture {
    std::shared_ptr<kl1::velora> component = std::make_shared<kl1::velora>();
    std::shared_ptr<kl1::chost_v1> host = std::make_shared<kl1::chost_v1>(component);
    kl1::state_bytes block;

    fixture()
    {
        component->set_host(host);
        block = component->get_state();
        velora_fuzz::load_two_slots(block, static_cast<std::size_t>(component->get_parameter_count()));
    }
};

void check_values(kl1::icomponent_v1& c)
{
    for (std::int32_t i = 0; i < c.get_parameter_count(); ++i) {
        const kl1::parameter_value v = c.get_parameter(i)->get_value();
        check(v.type == c.get_parameter(i)->get_type());
        if (v.type == kl1::parameter_continuous)
            check(v.value.f >= v.min_value.f && v.value.f <= v.max_value.f);
        else if (v.type == kl1::parameter_integral)
            check(v.value.i >= v.min_value.i && v.value.i <= v.max_value.i);
    }
}

std::uint32_t read_u32(const std::uint8_t* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fixture f;
    kl1::state_bytes blob = f.block;
    if (size >= 4) {
        // The first four bytes choose the length: cut short, as it is, or longer.
        const std::uint32_t length = read_u32(data) % (f.block.size() + 64);
        blob.resize(length, 0x5a);
        data += 4;
        size -= 4;
    }
    // Then edits of five bytes each: an offset and the byte to put there.
    for (; size >= 5 && !blob.empty(); data += 5, size -= 5)
        blob[read_u32(data) % blob.size()] = data[4];

    const std::size_t before = f.component->get_state_size();
    f.component->set_state(blob, false);
    check_values(*f.component);
    check(f.component->get_state().size() == before);
    for (std::size_t n = 0; n < kl1::velora::slot_count; ++n)
        (void)f.component->get_file_name(n).size();

    // The render table built from whatever was taken looks pixels up safely.
    f.component->on_event(kl1::component_event(kl1::event_render_setup, kl1::invalid_id));
    const auto table = f.component->render_table();
    check(table && table->size() == kl1::lut17_size);
    const kl1::float4 grey{1.0f, 0.5f, 0.5f, 0.5f};
    kl1::float4 out;
    kl1::velora::lookup(*table, &grey, &out);
    return 0;
}
