// The base component: naming, host binding, the parameter list, the
// parameter section of the state block, the undo ring with its two
// snapshots, and the bypass operations. The effect itself derives from it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/framework/icomponent.h"

namespace kl1 {

class ccomponent_v1 : public icomponent_v1 {
public:
    ccomponent_v1();
    ~ccomponent_v1() override;

    bool query_interface(const std::string& name, void** out) override;
    std::shared_ptr<iview_v1> create_view() override;
    std::string get_name() override;
    std::string get_vendor() override;
    std::string get_identifier() override;
    version_info get_version() override;
    std::shared_ptr<ihost_v1> get_host() override;
    void set_host(std::shared_ptr<ihost_v1> host) override;
    void detach_host() override;
    void create_parameters() override;
    bool reject_preset_state(const state_bytes& state, bool from_host, std::string& reason) override;
    bool set_state(const state_bytes& blob, bool from_host) override;
    state_bytes get_state() override;
    std::size_t get_state_size() override;
    void undo() override;
    void redo() override;
    void store_saved_state() override;
    std::int32_t record_undo_step(bool advance) override;
    void goto_undo_step(std::int32_t position) override;
    void clear_undo() override;
    std::int32_t get_parameter_count() override;
    std::shared_ptr<iparameter_v1> get_parameter_by_name(std::string name) override;
    std::shared_ptr<iparameter_v1> get_parameter_by_id(std::uint32_t id) override;
    std::shared_ptr<iparameter_v1> get_parameter(std::int32_t index) override;
    std::shared_ptr<iview_v1> get_view() override;
    void on_event(component_event event) override;
    void process_pixel(int x, int y, const float4* in, float4* out) override;
    void open_manual() override;
    bool has_bypass() override;
    void set_bypass(bool on) override;
    bool get_bypass() override;
    bool restore_initial_state() override;
    bool restore_saved_state() override;

    // A stored entry whose id no parameter has, met while a state block is
    // restored: the host object hears of it.
    virtual void convert_parameter(std::uint32_t id, const parameter_value& stored, bool from_host);

    static constexpr int undo_ring_size = 32;

protected:
    // Whether set_state would take the parameter section of blob: the
    // component has parameters, the header is there and every promised
    // entry lies inside the blob.
    bool parameter_section_acceptable(const state_bytes& blob);

    std::shared_ptr<ihost_v1> host;
    std::shared_ptr<iview_v1> view;
    std::vector<std::shared_ptr<iparameter_v1>> parameters;

    // Position p lives in entry p & 31. Kept: 0 <= undo_top - undo_depth <=
    // undo_current <= undo_top, undo_depth <= 31, and every reachable
    // position still has its own block.
    std::array<state_bytes, undo_ring_size> undo_ring;
    std::int32_t undo_top = 0;
    std::int32_t undo_depth = 0;
    std::int32_t undo_current = 0;
    bool undoing = false;
    bool redoing = false;
    state_bytes initial_state;
    state_bytes saved_state;

private:
    std::shared_ptr<iparameter_v1> bypass_parameter();
};

} // namespace kl1
