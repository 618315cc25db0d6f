// One frame: the per-pixel conversions at 8 and 16 bits, frame set-up's
// copy of the host's values into the component, the render of the whole
// input, and what becomes of an unregistered instance or a failing iterate.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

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

// An odd-sized frame with padded rows; every sample differs in the first
// rows, and the 16-bit input also holds samples above the host's 32768.
std::shared_ptr<ae_host::world> chart_input(int depth, A_long width = 41, A_long height = 30, A_long padding = 12)
{
    auto input = std::make_shared<ae_host::world>(width, height, depth, padding);
    for (A_long y = 0; y < height; ++y)
        for (A_long x = 0; x < width; ++x) {
            const auto k = static_cast<std::uint32_t>(y * width + x);
            if (depth == 8)
                *input->pixel8(x, y) = {static_cast<A_u_char>(255 - k % 7), static_cast<A_u_char>(k), static_cast<A_u_char>(k * 7),
                                        static_cast<A_u_char>(k * 13 + y)};
            else
                *input->pixel16(x, y) = {static_cast<A_u_short>(32768 - k % 5), static_cast<A_u_short>(k * 29 % 32769),
                                         static_cast<A_u_short>(k * 811 % 32769),
                                         static_cast<A_u_short>(k % 97 == 3 ? 65535 : k * 2477 % 32769)};
        }
    return input;
}

// The pixel bytes of a world, without its padding.
std::vector<std::uint8_t> pixel_bytes(const ae_host::world& w)
{
    std::vector<std::uint8_t> out;
    const std::size_t row = static_cast<std::size_t>(w.width()) * ae_host::world::pixel_bytes(w.depth());
    for (A_long y = 0; y < w.height(); ++y)
        out.insert(out.end(), w.row(y), w.row(y) + row);
    return out;
}

// After Effects bands the frame over iterate_generic; without it (and in
// Premiere Pro) the host's iterate runs the per-pixel callbacks. Both give
// the same bytes, the lookup of each pixel converted by the plain formulas.
TEST_F(ae_render, BandsAndTheHostsIterateGiveTheSameBytesAtBothDepths)
{
    start();
    auto& i = add_instance();
    ASSERT_EQ(host->change_parameter(i, "Boost Skin Tones", "60"), PF_Err_NONE);
    ASSERT_EQ(host->change_parameter(i, "Protect Skin Tones", "35"), PF_Err_NONE);
    for (const int depth : {8, 16})
        for (const A_long width : {41, 1, 300}) {
            auto input = chart_input(depth, width, 30);
            i.set_input(input);
            std::vector<std::vector<std::uint8_t>> results;
            for (const bool generic : {true, false})
                for (const unsigned threads : {1u, 0u}) {
                    host->config().offer_iterate_generic = generic;
                    host->config().iterate_threads = threads;
                    host->clear_records();
                    ae_host::world output(width, 30, depth, 20);
                    output.fill(0x5a);
                    ASSERT_EQ(host->render_frame(i, output), PF_Err_NONE) << depth;
                    EXPECT_TRUE(output.padding_intact());
                    EXPECT_TRUE(host->refusals().empty()) << host->refusals().front().reason;
                    EXPECT_EQ(host->generic_iterations().size(), generic ? 1u : 0u);
                    EXPECT_EQ(host->iterations().size(), generic ? 0u : 1u);
                    if (generic) {
                        EXPECT_EQ(host->progress().back().current, 30) << "the end of the frame is reported";
                    }
                    results.push_back(pixel_bytes(output));
                }
            for (const auto& r : results)
                EXPECT_EQ(r, results.front()) << depth << "-bit, " << width << " wide";

            // The mixer's own lookup of each pixel, converted by the plain formulas.
            const auto table = mixer_of(i).render_table();
            for (A_long y = 0; y < 30; ++y)
                for (A_long x = 0; x < width; ++x) {
                    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * ae_host::world::pixel_bytes(depth);
                    kl1::float4 in, want;
                    if (depth == 8) {
                        const PF_Pixel8 p = *input->pixel8(x, y);
                        const float s = 1.0f / 255;
                        in = {p.alpha * s, p.red * s, p.green * s, p.blue * s};
                        kl1::velora::lookup(*table, &in, &want);
                        PF_Pixel8 got;
                        std::memcpy(&got, results.front().data() + at, sizeof got);
                        ASSERT_EQ(got.red, static_cast<A_u_char>(want.r * 255.0f)) << x << "," << y;
                        ASSERT_EQ(got.blue, static_cast<A_u_char>(want.b * 255.0f)) << x << "," << y;
                        ASSERT_EQ(got.alpha, p.alpha);
                    } else {
                        const PF_Pixel16 p = *input->pixel16(x, y);
                        const float s = 1.0f / 32767;
                        const auto held = [](A_u_short v) { return static_cast<float>(std::min<A_u_short>(v, 32768)); };
                        in = {held(p.alpha) * s, held(p.red) * s, held(p.green) * s, held(p.blue) * s};
                        kl1::velora::lookup(*table, &in, &want);
                        PF_Pixel16 got;
                        std::memcpy(&got, results.front().data() + at, sizeof got);
                        ASSERT_EQ(got.green, static_cast<A_u_short>(want.g * 32767.0f)) << x << "," << y;
                        ASSERT_EQ(got.blue, static_cast<A_u_short>(want.b * 32767.0f)) << x << "," << y;
                        ASSERT_EQ(got.alpha, static_cast<A_u_short>(in.a * 32767.0f));
                    }
                }
        }
    host->config() = {};
}

TEST_F(ae_render, PremiereProRendersThroughTheHostsIterate)
{
    start(ae_host::host_app::premiere_pro);
    auto& i = add_instance();
    i.set_input(chart_input(16));
    ae_host::world output(41, 30, 16, 12);
    ASSERT_EQ(host->render_frame(i, output), PF_Err_NONE);
    EXPECT_TRUE(host->generic_iterations().empty());
    ASSERT_EQ(host->iterations().size(), 1u);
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
    i.set_input(chart_input(8, 40, 30));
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
    i.set_input(chart_input(8, 40, 30));
    ae_host::world output(40, 30, 8, 12);
    output.fill(0x5a);
    EXPECT_EQ(host->frame_setup(i, output), PF_Err_INTERNAL_STRUCT_DAMAGED);
    EXPECT_EQ(host->render(i, output), PF_Err_INTERNAL_STRUCT_DAMAGED);
    EXPECT_EQ(host->frame_setdown(i, output), PF_Err_INTERNAL_STRUCT_DAMAGED);
    EXPECT_EQ(output.pixel8(3, 3)->red, 0x5a);
    EXPECT_TRUE(host->iterations().empty());
    EXPECT_EQ(host->handle_lock_count(i.sequence_data()), 0);
}

TEST_F(ae_render, AnIterateErrorOrAnErrorInABandIsTheRendersResult)
{
    start();
    auto& i = add_instance();
    i.set_input(chart_input(16, 41, 300));
    const struct {
        const char* what;
        bool generic;
        PF_Err iterate_error, generic_error;
        bool interrupt;
        PF_Err want;
    } cases[] = {
        {"iterate's interrupt", false, PF_Interrupt_CANCEL, 0, false, PF_Interrupt_CANCEL},
        {"iterate's error", false, PF_Err_OUT_OF_MEMORY, 0, false, PF_Err_OUT_OF_MEMORY},
        {"the user's interrupt in a band", true, 0, 0, true, PF_Interrupt_CANCEL},
        {"iterate_generic's own error", true, 0, PF_Err_OUT_OF_MEMORY, false, PF_Err_OUT_OF_MEMORY},
    };
    for (const auto& c : cases)
        for (const unsigned threads : {1u, 4u}) {
            host->config().offer_iterate_generic = c.generic;
            host->config().iterate_threads = threads;
            host->faults().iterate_error = c.iterate_error;
            host->faults().iterate_error_after_rows = 5;
            host->faults().generic_error = c.generic_error;
            host->faults().interrupt = c.interrupt;
            host->clear_records();
            ae_host::world output(41, 300, 16, 12);
            output.fill(0x5a);
            ASSERT_EQ(host->frame_setup(i, output), PF_Err_NONE);
            EXPECT_EQ(host->render(i, output), c.want) << c.what;
            EXPECT_EQ(host->frame_setdown(i, output), PF_Err_NONE);
            host->faults() = {};
            if (c.generic) {
                ASSERT_EQ(host->generic_iterations().size(), 1u);
                EXPECT_EQ(host->generic_iterations().back().result, c.want) << c.what;
            }
            // With more threads the others may have finished the frame
            // before thread index 0 asks for the interrupt.
            if (threads == 1 || !c.interrupt) {
                EXPECT_EQ(output.pixel16(40, 299)->red, 0x5a5a) << c.what << ": the frame went on to the end";
            }
            EXPECT_TRUE(host->refusals().empty()) << c.what << ": " << host->refusals().front().reason;
        }
    host->config() = {};
}

TEST_F(ae_render, WithoutTheHandleSuiteTheFrameCommandsReturn516)
{
    start();
    auto& i = add_instance();
    i.set_input(chart_input(8, 40, 30));
    ae_host::world output(40, 30, 8, 12);
    host->withhold_suite(kPFHandleSuite);
    EXPECT_EQ(host->frame_setup(i, output), PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_EQ(host->render(i, output), PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_EQ(host->frame_setdown(i, output), PF_Err_BAD_CALLBACK_PARAM);
    host->offer_all_suites();
    host->clear_records();   // the withheld suite was asked for and refused
}

} // namespace
