// The tests' way to the probe effect: its files, its control block, a hook
// that lets a test take over the probe's commands, and a session with the
// probe loaded, set up and one instance ready to render.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "probe/probe_control.h"
#include "tools/ae-host/ae_host.h"

namespace ae_probe {

// AeProbe.aex, or one of its variants (AeProbeNoPipl, AeProbeWrongKind, ...).
std::filesystem::path probe_file(const char* name = "AeProbe");
probe_control* control_of(ae_host::effect_host& host);

// While it lives, `f` sees every command first; a value answers the command
// (the probe's own handler is skipped), nullopt leaves it to the probe.
class hook {
public:
    using function = std::function<std::optional<PF_Err>(PF_Cmd cmd, PF_InData* in, PF_OutData* out,
                                                          PF_ParamDef* params[], PF_LayerDef* output, void* extra)>;
    hook(ae_host::effect_host& host, function f);
    ~hook();
    hook(const hook&) = delete;
    hook& operator=(const hook&) = delete;

private:
    probe_control* control_;
    function f_;
};

// Runs f during the next command `cmd` (then lets the probe answer it too).
hook during(ae_host::effect_host& host, PF_Cmd cmd, std::function<void(PF_InData* in, PF_ParamDef* params[])> f);

// The suite of a name and version, acquired for the rest of a command.
template <typename S>
const S* suite(PF_InData* in, const char* name, std::int32_t version)
{
    const void* p = nullptr;
    return in->pica_basicP->AcquireSuite(name, version, &p) == kSPNoError ? static_cast<const S*>(p) : nullptr;
}

// The probe loaded into a host, globally set up, its parameters declared
// and one instance set up, whose input is a w × h test chart at `depth`.
struct probe_session {
    explicit probe_session(ae_host::host_app app = ae_host::host_app::after_effects, int depth = 8, A_long width = 64,
                           A_long height = 48);
    ae_host::effect_host host;
    ae_host::effect_instance* instance = nullptr;
    probe_control* control = nullptr;
    std::shared_ptr<ae_host::world> input;

};

// A config for the probe's host in `app`.
ae_host::host_config config_for(ae_host::host_app app);

} // namespace ae_probe
