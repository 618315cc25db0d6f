// The host record and the suites that the load action fetches from it.
#pragma once

#include <cstdint>

#include "sdk/ofx/ofx_core.h"
#include "sdk/ofx/ofx_image_effect.h"
#include "sdk/ofx/ofx_param.h"
#include "sdk/ofx/ofx_property.h"
#include "sdk/ofx/ofx_services.h"

namespace kl1::openfx {

struct host_suites {
    const ofx::image_effect_suite_v1* image_effect = nullptr;
    const ofx::property_suite_v1* property = nullptr;
    const ofx::parameter_suite_v1* parameter = nullptr;
    // Fetched and kept; the plug-in has no use for them.
    const ofx::memory_suite_v1* memory = nullptr;
    const ofx::multi_thread_suite_v1* multi_thread = nullptr;
    const ofx::message_suite_v1* message = nullptr;
    const ofx::interact_suite_v1* interact = nullptr;
};

// Given by SetHost; read by the load action only.
extern ofx::host_record* ofx_host;
extern host_suites suites;

// Set by DllMain: the process the plug-in file was loaded into.
extern std::uint32_t host_process_id;

// The load action: fetches every suite at version 1. Missing image-effect,
// property or parameter suite: stat_err_missing_host_feature.
ofx::status fetch_suites();

} // namespace kl1::openfx
