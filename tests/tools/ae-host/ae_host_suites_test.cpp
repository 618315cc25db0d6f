// The host is as strict as the real one: the basic suite hands out exactly
// the declared suites by name and version, handles, worlds, streams and
// effect references are checked on every call, and what is refused is
// counted.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

#include "probe_session.h"

namespace {

using namespace ae_host;
using ae_probe::during;
using ae_probe::probe_session;
using ae_probe::suite;

// While f runs, the AEGP stream of the probe's parameter `index` (its
// effect reference and the stream disposed of afterwards).
void with_stream(PF_InData* in, PF_ParamIndex index, const std::function<void(AEGP_StreamRefH)>& f)
{
    const auto* pf = suite<AEGP_PFInterfaceSuite1>(in, kAEGPPFInterfaceSuite, 1);
    const auto* streams = suite<AEGP_StreamSuite4>(in, kAEGPStreamSuite, 9);
    AEGP_EffectRefH effect = nullptr;
    AEGP_StreamRefH stream = nullptr;
    pf->AEGP_GetNewEffectForEffect(0, in->effect_ref, &effect);
    streams->AEGP_GetNewEffectStreamByIndex(0, effect, index, &stream);
    f(stream);
    streams->AEGP_DisposeStream(stream);
    suite<AEGP_EffectSuite1>(in, kAEGPEffectSuite, 1)->AEGP_DisposeEffect(effect);
}

struct offered {
    const char* name;
    std::int32_t version;
    bool premiere;   // also in Premiere Pro
};

const offered suites[] = {
    {kPFHandleSuite, 2, true},
    {kPFANSISuite, 1, true},
    {kPFEffectUISuite, 1, true},
    {kPFParamUtilsSuite, 3, true},
    {kAEGPPFInterfaceSuite, 1, true},
    {kAEGPColorSettingsSuite, 3, false},
    {kAEGPWorldSuite, 3, false},
    {kAEGPStreamSuite, 7, false},
    {kAEGPStreamSuite, 9, false},
    {kAEGPDynamicStreamSuite, 5, false},
    {kAEGPEffectSuite, 1, false},
    {kAEGPEffectSuite, 2, false},
    {kAEGPItemSuite, 13, false},
    {kAEGPLayerRenderOptionsSuite, 2, false},
    {kAEGPRenderSuite, 5, false},
    {kAEGPRenderSuite, 8, false},
};

const offered never[] = {
    {kPFHandleSuite, 1, false},
    {kAEGPStreamSuite, 8, false},
    {kAEGPRenderSuite, 4, false},
    {kAEGPItemSuite, 9, false},
    {"AEGP Memory Suite", 1, false},
    {"PF Iterate8 Suite", 1, false},
};

TEST(AeHostSuites, ExactlyTheDeclaredSuitesByNameAndVersionAndNoneOfAfterEffectsInPremierePro)
{
    for (const host_app app : {host_app::after_effects, host_app::premiere_pro}) {
        probe_session s(app);
        s.host.clear_records();
        std::vector<std::string> got, missing;
        auto h = during(s.host, PF_Cmd_UPDATE_PARAMS_UI, [&](PF_InData* in, PF_ParamDef**) {
            for (const auto& list : {std::vector<offered>(std::begin(suites), std::end(suites)),
                                     std::vector<offered>(std::begin(never), std::end(never))})
                for (const auto& o : list) {
                    const void* p = nullptr;
                    const std::string what = std::string(o.name) + "/" + std::to_string(o.version);
                    if (in->pica_basicP->AcquireSuite(o.name, o.version, &p) == kSPNoError && p != nullptr) {
                        got.push_back(what);
                        EXPECT_EQ(in->pica_basicP->ReleaseSuite(o.name, o.version), kSPNoError) << what;
                    } else {
                        missing.push_back(what);
                        EXPECT_EQ(p, nullptr) << what;
                    }
                }
        });
        ASSERT_EQ(s.host.update_params_ui(*s.instance), PF_Err_NONE);
        std::vector<std::string> want;
        for (const auto& o : suites)
            if (app == host_app::after_effects || o.premiere)
                want.push_back(std::string(o.name) + "/" + std::to_string(o.version));
        EXPECT_EQ(got, want) << name_of(app);
        // Every refused acquisition is on record; the probe's own calls, made
        // after the hook, are not refused.
        EXPECT_EQ(s.host.refusal_count(), missing.size()) << name_of(app);
        EXPECT_TRUE(s.host.outstanding_suites().empty()) << name_of(app);
    }
}

// The records as the real host lays them out, slot by slot: an effect
// built from other declarations reaches the function of the published slot
// number, and a slot the stand-in does not serve refuses under its own
// name (so a call one slot off is seen, not taken for another function).
TEST(AeHostSuites, EachFunctionSitsAtItsPublishedSlotAndUnservedSlotsRefuseByName)
{
    struct unserved_slot {
        const char* suite;
        std::int32_t version;
        int slot;
        const char* function;
    };
    const unserved_slot unserved[] = {
        {kAEGPItemSuite, 13, 0, "AEGP_GetFirstProjItem"},
        {kAEGPItemSuite, 13, 20, "AEGP_SetItemCurrentTime"},
        {kAEGPItemSuite, 13, 21, "AEGP_GetItemCommentLength"},
        {kAEGPItemSuite, 13, 22, "AEGP_GetItemComment"},
        {kAEGPItemSuite, 13, 25, "AEGP_SetItemLabel"},
        {kAEGPStreamSuite, 7, 0, "AEGP_IsStreamLegal"},
        {kAEGPStreamSuite, 7, 6, "AEGP_GetNewMaskStream"},
        {kAEGPStreamSuite, 9, 3, "AEGP_GetNewLayerStream"},
        {kAEGPStreamSuite, 9, 8, "AEGP_GetStreamName"},
        {kAEGPDynamicStreamSuite, 5, 0, "AEGP_GetNewStreamRefForLayer"},
        {kAEGPEffectSuite, 2, 7, "AEGP_EffectCallGeneric"},
        {kAEGPLayerRenderOptionsSuite, 2, 0, "AEGP_NewFromLayer"},
        {kAEGPLayerRenderOptionsSuite, 2, 3, "AEGP_Duplicate"},
        {kAEGPRenderSuite, 5, 0, "AEGP_RenderAndCheckoutFrame"},
        {kAEGPRenderSuite, 8, 2, "AEGP_RenderAndCheckoutLayerFrame_Async"},
        {kAEGPRenderSuite, 8, 3, "AEGP_CancelAsyncRequest"},
        {kAEGPColorSettingsSuite, 3, 0, "AEGP_GetBlendingTables"},
    };
    probe_session s;
    s.host.clear_records();
    std::vector<A_Err> results;
    AEGP_ItemH item = nullptr;
    AEGP_ItemViewP view = nullptr;
    A_Err item_err = -1, view_err = -1;
    double atan2_of_1_1 = 0, acos_of_minus_1 = 0;
    char printed[16] = {};
    auto h = during(s.host, PF_Cmd_USER_CHANGED_PARAM, [&](PF_InData* in, PF_ParamDef**) {
        const auto slots = [&](const char* name, std::int32_t version) {
            const void* p = nullptr;
            in->pica_basicP->AcquireSuite(name, version, &p);
            return static_cast<void* const*>(p);
        };
        for (const auto& u : unserved) {
            void* const* table = slots(u.suite, u.version);
            ASSERT_NE(table, nullptr) << u.function;
            results.push_back(reinterpret_cast<A_Err (*)()>(table[u.slot])());
        }
        void* const* items = slots(kAEGPItemSuite, 13);
        item_err = reinterpret_cast<A_Err (*)(AEGP_ItemH*)>(items[2])(&item);
        view_err = reinterpret_cast<A_Err (*)(AEGP_ItemH, AEGP_ItemViewP*)>(items[26])(item, &view);
        void* const* ansi = slots(kPFANSISuite, 1);
        atan2_of_1_1 = reinterpret_cast<A_FpLong (*)(A_FpLong, A_FpLong)>(ansi[1])(1.0, 1.0);
        reinterpret_cast<int (*)(A_char*, const A_char*, ...)>(ansi[15])(printed, "%d-%s", 22, "x");
        acos_of_minus_1 = reinterpret_cast<A_FpLong (*)(A_FpLong)>(ansi[18])(-1.0);
    });
    s.host.change_parameter(*s.instance, "Amount", "20");
    EXPECT_EQ(item_err, PF_Err_NONE);
    EXPECT_NE(item, nullptr);
    EXPECT_EQ(view_err, PF_Err_NONE);
    EXPECT_NE(view, nullptr);
    EXPECT_DOUBLE_EQ(atan2_of_1_1, std::atan(1.0));
    EXPECT_STREQ(printed, "22-x");
    EXPECT_DOUBLE_EQ(acos_of_minus_1, std::acos(-1.0));
    EXPECT_EQ(results, std::vector<A_Err>(std::size(unserved), PF_Err_BAD_CALLBACK_PARAM));
    std::vector<std::string> refused, want;
    for (const auto& r : s.host.refusals())
        refused.push_back(r.call + ": " + r.reason);
    for (const auto& u : unserved)
        want.push_back(std::string(u.function) + ": the stand-in host does not serve this function");
    EXPECT_EQ(refused, want);
}

TEST(AeHostSuites, WithheldSuitesAndUnbalancedReleasesAreRefused)
{
    probe_session s;
    s.host.withhold_suite(kAEGPStreamSuite, 7);
    s.host.withhold_suite(kPFANSISuite);
    s.host.clear_records();
    SPErr stream7 = -1, stream9 = -1, ansi = -1, second_release = -1, never_acquired = -1;
    auto h = during(s.host, PF_Cmd_DO_DIALOG, [&](PF_InData* in, PF_ParamDef**) {
        const void* p = nullptr;
        stream7 = in->pica_basicP->AcquireSuite(kAEGPStreamSuite, 7, &p);
        stream9 = in->pica_basicP->AcquireSuite(kAEGPStreamSuite, 9, &p);
        ansi = in->pica_basicP->AcquireSuite(kPFANSISuite, 1, &p);
        in->pica_basicP->ReleaseSuite(kAEGPStreamSuite, 9);
        second_release = in->pica_basicP->ReleaseSuite(kAEGPStreamSuite, 9);
        never_acquired = in->pica_basicP->ReleaseSuite(kAEGPWorldSuite, 3);
    });
    s.host.do_dialog(*s.instance);
    EXPECT_EQ(stream7, kSPSuiteNotFoundError);
    EXPECT_EQ(stream9, kSPNoError);
    EXPECT_EQ(ansi, kSPSuiteNotFoundError);
    EXPECT_EQ(second_release, kSPSuiteNotFoundError);
    EXPECT_EQ(never_acquired, kSPSuiteNotFoundError);
    std::vector<std::string> calls;
    for (const auto& r : s.host.refusals())
        calls.push_back(r.call + ": " + r.reason);
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "AcquireSuite: \"AEGP Stream Suite\" version 7 is withheld",
                         "AcquireSuite: \"PF ANSI Suite\" version 1 is withheld",
                         "ReleaseSuite: \"AEGP Stream Suite\" version 9 was not acquired",
                         "ReleaseSuite: \"AEGP World Suite\" version 3 was not acquired",
                     }));
    s.host.offer_all_suites();
}

TEST(AeHostSuites, ACommandCanBeSentWithoutTheBasicSuite)
{
    probe_session s;
    const SPBasicSuite* seen = reinterpret_cast<const SPBasicSuite*>(1);
    ae_probe::hook h(s.host, [&](PF_Cmd cmd, PF_InData* in, PF_OutData*, PF_ParamDef**, PF_LayerDef*,
                                 void*) -> std::optional<PF_Err> {
        if (cmd != PF_Cmd_SEQUENCE_FLATTEN)
            return std::nullopt;
        seen = in->pica_basicP;
        return PF_Err_BAD_CALLBACK_PARAM;
    });
    EXPECT_EQ(s.host.sequence_flatten(*s.instance, {.null_basic_suite = true}), PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_EQ(seen, nullptr);
}

TEST(AeHostHandles, RealSizesLockCountsAndABlockThatMovesOnResize)
{
    probe_session s;
    s.host.clear_records();
    auto h = during(s.host, PF_Cmd_USER_CHANGED_PARAM, [&](PF_InData* in, PF_ParamDef**) {
        const auto* hs = suite<PF_HandleSuite1>(in, kPFHandleSuite, kPFHandleSuiteVersion1);
        ASSERT_NE(hs, nullptr);
        PF_Handle handle = hs->host_new_handle(10);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(hs->host_get_handle_size(handle), 10u);
        auto* p = static_cast<char*>(hs->host_lock_handle(handle));
        std::memcpy(p, "0123456789", 10);
        EXPECT_EQ(in->utils->host_lock_handle(handle), p) << "the utility callbacks share the handles";
        EXPECT_EQ(s.host.handle_lock_count(handle), 2);
        hs->host_unlock_handle(handle);
        hs->host_unlock_handle(handle);
        hs->host_unlock_handle(handle);   // refused: not locked
        ASSERT_EQ(hs->host_resize_handle(100, &handle), PF_Err_NONE);
        EXPECT_EQ(hs->host_get_handle_size(handle), 100u);
        EXPECT_NE(*handle, static_cast<void*>(p)) << "the block moved";
        EXPECT_EQ(std::memcmp(*handle, "0123456789", 10), 0);
        hs->host_dispose_handle(handle);
        EXPECT_FALSE(s.host.handle_live(handle));
        EXPECT_EQ(hs->host_lock_handle(handle), nullptr);   // refused: disposed of
        void* foreign_block = p;
        EXPECT_EQ(hs->host_get_handle_size(reinterpret_cast<PF_Handle>(&foreign_block)), 0u);   // refused
        in->pica_basicP->ReleaseSuite(kPFHandleSuite, kPFHandleSuiteVersion1);
    });
    s.host.change_parameter(*s.instance, "Amount", "20");
    std::vector<std::string> reasons;
    for (const auto& r : s.host.refusals())
        reasons.push_back(r.call + ": " + r.reason);
    EXPECT_EQ(reasons, (std::vector<std::string>{
                           "host_unlock_handle: the handle is not locked",
                           "host_lock_handle: the handle was disposed of",
                           "host_get_handle_size: the handle was not made by the host",
                       }));
}

// A handle ends right before memory the process may not touch: an effect
// that reads past the end of its data (a header it did not measure) is
// stopped there, not left to read whatever follows.
TEST(AeHostHandlesDeathTest, ReadingPastTheEndOfAHandleOrIntoADisposedOneEndsTheProcess)
{
    for (const int bytes : {5, 4096}) {
        EXPECT_DEATH(
            {
                probe_session s;
                s.instance->set_sequence_bytes(std::vector<std::uint8_t>(static_cast<std::size_t>(bytes), 1));
                volatile const std::uint8_t* data = static_cast<const std::uint8_t*>(*s.instance->sequence_data());
                std::fprintf(stderr, "%d", data[bytes - 1] + data[bytes]);
            },
            "")
            << bytes;
    }
    EXPECT_DEATH(
        {
            probe_session s;
            const PF_Handle h = s.instance->sequence_data();
            volatile const std::uint8_t* data = static_cast<const std::uint8_t*>(*h);
            s.instance->set_sequence_bytes({1, 2, 3});   // the host disposes of the old data
            std::fprintf(stderr, "%d", data[0]);
        },
        "");
}

TEST(AeHostHandles, TheSequenceDataIsLockedWhileACommandRunsAndEachCommandAnswersForItsOwnLocks)
{
    probe_session s;
    const PF_Handle sequence = s.instance->sequence_data();
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(s.host.handle_lock_count(sequence), 0);
    int locks_inside = -1;
    {
        // Frame set-up locks once more than it unlocks; frame set-down
        // unlocks what it never locked.
        ae_probe::hook h(s.host, [&](PF_Cmd cmd, PF_InData* in, PF_OutData*, PF_ParamDef**, PF_LayerDef*,
                                     void*) -> std::optional<PF_Err> {
            if (cmd == PF_Cmd_FRAME_SETUP) {
                locks_inside = s.host.handle_lock_count(in->sequence_data);
                in->utils->host_lock_handle(in->sequence_data);
            }
            if (cmd == PF_Cmd_FRAME_SETDOWN) {
                in->utils->host_unlock_handle(in->sequence_data);
                in->utils->host_unlock_handle(in->sequence_data);
            }
            return std::nullopt;
        });
        world output(s.input->width(), s.input->height(), 8);
        EXPECT_EQ(s.host.render_frame(*s.instance, output), PF_Err_NONE);
    }
    EXPECT_EQ(locks_inside, 1);
    std::vector<std::string> refusals;
    for (const auto& r : s.host.refusals())
        refusals.push_back(command_name(r.command) + ": " + r.reason);
    EXPECT_EQ(refusals, (std::vector<std::string>{
                            "PF_Cmd_FRAME_SETUP: the effect left its sequence data locked 1 more time(s) than it found it",
                            "PF_Cmd_FRAME_SETDOWN: the effect unlocked its sequence data 2 more time(s) than it locked it",
                        }));
    EXPECT_EQ(s.host.handle_lock_count(sequence), 0);
}

TEST(AeHostAegp, StaleForeignAndWrongCallsOnAegpObjectsAreRefused)
{
    probe_session s;
    s.host.clear_records();
    std::vector<A_Err> results;
    auto h = during(s.host, PF_Cmd_USER_CHANGED_PARAM, [&](PF_InData* in, PF_ParamDef**) {
        const auto* pf = suite<AEGP_PFInterfaceSuite1>(in, kAEGPPFInterfaceSuite, 1);
        const auto* streams = suite<AEGP_StreamSuite4>(in, kAEGPStreamSuite, 9);
        const auto* effects = suite<AEGP_EffectSuite2>(in, kAEGPEffectSuite, 2);
        const auto* worlds = suite<AEGP_WorldSuite3>(in, kAEGPWorldSuite, 3);
        AEGP_EffectRefH effect = nullptr;
        AEGP_StreamRefH stream = nullptr;
        AEGP_WorldH w = nullptr;
        PF_Pixel8* base8 = nullptr;
        PF_PixelFloat* base32 = nullptr;
        A_long width = 0, height = 0;
        results.push_back(pf->AEGP_GetNewEffectForEffect(0, in->effect_ref, &effect));             // 0
        results.push_back(pf->AEGP_GetNewEffectForEffect(0, nullptr, &effect));                    // refused
        results.push_back(streams->AEGP_GetNewEffectStreamByIndex(0, effect, probe_param_count, &stream));   // refused
        results.push_back(streams->AEGP_GetNewEffectStreamByIndex(0, effect, probe_tint, &stream));   // 0
        results.push_back(streams->AEGP_DisposeStream(stream));                                    // 0
        results.push_back(streams->AEGP_DisposeStream(stream));                                    // refused
        results.push_back(worlds->AEGP_New(0, AEGP_WorldType_32, 4, 3, &w));                       // 0
        results.push_back(worlds->AEGP_GetBaseAddr8(w, &base8));                                   // refused
        results.push_back(worlds->AEGP_GetBaseAddr32(w, &base32));                                 // 0
        results.push_back(worlds->AEGP_Dispose(w));                                                // 0
        results.push_back(worlds->AEGP_GetSize(w, &width, &height));                               // refused
        results.push_back(effects->AEGP_DisposeEffect(effect));                                    // 0
        results.push_back(effects->AEGP_DisposeEffect(effect));                                    // refused
        EXPECT_NE(base32, nullptr);
    });
    s.host.change_parameter(*s.instance, "Amount", "20");
    EXPECT_EQ(results, (std::vector<A_Err>{0, PF_Err_BAD_CALLBACK_PARAM, PF_Err_INVALID_INDEX, 0, 0,
                                           PF_Err_BAD_CALLBACK_PARAM, 0, PF_Err_BAD_CALLBACK_PARAM, 0, 0,
                                           PF_Err_BAD_CALLBACK_PARAM, 0, PF_Err_BAD_CALLBACK_PARAM}));
    std::vector<std::string> calls;
    for (const auto& r : s.host.refusals())
        calls.push_back(r.call);
    EXPECT_EQ(calls, (std::vector<std::string>{"AEGP_GetNewEffectForEffect", "AEGP_GetNewEffectStreamByIndex",
                                               "AEGP_DisposeStream", "AEGP_GetBaseAddr8", "AEGP_GetSize",
                                               "AEGP_DisposeEffect"}));
    EXPECT_EQ(s.host.live_streams(), 0u);
    EXPECT_EQ(s.host.live_effect_refs(), 0u);
    EXPECT_EQ(s.host.live_worlds(), 0u);
}

TEST(AeHostAegp, TheWorldsTheEffectMadeCanBeReadByTheTest)
{
    effect_host host(ae_probe::probe_file());
    auto h = during(host, PF_Cmd_GLOBAL_SETUP, [&](PF_InData* in, PF_ParamDef**) {
        const auto* worlds = suite<AEGP_WorldSuite3>(in, kAEGPWorldSuite, 3);
        const struct {
            AEGP_WorldType type;
            A_u_long pixel_bytes;
        } kinds[] = {{AEGP_WorldType_32, 16}, {AEGP_WorldType_8, 4}, {AEGP_WorldType_16, 8}};
        for (const auto [type, pixel_bytes] : kinds) {
            AEGP_WorldH w = nullptr;
            ASSERT_EQ(worlds->AEGP_New(0, type, 5832, 1, &w), PF_Err_NONE);
            A_u_long row_bytes = 0;
            worlds->AEGP_GetRowBytes(w, &row_bytes);
            EXPECT_GE(row_bytes, 5832u * pixel_bytes);
            if (type == AEGP_WorldType_32) {
                PF_PixelFloat* p = nullptr;
                worlds->AEGP_GetBaseAddr32(w, &p);
                p[5831] = {1.0f, 1.0f, 1.0f, 1.0f};
            }
        }
    });
    ASSERT_EQ(host.global_setup(), PF_Err_NONE);
    const auto worlds = host.aegp_worlds();
    ASSERT_EQ(worlds.size(), 3u);
    EXPECT_EQ(worlds[0]->depth(), 32);
    EXPECT_EQ(worlds[1]->depth(), 8);
    EXPECT_EQ(worlds[2]->depth(), 16);
    EXPECT_EQ(worlds[0]->width(), 5832);
    EXPECT_EQ(worlds[0]->pixel32(5831, 0)->blue, 1.0f);
    EXPECT_EQ(worlds[0]->pixel32(0, 0)->alpha, 0.0f);
    EXPECT_EQ(host.live_worlds(), 3u);
}

// The world types are numbered as the real host numbers them (none 0, then
// 8, 16 and 32 bits as 1, 2, 3); any other number is refused, the bit
// depth itself included.
TEST(AeHostAegp, AWorldIsMadeOnlyOfAPublishedWorldTypeNumber)
{
    const struct {
        int type;
        int depth;   // 0: refused
    } cases[] = {{1, 8}, {2, 16}, {3, 32}, {0, 0}, {4, 0}, {8, 0}, {16, 0}, {32, 0}, {-1, 0}};
    effect_host host(ae_probe::probe_file());
    std::vector<A_Err> results;
    auto h = during(host, PF_Cmd_GLOBAL_SETUP, [&](PF_InData* in, PF_ParamDef**) {
        const auto* worlds = suite<AEGP_WorldSuite3>(in, kAEGPWorldSuite, 3);
        for (const auto& c : cases) {
            AEGP_WorldH w = nullptr;
            results.push_back(worlds->AEGP_New(0, static_cast<AEGP_WorldType>(c.type), 4, 2, &w));
        }
    });
    host.clear_records();
    ASSERT_EQ(host.global_setup(), PF_Err_NONE);
    std::vector<A_Err> want_results;
    std::vector<int> want_depths, depths;
    std::vector<std::string> want_refusals, refusals;
    for (const auto& c : cases) {
        want_results.push_back(c.depth != 0 ? PF_Err_NONE : PF_Err_BAD_CALLBACK_PARAM);
        if (c.depth != 0)
            want_depths.push_back(c.depth);
        else
            want_refusals.push_back("AEGP_New: world type " + std::to_string(c.type)
                                    + " is none of AEGP_WorldType_8, _16 and _32 (1, 2, 3)");
    }
    for (const world* w : host.aegp_worlds())
        depths.push_back(w->depth());
    for (const auto& r : host.refusals())
        refusals.push_back(r.call + ": " + r.reason);
    EXPECT_EQ(results, want_results);
    EXPECT_EQ(depths, want_depths);
    EXPECT_EQ(refusals, want_refusals);
}

// Of the dynamic stream flags only the eyeball and the hidden flag can be
// set, and a change that is not undoable may only hide or show.
TEST(AeHostAegp, OnlyTheSettableDynamicStreamFlagsAreSet)
{
    const struct {
        unsigned flag;
        bool undoable;
        bool taken;
    } cases[] = {
        {0x2, false, true},        // hidden
        {0x2, true, true},         // hidden, undoable
        {0x1, true, true},         // the eyeball, undoable
        {0x1, false, false},       // the eyeball, not undoable
        {0x10, true, false},       // disabled: read only
        {0x20, true, false},       // elided: read only
        {0x400, true, false},      // shown when empty: read only
        {0x10000, true, false},    // skip reveal when unhidden: read only
        {0x3, true, false},        // two flags at once
        {0, true, false},
    };
    probe_session s;
    s.host.clear_records();
    std::vector<A_Err> results;
    auto h = during(s.host, PF_Cmd_USER_CHANGED_PARAM, [&](PF_InData* in, PF_ParamDef**) {
        const auto* dynamic = suite<AEGP_DynamicStreamSuite4>(in, kAEGPDynamicStreamSuite, 5);
        with_stream(in, probe_steps, [&](AEGP_StreamRefH stream) {
            for (const auto& c : cases) {
                const auto flag = static_cast<AEGP_DynStreamFlags>(c.flag);
                results.push_back(dynamic->AEGP_SetDynamicStreamFlag(stream, flag, c.undoable ? 1 : 0, 1));
                if (results.back() == PF_Err_NONE)   // back as it was for the next case
                    dynamic->AEGP_SetDynamicStreamFlag(stream, flag, c.undoable ? 1 : 0, 0);
            }
        });
    });
    s.host.change_parameter(*s.instance, "Amount", "20");
    ASSERT_EQ(results.size(), std::size(cases));
    std::size_t refused = 0;
    for (std::size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i], cases[i].taken ? PF_Err_NONE : PF_Err_BAD_CALLBACK_PARAM) << "case " << i;
        refused += cases[i].taken ? 0 : 1;
    }
    EXPECT_EQ(s.host.refusal_count(), refused);
    EXPECT_EQ(s.instance->stream_flags(probe_steps), 0u);
}

TEST(AeHostAegp, ValuesChangeThroughStreamsOnlyWhileTheUserWorks)
{
    probe_session s;
    s.host.clear_records();
    A_Err in_render = -1;
    auto h = during(s.host, PF_Cmd_RENDER, [&](PF_InData* in, PF_ParamDef**) {
        with_stream(in, probe_amount, [&](AEGP_StreamRefH stream) {
            AEGP_StreamValue2 v{};
            v.val.one_d = 80;
            in_render = suite<AEGP_StreamSuite4>(in, kAEGPStreamSuite, 9)->AEGP_SetStreamValue(0, stream, &v);
        });
    });
    world output(s.input->width(), s.input->height(), 8);
    EXPECT_EQ(s.host.render_frame(*s.instance, output), PF_Err_NONE);
    EXPECT_EQ(in_render, PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_TRUE(s.host.stream_writes().empty());
    EXPECT_EQ(s.instance->param(probe_amount).u.fs_d.value, 50.0);
    ASSERT_EQ(s.host.refusal_count(), 1u);
    EXPECT_EQ(s.host.refusals()[0].reason, "stream values cannot be set during PF_Cmd_RENDER");
}

TEST(AeHostCallbacks, ParametersAreAddedAndTheButtonNamedDuringParameterSetupOnly)
{
    probe_session s;
    s.host.clear_records();
    PF_Err add = -1, name = -1;
    auto h = during(s.host, PF_Cmd_USER_CHANGED_PARAM, [&](PF_InData* in, PF_ParamDef**) {
        PF_ParamDef def{};
        def.param_type = PF_Param_CHECKBOX;
        std::strcpy(def.name, "Late");
        add = in->inter.add_param(in->effect_ref, -1, &def);
        name = suite<PF_EffectUISuite1>(in, kPFEffectUISuite, 1)->PF_SetOptionsButtonName(in->effect_ref, "Late");
    });
    s.host.change_parameter(*s.instance, "Amount", "20");
    EXPECT_EQ(add, PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_EQ(name, PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_EQ(s.host.declared_parameters().size(), static_cast<std::size_t>(probe_param_count));
    EXPECT_EQ(s.host.options_button_name(), "Probe Options");
    EXPECT_EQ(s.host.refusal_count(), 2u);
}

} // namespace
