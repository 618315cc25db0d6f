// The LUT-mixing component: five LUT slots folded, with the master and
// skin-tone controls, into one render table that every pixel is looked up in.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "core/framework/ccomponent.h"
#include "core/lut/lut17.h"
#include "core/lut/lut_data.h"
#include "core/framework/parameters.h"
#include "core/lut/render_table_source.h"
#include "core/component/velora_parameters.h"

namespace kl1 {

class velora : public ccomponent_v1, public lut_exporter, public render_table_source {
public:
    static constexpr std::size_t slot_count = velora_parameters::slot_count;

    velora();
    ~velora() override;

    bool query_interface(const std::string& name, void** out) override;
    std::shared_ptr<iview_v1> create_view() override;
    void create_parameters() override;
    bool set_state(const state_bytes& blob, bool from_host) override;
    state_bytes get_state() override;
    std::size_t get_state_size() override;
    void on_event(component_event event) override;
    void process_pixel(int x, int y, const float4* in, float4* out) override;

    bool export_lut(lut_data* out) override;

    // Reads a CUBE or 3DL file (by its extension, in any case) into a slot
    // (0..4) and rebuilds the render table. False, with nothing changed, for
    // another extension, another slot or a file the reader cannot open; the
    // readers' exceptions for damaged files pass through, also with nothing
    // changed.
    bool load_lut(const std::string& path, std::size_t slot);
    void mix_luts();
    void add_lut_delta(lut17& target, const lut17& other, float amount, bool clamp);
    void apply_skin_tones(lut17& render, float protect, float boost, float hue, const lut17& hue_negative,
                          const lut17& hue_positive);

    // A slot as the editor shows it (slots outside 0..4: not loaded, no name).
    bool is_loaded(std::size_t slot) const;
    std::string get_file_name(std::size_t slot) const;

    // The render table as it is now. A rebuild never changes a table that
    // was handed out; it publishes a new one. An adapter that takes the table
    // once per pixel pass and calls lookup() sees one table for the whole
    // pass; process_pixel takes the newest table by itself.
    std::shared_ptr<const lut17> render_table() const override;
    static void lookup(const lut17& table, const float4* in, float4* out)
    {
        const float4 pixel = *in;
        *out = lut17_lookup(table, pixel);
    }

private:
    // Both need rebuild_mutex held.
    lut17 mixed_table() const;
    void publish_render_table(lut17 table);

    bool loaded[slot_count] = {};
    std::string file_name[slot_count];
    std::atomic<bool> render_dirty{false};
    std::shared_ptr<velora_bypass_parameter> bypass_parameter;
    std::shared_ptr<cparameter_continuous_v1> intensity[slot_count];
    std::shared_ptr<cparameter_boolean_v1> enabled[slot_count];
    std::shared_ptr<velora_hidden_integral_param> mix_mode[slot_count];
    std::shared_ptr<cparameter_continuous_v1> master_average;
    std::shared_ptr<cparameter_continuous_v1> master_all;
    std::shared_ptr<velora_hidden_integral_param> solo_selector;
    std::shared_ptr<velora_hidden_integral_param> saved_mute_state;
    std::shared_ptr<cparameter_continuous_v1> protect_skin_tones;
    std::shared_ptr<cparameter_continuous_v1> boost_skin_tones;
    std::shared_ptr<cparameter_continuous_v1> skin_tone_hue;
    const lut17 identity_lut;
    lut17 slot_luts[slot_count];
    const lut17 negative_hue_lut;
    const lut17 positive_hue_lut;

    // Rebuilds may come from a render thread, a preview worker and the
    // editor's thread at once: one at a time, and never while the slots
    // they read change.
    mutable std::mutex rebuild_mutex;

    // The published render table. Each table gets a generation number that
    // is unique in the process, so process_pixel can keep the table of the
    // last generation it saw per thread and touch no lock or reference
    // count per pixel.
    mutable std::mutex render_lut_mutex;
    std::shared_ptr<const lut17> render_lut;
    std::atomic<std::uint64_t> render_lut_generation{0};
};

} // namespace kl1
