// One frame: the per-pixel conversions at 8 and 16 bits, frame set-up's
// copy of the host's values into the component, the render of the whole
// input, and what becomes of an unregistered instance or a failing iterate.
#include <gtest/gtest.h>

#include <memory>

#include "ae_session.h"
#include "hosts/ae/ae_render.h"
#include "support/fake_component.h"

namespace {

using velora_test::ae_session;

// A component whose lookup is the identity.
class passthrough : public velora_test::fake_component {
public:
    void process_pixel(int, int, const kl1::float4* in, kl1::float4* out) override { *out = *in; }
};

TEST(AeProcessPixel, EightBitValuesComeBackUnchanged)
{
    passthrough c;
    kl1::pass_lookup pass(c);
    for (int v = 0; v < 256; ++v) {
        const auto b = static_cast<A_u_char>(v);
        PF_Pixel8 in{b, b, b, b};
        PF_Pixel8 out{};
        ASSERT_EQ(kl1::aex::ProcessPixel8(&pass, 0, 0, &in, &out), PF_Err_NONE);
        EXPECT_EQ(out.alpha, v);
        EXPECT_EQ(out.red, v);
        EXPECT_EQ(out.green, v);
        EXPECT_EQ(out.blue, v);
    }
}

TEST(AeProcessPixel, SixteenBitValuesGoThroughTheScaleOf32767)
{
    passthrough c;
    kl1::pass_lookup pass(c);
    struct case_t {
        A_u_short in, out;
    };
    // The 1/32767 and 32767 factors do not bring every value back.
    int lost = 0;
    for (int v = 0; v <= 32768; ++v) {
        const auto s = static_cast<A_u_short>(v);
        PF_Pixel16 in{s, s, s, s};
        PF_Pixel16 out{};
        ASSERT_EQ(kl1::aex::ProcessPixel16(&pass, 0, 0, &in, &out), PF_Err_NONE);
        lost += out.alpha != v ? 1 : 0;
        EXPECT_EQ(out.alpha, out.red);
    }
    EXPECT_EQ(lost, 768);
    for (const auto c16 : {case_t{32768, 32768}, case_t{513, 512}, case_t{0, 0}, case_t{65535, 32768}}) {
        PF_Pixel16 in{c16.in, c16.in, c16.in, c16.in};
        PF_Pixel16 out{};
        ASSERT_EQ(kl1::aex::ProcessPixel16(&pass, 0, 0, &in, &out), PF_Err_NONE);
        EXPECT_EQ(out.alpha, c16.out) << c16.in;
    }
}

TEST(AeProcessPixel, AFailingLookupIsAnErrorNotAnException)
{
    class failing : public velora_test::fake_component {
    public:
        void process_pixel(int, int, const kl1::float4*, kl1::float4*) override { throw std::runtime_error("no"); }
    } c;
    kl1::pass_lookup pass(c);
    PF_Pixel8 in{}, out{};
    EXPECT_EQ(kl1::aex::ProcessPixel8(&pass, 0, 0, &in, &out), PF_Err_INTERNAL_STRUCT_DAMAGED);
}

using ae_render = ae_session;

std::shared_ptr<ae_host::world> grey_input(int depth)
{
    auto input = std::make_shared<ae_host::world>(40, 30, depth, 12);
    for (A_long y = 0; y < 30; ++y)
        for (A_long x = 0; x < 40; ++x) {
            if (depth == 8)
                *input->pixel8(x, y) = {255, static_cast<A_u_char>(6 * x), static_cast<A_u_char>(8 * y), 128};
            else
                *input->pixel16(x, y) = {32768, static_cast<A_u_short>(800 * x), static_cast<A_u_short>(1000 * y),
                                         16384};
        }
    return input;
}

TEST_F(ae_render, EveryPixelGoesThroughTheComponentAtBothDepths)
{
    start();
    auto& i = add_instance();
    ASSERT_EQ(host->change_parameter(i, "Boost Skin Tones", "60"), PF_Err_NONE);
    for (const int depth : {8, 16}) {
        auto input = grey_input(depth);
        i.set_input(input);
        ae_host::world output(40, 30, depth, 12);
        ASSERT_EQ(host->render_frame(i, output), PF_Err_NONE) << depth;
        EXPECT_TRUE(output.padding_intact());
        // The mixer's own lookup of each input pixel, converted as the host's.
        kl1::velora& mixer = mixer_of(i);
        const auto table = mixer.render_table();
        for (A_long y = 0; y < 30; y += 7)
            for (A_long x = 0; x < 40; x += 5) {
                kl1::float4 in, want;
                if (depth == 8) {
                    const PF_Pixel8 p = *input->pixel8(x, y);
                    const float s = 1.0f / 255;
                    in = {p.alpha * s, p.red * s, p.green * s, p.blue * s};
                    kl1::velora::lookup(*table, &in, &want);
                    const PF_Pixel8 got = *output.pixel8(x, y);
                    EXPECT_EQ(got.red, static_cast<A_u_char>(want.r * 255.0f)) << x << "," << y;
                    EXPECT_EQ(got.blue, static_cast<A_u_char>(want.b * 255.0f)) << x << "," << y;
                    EXPECT_EQ(got.alpha, 255);
                } else {
                    const PF_Pixel16 p = *input->pixel16(x, y);
                    const float s = 1.0f / 32767;
                    in = {p.alpha * s, p.red * s, p.green * s, p.blue * s};
                    kl1::velora::lookup(*table, &in, &want);
                    const PF_Pixel16 got = *output.pixel16(x, y);
                    EXPECT_EQ(got.red, static_cast<A_u_short>(want.r * 32767.0f)) << x << "," << y;
                    EXPECT_EQ(got.green, static_cast<A_u_short>(want.g * 32767.0f)) << x << "," << y;
                    EXPECT_EQ(got.alpha, 32768);
                }
            }
    }
    ASSERT_FALSE(host->iterations().empty());
    EXPECT_EQ(host->iterations().back().depth, 16);
}

TEST_F(ae_render, FrameSetupCopiesEveryHostValueIntoTheComponent)
{
    start();
    auto& i = add_instance();
    // Values set in the host's list without a user-changed command reach
    // the component only through frame set-up.
    const auto index = host->parameter_index("Protect Skin Tones");
    PF_ParamDef def = i.param(index);
    def.u.fs_d.value = 44.0;
    i.set_param(index, def);
    i.set_input(grey_input(8));
    ae_host::world output(40, 30, 8, 12);
    ASSERT_EQ(host->frame_setup(i, output), PF_Err_NONE);
    EXPECT_EQ(component_of(i)->get_parameter_by_name("Protect Skin Tones")->get_value().value.f, 44.0f);
    EXPECT_TRUE(host->stream_writes().empty());
    EXPECT_EQ(host->frame_setdown(i, output), PF_Err_NONE);
}

TEST_F(ae_render, AnInstanceWithoutARegisteredComponentRendersNothing)
{
    start();
    auto& i = host->new_instance();
    i.set_sequence_bytes(velora_test::sequence_record(31337, velora_test::parameters_only_state()));
    i.set_input(grey_input(8));
    ae_host::world output(40, 30, 8, 12);
    output.fill(0x5a);
    EXPECT_EQ(host->frame_setup(i, output), PF_Err_INTERNAL_STRUCT_DAMAGED);
    EXPECT_EQ(host->render(i, output), PF_Err_INTERNAL_STRUCT_DAMAGED);
    EXPECT_EQ(host->frame_setdown(i, output), PF_Err_INTERNAL_STRUCT_DAMAGED);
    EXPECT_EQ(output.pixel8(3, 3)->red, 0x5a);
    EXPECT_TRUE(host->iterations().empty());
    EXPECT_EQ(host->handle_lock_count(i.sequence_data()), 0);
}

TEST_F(ae_render, AnIterateErrorIsTheRendersResult)
{
    start();
    auto& i = add_instance();
    i.set_input(grey_input(16));
    ae_host::world output(40, 30, 16, 12);
    for (const PF_Err e : {PF_Interrupt_CANCEL, PF_Err_OUT_OF_MEMORY}) {
        host->faults().iterate_error = e;
        host->faults().iterate_error_after_rows = 5;
        ASSERT_EQ(host->frame_setup(i, output), PF_Err_NONE);
        EXPECT_EQ(host->render(i, output), e);
        EXPECT_EQ(host->frame_setdown(i, output), PF_Err_NONE);
    }
    host->faults().iterate_error = 0;
}

TEST_F(ae_render, WithoutTheHandleSuiteTheFrameCommandsReturn516)
{
    start();
    auto& i = add_instance();
    i.set_input(grey_input(8));
    ae_host::world output(40, 30, 8, 12);
    host->withhold_suite(kPFHandleSuite);
    EXPECT_EQ(host->frame_setup(i, output), PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_EQ(host->render(i, output), PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_EQ(host->frame_setdown(i, output), PF_Err_BAD_CALLBACK_PARAM);
    host->offer_all_suites();
    host->clear_records();   // the withheld suite was asked for and refused
}

} // namespace
