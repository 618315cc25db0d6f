// One frame: the per-pixel conversions at 8 and 16 bits, frame set-up's
// copy of the host's values into the component, the render of the whole
// input, and what becomes of an unregistered instance or a failing iterate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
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

// Each output row as the frame left it: 'r' as the finished frame has it,
// '.' still the fill, '?' anything else (a row cut off or written wrongly).
std::string rows_of(const ae_host::world& out, const ae_host::world& finished, std::uint8_t fill)
{
    const std::size_t bytes = static_cast<std::size_t>(out.width()) * ae_host::world::pixel_bytes(out.depth());
    std::string rows;
    for (A_long y = 0; y < out.height(); ++y) {
        const std::uint8_t* row = out.row(y);
        if (std::memcmp(row, finished.row(y), bytes) == 0)
            rows += 'r';
        else if (std::all_of(row, row + bytes, [&](std::uint8_t b) { return b == fill; }))
            rows += '.';
        else
            rows += '?';
    }
    return rows;
}

// The host's error or the user's interrupt ends the frame with it. The
// host's iterate stops after 5 rows; the bands (8 rows each) stop when
// thread index 0, the one that reports progress, is told of the
// interrupt. With more threads the others may have taken every band before
// thread index 0 asks: then iterate_generic ends well, the whole frame is
// done, and the end-of-frame report brings the interrupt.
TEST_F(ae_render, AnIterateErrorOrAnErrorInABandIsTheRendersResult)
{
    start();
    auto& i = add_instance();
    i.set_input(chart_input(16, 41, 300));
    ae_host::world finished(41, 300, 16, 12);
    ASSERT_EQ(host->render_frame(i, finished), PF_Err_NONE);
    const std::string none(300, '.');
    const std::string five_rows = std::string(5, 'r') + std::string(295, '.');
    const std::string one_band = std::string(8, 'r') + std::string(292, '.');
    enum class path { iterate, generic };
    const struct {
        const char* what;
        path through;
        PF_Err iterate_error, generic_error;
        bool interrupt;
        PF_Err want;
        const char* rows_with_one_thread;
    } cases[] = {
        {"iterate's interrupt", path::iterate, PF_Interrupt_CANCEL, 0, false, PF_Interrupt_CANCEL, five_rows.c_str()},
        {"iterate's error", path::iterate, PF_Err_OUT_OF_MEMORY, 0, false, PF_Err_OUT_OF_MEMORY, five_rows.c_str()},
        {"the user's interrupt in a band", path::generic, 0, 0, true, PF_Interrupt_CANCEL, one_band.c_str()},
        {"iterate_generic's own error", path::generic, 0, PF_Err_OUT_OF_MEMORY, false, PF_Err_OUT_OF_MEMORY,
         none.c_str()},
    };
    for (const auto& c : cases)
        for (const unsigned threads : {1u, 4u}) {
            const std::string what = std::string(c.what) + ", " + std::to_string(threads) + " thread(s)";
            host->config().offer_iterate_generic = c.through == path::generic;
            host->config().iterate_threads = threads;
            host->faults().iterate_error = c.iterate_error;
            host->faults().iterate_error_after_rows = 5;
            host->faults().generic_error = c.generic_error;
            host->faults().interrupt = c.interrupt;
            host->clear_records();
            ae_host::world output(41, 300, 16, 12);
            output.fill(0x5a);
            ASSERT_EQ(host->frame_setup(i, output), PF_Err_NONE);
            EXPECT_EQ(host->render(i, output), c.want) << what;
            host->faults() = {};
            EXPECT_EQ(host->frame_setdown(i, output), PF_Err_NONE);
            EXPECT_TRUE(host->refusals().empty()) << what << ": " << host->refusals().front().reason;
            const std::string rows = rows_of(output, finished, 0x5a);
            EXPECT_EQ(rows.find('?'), std::string::npos) << what << ": " << rows;
            std::vector<ae_host::progress_report> reports;
            for (const auto& r : host->progress())
                if (r.from_effect)
                    reports.push_back(r);
            if (c.through == path::iterate) {
                EXPECT_TRUE(host->generic_iterations().empty()) << what;
                EXPECT_TRUE(reports.empty()) << what;
                if (threads == 1) {
                    EXPECT_EQ(rows, c.rows_with_one_thread) << what;
                } else {
                    EXPECT_EQ(rows.back(), '.') << what << ": the last thread's rows went on to the end";
                }
                continue;
            }
            ASSERT_EQ(host->generic_iterations().size(), 1u) << what;
            const PF_Err generic = host->generic_iterations().back().result;
            if (!c.interrupt) {
                EXPECT_EQ(generic, c.want) << what;
                EXPECT_EQ(rows, none) << what;
                EXPECT_TRUE(reports.empty()) << what;
                continue;
            }
            // One report: thread index 0's first, which the interrupt ends,
            // or the end of the frame when thread index 0 had no band.
            ASSERT_EQ(reports.size(), 1u) << what;
            if (threads == 1) {
                EXPECT_TRUE(reports[0].in_iterate_generic) << what;
                EXPECT_EQ(rows, c.rows_with_one_thread) << what;
            }
            if (reports[0].in_iterate_generic) {
                EXPECT_EQ(generic, PF_Interrupt_CANCEL) << what;
            } else {
                EXPECT_EQ(generic, PF_Err_NONE) << what;
                EXPECT_EQ(reports[0].current, 300) << what;
                EXPECT_EQ(rows, std::string(300, 'r')) << what;
            }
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
