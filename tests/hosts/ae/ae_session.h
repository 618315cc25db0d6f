// Velora.aex's adapter linked into the test program, hosted by ae-host's
// library as After Effects or Premiere Pro: the test reaches the instances'
// components through the adapter's registry while the host drives the
// commands.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/framework/icomponent.h"
#include "core/component/velora.h"
#include "tools/ae-host/ae_host.h"

// The linked adapter's entry.
extern "C" PF_Err EntryPointFunc(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                                 PF_LayerDef* output, void* extra);

namespace velora_test {

// The PiPL bytes of the built Velora.aex, which describe the linked adapter.
const std::vector<std::uint8_t>& velora_aex_pipl();

struct ae_session : ::testing::Test {
    std::unique_ptr<ae_host::effect_host> host;

    // A host with the linked adapter, globally set up and its parameters
    // declared.
    void start(ae_host::host_app app = ae_host::host_app::after_effects);
    // A host of the entry given (the adapter's, or a wrapper of it), nothing
    // sent yet.
    void make_host(PF_FilterProc entry, ae_host::host_config config = {});
    // A new instance, sequence set up.
    ae_host::effect_instance& add_instance();

    // The instance id in the instance's sequence data header.
    static std::uint64_t id_of(const ae_host::effect_instance& i);
    // The registered component of the instance; null when none.
    static std::shared_ptr<kl1::icomponent_v1> component_of(const ae_host::effect_instance& i);
    static kl1::velora& mixer_of(const ae_host::effect_instance& i);
    // Sets a component parameter as the editor does (not from the host).
    static void edit(const ae_host::effect_instance& i, const std::string& name, float value);

    void TearDown() override;
};

// A state block of the mixer with the parameter entry `name` given an id no
// parameter has.
kl1::state_bytes state_with_unknown_parameter(const std::string& name);
// A state block of the parameters alone, as an earlier version without LUT
// slots stored it: taken, and shorter than the mixer's own.
kl1::state_bytes parameters_only_state();
// The sequence data record of a state.
std::vector<std::uint8_t> sequence_record(std::uint64_t id, const kl1::state_bytes& state);

} // namespace velora_test
