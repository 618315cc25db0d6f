// The suites a command acquires from the host: a cache over the host's basic
// suite that acquires each suite on first use and releases them all when the
// command ends, and the effect-style acquire that reports its failure to the
// user instead of throwing.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "sdk/ae/ae_suites.h"

namespace kl1::aex {

// A suite the host does not supply, or no basic suite at all: the command
// ends with `code` (PF_Err_BAD_CALLBACK_PARAM).
class suite_error : public std::runtime_error {
public:
    explicit suite_error(const std::string& what, PF_Err code = PF_Err_BAD_CALLBACK_PARAM)
        : std::runtime_error(what), code(code)
    {
    }
    PF_Err code;
};

class suite_cache {
public:
    // Throws suite_error when the host handed no basic suite.
    explicit suite_cache(const SPBasicSuite* basic);
    ~suite_cache();
    suite_cache(const suite_cache&) = delete;
    suite_cache& operator=(const suite_cache&) = delete;

    const PF_HandleSuite1& handle_suite() { return get<PF_HandleSuite1>(kPFHandleSuite, kPFHandleSuiteVersion1); }
    const PF_ANSICallbacksSuite1& ansi_suite() { return get<PF_ANSICallbacksSuite1>(kPFANSISuite, kPFANSISuiteVersion1); }
    const PF_ParamUtilsSuite3& param_utils_suite()
    {
        return get<PF_ParamUtilsSuite3>(kPFParamUtilsSuite, kPFParamUtilsSuiteVersion3);
    }
    const AEGP_WorldSuite3& world_suite() { return get<AEGP_WorldSuite3>(kAEGPWorldSuite, kAEGPWorldSuiteVersion3); }
    const AEGP_PFInterfaceSuite1& pf_interface_suite()
    {
        return get<AEGP_PFInterfaceSuite1>(kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1);
    }
    const AEGP_StreamSuite2& stream_suite2() { return get<AEGP_StreamSuite2>(kAEGPStreamSuite, kAEGPStreamSuiteVersion2); }
    const AEGP_StreamSuite4& stream_suite4() { return get<AEGP_StreamSuite4>(kAEGPStreamSuite, kAEGPStreamSuiteVersion4); }
    const AEGP_DynamicStreamSuite4& dynamic_stream_suite()
    {
        return get<AEGP_DynamicStreamSuite4>(kAEGPDynamicStreamSuite, kAEGPDynamicStreamSuiteVersion4);
    }
    const AEGP_EffectSuite1& effect_suite1() { return get<AEGP_EffectSuite1>(kAEGPEffectSuite, kAEGPEffectSuiteVersion1); }
    const AEGP_EffectSuite2& effect_suite2() { return get<AEGP_EffectSuite2>(kAEGPEffectSuite, kAEGPEffectSuiteVersion2); }
    const AEGP_ItemSuite8& item_suite() { return get<AEGP_ItemSuite8>(kAEGPItemSuite, kAEGPItemSuiteVersion8); }
    const AEGP_LayerRenderOptionsSuite2& layer_render_options_suite()
    {
        return get<AEGP_LayerRenderOptionsSuite2>(kAEGPLayerRenderOptionsSuite, kAEGPLayerRenderOptionsSuiteVersion2);
    }
    const AEGP_RenderSuite4& render_suite4() { return get<AEGP_RenderSuite4>(kAEGPRenderSuite, kAEGPRenderSuiteVersion4); }
    const AEGP_RenderSuite5& render_suite5() { return get<AEGP_RenderSuite5>(kAEGPRenderSuite, kAEGPRenderSuiteVersion5); }
    const AEGP_ColorSettingsSuite2& color_settings_suite()
    {
        return get<AEGP_ColorSettingsSuite2>(kAEGPColorSettingsSuite, kAEGPColorSettingsSuiteVersion2);
    }

private:
    template <typename Suite>
    const Suite& get(const char* name, std::int32_t version)
    {
        return *static_cast<const Suite*>(acquire(name, version));
    }
    const void* acquire(const char* name, std::int32_t version);

    struct held {
        const char* name;
        std::int32_t version;
        const void* suite;
    };
    const SPBasicSuite* basic_;
    std::vector<held> held_;
};

// Acquires a suite for the command's whole length or reports that it could
// not: the failure text goes to the user (return_msg with
// PF_OutFlag_DISPLAY_ERROR_MESSAGE) and the suite stays null.
class reported_suite {
public:
    reported_suite(const PF_InData* in_data, PF_OutData* out_data, const char* name, std::int32_t version,
                   const char* acquire_failure, const char* release_failure);
    ~reported_suite();
    reported_suite(const reported_suite&) = delete;
    reported_suite& operator=(const reported_suite&) = delete;
    const void* get() const { return suite_; }

private:
    const SPBasicSuite* basic_;
    PF_OutData* out_data_;
    const char* name_;
    std::int32_t version_;
    const char* release_failure_;
    const void* suite_ = nullptr;
};

// The text into out_data's return_msg: at most 255 bytes and a terminating
// zero, with PF_OutFlag_DISPLAY_ERROR_MESSAGE when `as_error`.
void put_message(PF_OutData* out_data, const std::string& text, bool as_error);

} // namespace kl1::aex
