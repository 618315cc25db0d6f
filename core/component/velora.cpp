#include "core/component/velora.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/component/skin_tones.h"
#include "core/framework/state_block.h"
#include "core/component/velora_parameters.h"
#include "core/component/velora_view.h"

namespace kl1 {

namespace {

namespace sb = state_block;

constexpr char section_magic[4] = {'1', 'v', 'r', 'v'};
constexpr char slot_magic[4] = {'1', 'v', 'i', 'l'};
constexpr std::size_t table_bytes = sizeof(float4) * lut17_size;       // 78608
constexpr std::size_t slot_table_offset = 8;
constexpr std::size_t slot_name_length_offset = slot_table_offset + table_bytes;   // 78616
constexpr std::size_t slot_name_offset = slot_name_length_offset + 4;               // 78620
constexpr std::size_t slot_name_field = 256;
constexpr std::size_t slot_name_kept = 254;   // then at least one NUL
constexpr std::size_t slot_block_size = slot_name_offset + slot_name_field;         // 78876
constexpr std::size_t section_size = 8 + velora::slot_count * slot_block_size;      // 394388
static_assert(slot_block_size == 78876 && section_size == 394388);

std::atomic<std::uint64_t> next_table_generation{1};

// The table process_pixel used last on this thread. The raw part is all
// that the per-pixel path touches; the holder keeps that table alive until
// the thread meets a newer generation (or ends).
struct pixel_cache {
    std::uint64_t generation = 0;
    const lut17* table = nullptr;
};
thread_local pixel_cache cached_table;

struct pixel_cache_holder {
    std::shared_ptr<const lut17> table;
    ~pixel_cache_holder() { cached_table = {}; }
};
thread_local pixel_cache_holder cached_table_holder;

float clamp_unit(float x)
{
    if (x < 0.0f)
        return 0.0f;
    if (x > 1.0f)
        return 1.0f;
    return x;
}

// What a checked velora section holds: the slot blocks to apply, and
// whether a block without its tag ends the reading early.
struct section_plan {
    std::size_t offset = 0;
    std::size_t blocks = 0;
    bool stops_at_foreign_block = false;
};

enum class section_check { absent, foreign, damaged, readable };

// A table entry that is no number (NaN, infinity) is damage, as it is in a
// LUT file: mixed in, it would turn the pixels of its cells black.
bool finite_table(const state_bytes& blob, std::size_t offset)
{
    for (std::size_t at = offset; at < offset + table_bytes; at += sizeof(float))
        if (!std::isfinite(sb::read<float>(blob, at)))
            return false;
    return true;
}

section_check check_section(const state_bytes& blob, std::size_t offset, section_plan& plan)
{
    if (offset >= blob.size())
        return section_check::absent;
    if (!sb::holds(blob, offset, 4))
        return section_check::damaged;
    if (!sb::magic_at(blob, offset, section_magic))
        return section_check::foreign;
    if (!sb::holds(blob, offset, 8))
        return section_check::damaged;
    const auto stored = sb::read<std::int32_t>(blob, offset + 4);
    const std::size_t blocks =
        stored >= 0 && stored <= static_cast<std::int32_t>(velora::slot_count) ? static_cast<std::size_t>(stored)
                                                                               : velora::slot_count;
    plan = {offset, 0, false};
    for (std::size_t n = 0; n < blocks; ++n) {
        const std::size_t block = offset + 8 + slot_block_size * n;
        if (!sb::holds(blob, block, 4))
            return section_check::damaged;
        if (!sb::magic_at(blob, block, slot_magic)) {
            plan.stops_at_foreign_block = true;
            break;
        }
        if (!sb::holds(blob, block, slot_block_size) ||
            sb::read<std::int32_t>(blob, block + slot_name_length_offset) < 0 ||
            !finite_table(blob, block + slot_table_offset))
            return section_check::damaged;
        ++plan.blocks;
    }
    return section_check::readable;
}

} // namespace

velora::velora()
    : identity_lut(lut17_identity()),
      slot_luts{lut17_identity(), lut17_identity(), lut17_identity(), lut17_identity(), lut17_identity()},
      negative_hue_lut(lut17_from_table(skin_hue_table_negative)),
      positive_hue_lut(lut17_from_table(skin_hue_table_positive))
{
    publish_render_table(identity_lut);
}

velora::~velora() = default;

bool velora::query_interface(const std::string& name, void** out)
{
    if (out != nullptr && id(name) == lut_exporter_id) {
        *out = static_cast<lut_exporter*>(this);
        return true;
    }
    return ccomponent_v1::query_interface(name, out);
}

std::shared_ptr<iview_v1> velora::create_view()
{
    const std::weak_ptr<icomponent_v1> self = shared_from_this();
    view = make_velora_view(self);
    return view;
}

void velora::create_parameters()
{
    const std::weak_ptr<icomponent_v1> self = shared_from_this();
    auto add = [this](auto parameter) {
        parameters.push_back(parameter);
        return parameter;
    };
    namespace names = velora_parameters;
    bypass_parameter = add(std::make_shared<velora_bypass_parameter>(self, names::global_bypass, false));
    for (std::size_t n = 0; n < slot_count; ++n) {
        // Slots 4 and 5 may subtract their LUT.
        const float least = n < 3 ? 0.0f : -150.0f;
        intensity[n] = add(std::make_shared<cparameter_continuous_v1>(
            self, names::slot_parameter(n, names::intensity), least, 150.0f, 100.0f));
        enabled[n] = add(std::make_shared<cparameter_boolean_v1>(self, names::slot_parameter(n, names::enabled), true));
        mix_mode[n] = add(std::make_shared<velora_hidden_integral_param>(
            self, names::slot_parameter(n, names::mix_mode), names::mix_sum, names::mix_average, names::mix_sum));
    }
    solo_selector = add(std::make_shared<velora_hidden_integral_param>(
        self, names::solo_selector, names::no_solo, static_cast<std::int32_t>(slot_count) - 1, names::no_solo));
    saved_mute_state = add(std::make_shared<velora_hidden_integral_param>(
        self, names::saved_mute_state, 0, (1 << slot_count) - 1, 0));
    master_average = add(std::make_shared<cparameter_continuous_v1>(self, names::master_average, 0.0f, 150.0f, 100.0f));
    master_all = add(std::make_shared<cparameter_continuous_v1>(self, names::master_all, 0.0f, 150.0f, 100.0f));
    protect_skin_tones =
        add(std::make_shared<cparameter_continuous_v1>(self, names::protect_skin_tones, 0.0f, 100.0f, 0.0f));
    boost_skin_tones =
        add(std::make_shared<cparameter_continuous_v1>(self, names::boost_skin_tones, -100.0f, 100.0f, 0.0f));
    skin_tone_hue = add(std::make_shared<cparameter_continuous_v1>(self, names::skin_tone_hue, -100.0f, 100.0f, 0.0f));
}

// ---------------------------------------------------------------------------
// Events and pixels

void velora::on_event(component_event event)
{
    switch (event.type) {
    case event_attach: {
        std::lock_guard lock(rebuild_mutex);
        for (auto& slot : slot_luts)
            slot = identity_lut;
        publish_render_table(identity_lut);
        break;
    }
    case event_parameter_changed_by_host:
    case event_parameter_changed: render_dirty = true; break;
    case event_render_setup:
        // Cleared before the rebuild, so a change that arrives meanwhile
        // makes the next set-up rebuild again.
        if (render_dirty.exchange(false)) {
            if (bypass_parameter && bypass_parameter->get()) {
                std::lock_guard lock(rebuild_mutex);
                publish_render_table(identity_lut);
            } else {
                mix_luts();
            }
        }
        break;
    case event_render: {
        const auto current = get_view();
        auto* editor = dynamic_cast<velora_view*>(current.get());
        if (editor != nullptr && current->is_open())
            if (auto result = event.result.lock())
                editor->update_preview(result);
        break;
    }
    default: break;
    }
}

void velora::process_pixel(int, int, const float4* in, float4* out)
{
    const std::uint64_t generation = render_lut_generation.load(std::memory_order_acquire);
    pixel_cache& cache = cached_table;
    if (cache.generation != generation) [[unlikely]] {
        std::shared_ptr<const lut17> table;
        std::uint64_t table_generation = 0;
        {
            std::lock_guard lock(render_lut_mutex);
            table = render_lut;
            table_generation = render_lut_generation.load(std::memory_order_relaxed);
        }
        cached_table_holder.table = std::move(table);
        cache.table = cached_table_holder.table.get();
        cache.generation = table_generation;
    }
    lookup(*cache.table, in, out);
}

std::shared_ptr<const lut17> velora::render_table() const
{
    std::lock_guard lock(render_lut_mutex);
    return render_lut;
}

void velora::publish_render_table(lut17 table)
{
    auto published = std::make_shared<const lut17>(std::move(table));
    std::lock_guard lock(render_lut_mutex);
    render_lut.swap(published);
    render_lut_generation.store(next_table_generation.fetch_add(1), std::memory_order_release);
}

bool velora::export_lut(lut_data* out) { return export_lut17(*render_table(), out); }

// ---------------------------------------------------------------------------
// Mixing and loading

void velora::mix_luts()
{
    std::lock_guard lock(rebuild_mutex);
    publish_render_table(mixed_table());
}

lut17 velora::mixed_table() const
{
    lut17 table = identity_lut;
    if (!master_all)
        return table;   // no parameters yet: nothing takes part
    const float average_weight = master_average->get() / 100.0f;
    const float all_weight = master_all->get() / 100.0f;

    bool takes_part[slot_count];
    float amount[slot_count];
    std::int32_t mode[slot_count];
    float average_sum = 0.0f;
    for (std::size_t n = 0; n < slot_count; ++n) {
        takes_part[n] = loaded[n] && enabled[n]->get_value().value.b != 0;
        amount[n] = intensity[n]->get_value().value.f / 100.0f;
        mode[n] = mix_mode[n]->get_value().value.i;
        if (takes_part[n] && mode[n] == velora_parameters::mix_average)
            average_sum += std::abs(amount[n]);
    }

    auto accumulate = [&](std::size_t n, float weight) {
        if (weight == 0.0f)
            return;
        for (std::size_t k = 0; k < table.size(); ++k)
            table[k] = table[k] + (slot_luts[n][k] - identity_lut[k]) * weight;
    };
    if (average_sum > 0.0f) {
        const float share = all_weight * average_weight / average_sum;
        for (std::size_t n = 0; n < slot_count; ++n)
            if (takes_part[n] && mode[n] == velora_parameters::mix_average)
                accumulate(n, amount[n] * share);
    }
    for (std::size_t n = 0; n < slot_count; ++n)
        if (takes_part[n] && mode[n] == velora_parameters::mix_sum)
            accumulate(n, amount[n] * all_weight);

    for (auto& entry : table)
        for (int lane = 0; lane < 4; ++lane)
            entry[lane] = clamp_unit(entry[lane]);

    kl1::apply_skin_tones(table, protect_skin_tones->get_value().value.f / 100.0f,
                          boost_skin_tones->get_value().value.f / 100.0f,
                          skin_tone_hue->get_value().value.f / 100.0f, negative_hue_lut, positive_hue_lut);
    return table;
}

bool velora::load_lut(const std::string& path, std::size_t slot)
{
    if (slot >= slot_count)
        return false;
    const std::string format = lut_file_format(path);
    lut_data data(lut17_edge);
    bool ok = false;
    if (format == "3dl")
        data = read_3dl_lut(path, &ok);
    else if (format == "cube")
        data = read_cube_lut(path, &ok);
    else
        return false;
    if (!ok)
        return false;

    lut17 resampled(lut17_size);
    for (std::size_t r = 0; r < 17; ++r)
        for (std::size_t g = 0; g < 17; ++g)
            for (std::size_t b = 0; b < 17; ++b)
                resampled[r * 289 + g * 17 + b] = data.sample_grid17(r, g, b);

    std::lock_guard lock(rebuild_mutex);
    slot_luts[slot] = std::move(resampled);
    loaded[slot] = true;
    file_name[slot] = path;
    publish_render_table(mixed_table());
    return true;
}

void velora::add_lut_delta(lut17& target, const lut17& other, float amount, bool clamp)
{
    kl1::add_lut_delta(target, other, amount, clamp);
}

void velora::apply_skin_tones(lut17& render, float protect, float boost, float hue, const lut17& hue_negative,
                              const lut17& hue_positive)
{
    kl1::apply_skin_tones(render, protect, boost, hue, hue_negative, hue_positive);
}

bool velora::is_loaded(std::size_t slot) const
{
    std::lock_guard lock(rebuild_mutex);
    return slot < slot_count && loaded[slot];
}

std::string velora::get_file_name(std::size_t slot) const
{
    std::lock_guard lock(rebuild_mutex);
    return slot < slot_count ? file_name[slot] : std::string();
}

// ---------------------------------------------------------------------------
// State block: the LUT section after the parameters

std::size_t velora::get_state_size() { return ccomponent_v1::get_state_size() + section_size; }

state_bytes velora::get_state()
{
    state_bytes blob = ccomponent_v1::get_state();
    const std::size_t s = blob.size();
    blob.resize(s + section_size, 0);
    sb::write_magic(blob, s, section_magic);
    sb::write(blob, s + 4, static_cast<std::int32_t>(slot_count));
    std::lock_guard lock(rebuild_mutex);
    for (std::size_t n = 0; n < slot_count; ++n) {
        const std::size_t block = s + 8 + slot_block_size * n;
        sb::write_magic(blob, block, slot_magic);
        blob[block + 4] = loaded[n] ? 1 : 0;
        if (!loaded[n])
            continue;
        std::memcpy(blob.data() + block + slot_table_offset, slot_luts[n].data(), table_bytes);
        const std::string& name = file_name[n];
        const auto length = static_cast<std::int32_t>(
            std::min<std::size_t>(name.size(), static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())));
        sb::write(blob, block + slot_name_length_offset, length);
        std::memcpy(blob.data() + block + slot_name_offset, name.data(), std::min(name.size(), slot_name_kept));
    }
    return blob;
}

bool velora::set_state(const state_bytes& blob, bool from_host)
{
    // Everything is checked before anything is applied: a block cut short,
    // or promising more than it holds, changes nothing.
    if (!parameter_section_acceptable(blob))
        return false;
    section_plan plan;
    const std::size_t offset =
        sb::header_size + sb::entry_size * static_cast<std::size_t>(std::max(get_parameter_count(), 0));
    const section_check check = check_section(blob, offset, plan);
    if (check == section_check::damaged)
        return false;

    if (!ccomponent_v1::set_state(blob, from_host))
        return false;
    if (check == section_check::absent)
        return true;
    if (check == section_check::foreign)
        return false;

    const auto current = get_view();
    auto* editor = dynamic_cast<velora_view*>(current.get());
    for (std::size_t n = 0; n < plan.blocks; ++n) {
        const std::size_t block = plan.offset + 8 + slot_block_size * n;
        {
            std::lock_guard lock(rebuild_mutex);
            loaded[n] = blob[block + 4] != 0;
            // A longer name was stored with its full length beside its first
            // 254 bytes; those are what comes back.
            const auto length = static_cast<std::size_t>(sb::read<std::int32_t>(blob, block + slot_name_length_offset));
            const auto* name = reinterpret_cast<const char*>(blob.data() + block + slot_name_offset);
            file_name[n].assign(name, std::min(length, slot_name_kept));
            std::memcpy(slot_luts[n].data(), blob.data() + block + slot_table_offset, table_bytes);
        }
        if (editor != nullptr && current->is_open())
            editor->update_lut_name(static_cast<int>(n));
    }
    // New slot tables want a new mix, even from a block without parameter
    // entries (whose sets would have marked it).
    if (plan.blocks > 0)
        render_dirty = true;
    if (plan.stops_at_foreign_block)
        return false;
    if (host)
        host->request_redraw();
    return true;
}

} // namespace kl1
