#include "probe_session.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "tools/host-common/picture.h"

namespace ae_probe {

std::filesystem::path probe_file(const char* name)
{
    return std::filesystem::path(AE_HOST_PROBE_DIR) / (std::string(name) + ".aex");
}

probe_control* control_of(ae_host::effect_host& host)
{
    auto fn = reinterpret_cast<probe_control_fn>(
        reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(host.module()), "probe_control_block")));
    return fn != nullptr ? fn() : nullptr;
}

namespace {

bool run_hook(void* context, PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output,
              void* extra, PF_Err* result)
{
    const auto& f = *static_cast<const hook::function*>(context);
    const std::optional<PF_Err> answer = f(cmd, in, out, params, output, extra);
    if (answer)
        *result = *answer;
    return answer.has_value();
}

} // namespace

hook::hook(ae_host::effect_host& host, function f) : control_(control_of(host)), f_(std::move(f))
{
    control_->context = &f_;
    control_->hook = run_hook;
}

hook::~hook()
{
    control_->hook = nullptr;
    control_->context = nullptr;
}

hook during(ae_host::effect_host& host, PF_Cmd cmd, std::function<void(PF_InData*, PF_ParamDef*[])> f)
{
    auto done = std::make_shared<bool>(false);
    return hook(host, [cmd, f, done](PF_Cmd c, PF_InData* in, PF_OutData*, PF_ParamDef* params[], PF_LayerDef*,
                                     void*) -> std::optional<PF_Err> {
        if (c == cmd && !*done) {
            *done = true;
            f(in, params);
        }
        return std::nullopt;
    });
}

ae_host::host_config config_for(ae_host::host_app app)
{
    ae_host::host_config c;
    c.app = app;
    c.iterate_threads = 4;
    return c;
}

probe_session::probe_session(ae_host::host_app app, int depth, A_long width, A_long height)
    : host(probe_file(), config_for(app)), control(control_of(host))
{
    *control = probe_control{};
    EXPECT_EQ(host.global_setup(), PF_Err_NONE);
    EXPECT_EQ(host.params_setup(), PF_Err_NONE);
    instance = &host.new_instance();
    input = ae_host::world_from_picture(stand_in::make_test_chart(width, height), depth, host.config().row_padding);
    instance->set_input(input);
    EXPECT_EQ(host.sequence_setup(*instance), PF_Err_NONE);
}

} // namespace ae_probe
