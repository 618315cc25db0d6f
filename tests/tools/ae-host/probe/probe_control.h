// What a test and the probe effect share: the probe's control block, which
// the test finds by name in the loaded probe file. A test's hook runs first
// in every command and may answer it itself; otherwise the probe's own
// handler runs. Plain C layout only: the two sides are separate modules.
#pragma once

#include <atomic>
#include <cstdint>

#include "sdk/ae/ae_effect.h"

extern "C" {

using probe_hook = bool (*)(void* context, PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                            PF_LayerDef* output, void* extra, PF_Err* result);

struct probe_control {
    probe_hook hook;
    void* context;
    // Render: when set, every visit of pixel (x, y) adds one to
    // visits[y * visits_width + x].
    std::atomic<std::uint32_t>* visits;
    A_long visits_width;
    // Dialog: what the probe found.
    int dialog_runs;
    bool main_window_visible;
    bool dialog_had_effect;
    A_long grabbed_width, grabbed_height;
    std::uint32_t grabbed_first_pixel;   // alpha, red, green, blue of pixel (0, 0), a byte each (16 bits: / 128)
    PF_Err dialog_error;
};

using probe_control_fn = probe_control* (*)();
}

// The probe's parameters, in host order (0 is the input layer).
enum probe_param : A_long {
    probe_amount = 1,   // float slider 0..100, default 50, supervised
    probe_steps,        // slider 0..10, default 3, supervised: sets Amount to steps × 10
    probe_mode,         // popup Invert|Keep|Swap, default Invert
    probe_enabled,      // checkbox "On", default on; off hides Tint
    probe_tint,         // colour (10, 20, 30), alpha 255
    probe_param_count,
};
