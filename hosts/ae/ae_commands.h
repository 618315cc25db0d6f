// The command handlers of Velora.aex, as the entry point dispatches them,
// and what the handlers share: the instance lookup and the locked sequence
// data of a command.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "core/framework/icomponent.h"
#include "hosts/ae/ae_sequence_data.h"
#include "hosts/ae/ae_suites.h"
#include "sdk/ae/ae_effect.h"

namespace kl1 {
class aex_host_interface;
}

namespace kl1::aex {

// Global commands
PF_Err About(PF_InData* in_data, PF_OutData* out_data);
PF_Err GlobalSetup(PF_InData* in_data, PF_OutData* out_data);
PF_Err GlobalSetdown(PF_InData* in_data, PF_OutData* out_data);

// Parameters
PF_Err ParamsSetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);
PF_Err AeSetParamFromHost(PF_InData* in_data, const PF_ParamDef* def);
// The host value of def into the component parameter of def's name.
void set_param_from_host(icomponent_v1& component, const PF_ParamDef& def);
PF_Err AePushChangedParamsToHost(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]);
PF_Err UserChangedParam(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                        PF_UserChangedParamExtra* extra);
PF_Err UpdateParamsUI(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]);

// Sequence data and instances
PF_Err SequenceSetup(PF_InData* in_data, PF_OutData* out_data);
PF_Err SequenceResetup(PF_InData* in_data, PF_OutData* out_data);
PF_Err SequenceFlatten(PF_InData* in_data, PF_OutData* out_data);
PF_Err SequenceSetdown(PF_InData* in_data, PF_OutData* out_data);
std::shared_ptr<icomponent_v1> FindInstance(const sequence_data_header* header);

// Render
PF_Err FrameSetup(PF_InData* in_data, PF_ParamDef* params[]);
PF_Err AeRender(PF_InData* in_data, PF_ParamDef* params[], PF_LayerDef* output);
PF_Err FrameSetdown(PF_InData* in_data);
PF_Err AeRenderPixels(PF_InData* in_data, icomponent_v1* component, PF_EffectWorld* input, PF_EffectWorld* output);

// Editor dialog
PF_Err DoDialog(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]);

// The sequence data of a command, locked through the handle suite for as
// long as the object lives; the header is read only when the handle holds
// one whole.
class locked_sequence {
public:
    locked_sequence(suite_cache& suites, PF_Handle handle);
    ~locked_sequence();
    locked_sequence(const locked_sequence&) = delete;
    locked_sequence& operator=(const locked_sequence&) = delete;

    bool locked() const { return data_ != nullptr; }
    void* data() const { return data_; }
    std::size_t size() const { return size_; }
    // The header, when the handle holds at least 16 bytes.
    const sequence_data_header* header() const { return header_ ? &*header_ : nullptr; }
    // The registered component the header names; empty when none.
    std::shared_ptr<icomponent_v1> component() const { return FindInstance(header()); }
    void unlock();

private:
    const PF_HandleSuite1& handles_;
    PF_Handle handle_;
    void* data_ = nullptr;
    std::size_t size_ = 0;
    std::optional<sequence_data_header> header_;
};

// What a per-instance command starts with: the suite cache, the command's
// sequence data locked, and the component it names.
struct instance_scope {
    explicit instance_scope(PF_InData* in_data)
        : suites(in_data->pica_basicP), sequence(suites, in_data->sequence_data), component(sequence.component()),
          host(component ? component->get_host() : nullptr)
    {
    }
    // False when the command has no sequence data or it names no
    // registered instance.
    bool found() const { return component != nullptr; }
    // The component's host object as the After Effects one; null for none
    // or another.
    aex_host_interface* ae_host() const;

    suite_cache suites;
    locked_sequence sequence;
    std::shared_ptr<icomponent_v1> component;
    std::shared_ptr<ihost_v1> host;
};

} // namespace kl1::aex
