// The editor on the dialog command: the window over the host's main window,
// the grabbed input frame and its previews, the colour conversions of the
// active view while the editor runs, the write-back when it closes, and
// what Premiere Pro and failing hosts make of it.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "ae_session.h"
#include "core/framework/chost.h"
#include "core/component/velora.h"
#include "hosts/ae/ae_dialog.h"
#include "hosts/ae/aex_host_interface.h"
#include "hosts/common/downscale.h"
#include "session/editor_user.h"

namespace {

using ae_host::host_app;
using velora_test::ae_session;

TEST(AePreview, ALargeFrameGivesPreviewsOf1600AndASmallOneKeepsItsSize)
{
    struct case_t {
        A_long w, h;
        std::int64_t want_w, want_h;
    };
    for (const auto c : {case_t{3840, 2160, 1600, 900}, case_t{1000, 500, 1000, 500}}) {
        std::vector<PF_Pixel16> row(static_cast<std::size_t>(c.w));
        PF_EffectWorld world{};
        world.data = reinterpret_cast<PF_PixelPtr>(row.data());
        world.width = c.w;
        world.height = c.h;
        world.rowbytes = 0;   // every row the same memory: the size costs nothing
        world.world_flags = PF_WorldFlag_DEEP;
        kl1::image im;
        kl1::aex::world_image(world, im);
        EXPECT_EQ(im.pixel_type, kl1::pixel_argb16_ae);
        const auto preview = kl1::DownscaleToFit(im, 1600);
        EXPECT_EQ(preview->width, c.want_w);
        EXPECT_EQ(preview->height, c.want_h);
    }
    PF_EffectWorld none{};
    kl1::image empty;
    kl1::aex::world_image(none, empty);
    EXPECT_EQ(kl1::DownscaleToFit(empty, 1600)->width, 0);
}

TEST(AePreview, TheFirstTurnRendersAndAQuietTurnDoesNot)
{
    auto component = std::make_shared<kl1::velora>();
    auto host = std::make_shared<kl1::aex_host_interface>(component);
    component->set_host(host);
    auto source = std::make_shared<kl1::image>(8, 4, kl1::pixel_argb32f);
    auto result = std::make_shared<kl1::image>(8, 4, kl1::pixel_argb32f);
    auto* px = reinterpret_cast<kl1::float4*>(source->pixels);
    for (int k = 0; k < 32; ++k)
        px[k] = {1.0f, 0.5f, 0.25f, k / 32.0f};

    host->request_redraw();
    kl1::aex::RenderPreview(nullptr, *component, source, result);
    EXPECT_FALSE(host->is_render_needed());
    const auto* out = reinterpret_cast<const kl1::float4*>(result->pixels);
    EXPECT_FLOAT_EQ(out[31].a, 1.0f);
    EXPECT_NEAR(out[31].b, 31 / 32.0f, 1e-5);

    std::memset(result->pixels, 0, 32 * 16);
    kl1::aex::RenderPreview(nullptr, *component, source, result);
    EXPECT_EQ(out[31].a, 0.0f);
    component->detach_host();
}

// Runs the dialog command on a thread of its own, as the host's interface
// thread would, and gives the test the editor window while it is open.
class dialog_run {
public:
    dialog_run(ae_host::effect_host& host, ae_host::effect_instance& i)
        : thread_([&] { result_ = host.do_dialog(i); done_ = true; })
    {
    }
    ~dialog_run() { close(); }
    // The editor window, once it is there; null when the dialog ended
    // without one.
    HWND editor()
    {
        for (int k = 0; k < 3000 && !done_; ++k) {
            if (HWND w = velora_test::find_editor_window())
                return w;
            Sleep(10);
        }
        return nullptr;
    }
    PF_Err close()
    {
        if (thread_.joinable()) {
            for (int k = 0; k < 6000 && !done_; ++k) {
                if (HWND w = velora_test::find_editor_window())
                    PostMessageA(w, WM_CLOSE, 0, 0);
                Sleep(10);
            }
            thread_.join();
        }
        return result_;
    }

private:
    std::atomic<bool> done_{false};
    PF_Err result_ = -1;
    std::thread thread_;
};

std::shared_ptr<ae_host::world> input_frame(A_long w, A_long h)
{
    auto input = std::make_shared<ae_host::world>(w, h, 8, 4);
    input->fill(0x80);
    return input;
}

using ae_dialog = ae_session;

TEST_F(ae_dialog, TheEditorOpensOverTheHostWindowAndConvertsThroughTheActiveView)
{
    start(host_app::after_effects);
    host->config().view_has_color_transform = true;
    auto& i = add_instance();
    i.set_input(input_frame(320, 180));
    const HWND main_window = static_cast<HWND>(host->main_window());
    dialog_run run(*host, i);
    const HWND editor = run.editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(GetWindow(editor, GW_OWNER), main_window);
    char title[128] = {};
    GetWindowTextA(editor, title, sizeof title);
    EXPECT_STREQ(title, "Korvane Labs - Velora");

    bool transform = false, rounded = false, converted = false;
    float colour[4] = {0.5f, 0.1f, 0.52f, 0.99f};
    kl1::image picture(2, 2, kl1::pixel_argb32f);
    picture.bottom_up = true;
    auto* p = reinterpret_cast<kl1::float4*>(picture.pixels);
    p[0] = {1.0f, 0.2f, 0.4f, 0.6f};
    p[3] = {1.0f, 1.0f, 0.0f, 0.5f};
    ASSERT_TRUE(velora_test::run_on_window_thread(editor, [&] {
        auto h = component_of(i)->get_host();
        transform = h->has_display_transform();
        rounded = h->from_display_color(colour);
        converted = h->to_display_colors(picture);
    }));
    EXPECT_TRUE(transform);
    // The identity view: each channel to the nearest step of 15/255.
    ASSERT_TRUE(rounded);
    EXPECT_FLOAT_EQ(colour[0], 0.5f);
    EXPECT_FLOAT_EQ(colour[1], 30 / 255.0f);
    EXPECT_FLOAT_EQ(colour[2], 135 / 255.0f);
    EXPECT_FLOAT_EQ(colour[3], 255 / 255.0f);
    // Each row back where it came from, through 8 bits.
    ASSERT_TRUE(converted);
    EXPECT_FLOAT_EQ(p[0].r, 51 / 255.0f);
    EXPECT_FLOAT_EQ(p[0].b, 153 / 255.0f);
    EXPECT_FLOAT_EQ(p[3].g, 0.0f);
    EXPECT_FLOAT_EQ(p[3].b, 127 / 255.0f);
    EXPECT_GE(host->color_transforms(), 2u);

    EXPECT_EQ(run.close(), PF_Err_NONE);
    // Everything the grabber took is back with the host.
    EXPECT_EQ(host->live_effect_refs(), 0u);
    EXPECT_EQ(host->live_frame_receipts(), 0u);
    EXPECT_EQ(host->live_layer_render_options(), 0u);
    EXPECT_EQ(host->live_worlds(), 2u);
    EXPECT_EQ(host->handle_lock_count(i.sequence_data()), 0);
    EXPECT_FALSE(component_of(i)->get_host()->has_display_transform());
    // The view came from the item's most recently used view, and no call
    // reached a function the host does not serve (the item's label, say).
    std::vector<std::string> refused;
    for (const auto& r : host->refusals())
        refused.push_back(r.call + ": " + r.reason);
    EXPECT_EQ(refused, std::vector<std::string>{});
}

TEST_F(ae_dialog, ClosingWritesTheChangedParametersBackAndStoresTheState)
{
    start(host_app::after_effects);
    auto& i = add_instance();
    i.set_input(input_frame(64, 64));
    edit(i, "LUT 1 Intensity", 10.0f);
    edit(i, "Master All", 60.0f);
    edit(i, "Skin Tone Hue", -20.0f);
    host->clear_records();
    {
        dialog_run run(*host, i);
        ASSERT_NE(run.editor(), nullptr);
        EXPECT_EQ(run.close(), PF_Err_NONE);
    }
    const auto writes = host->stream_writes();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].index, host->parameter_index("LUT 1 Intensity"));
    EXPECT_EQ(writes[1].index, host->parameter_index("Master All"));
    EXPECT_EQ(writes[2].index, host->parameter_index("Skin Tone Hue"));
    EXPECT_EQ(i.param(host->parameter_index("Master All")).u.fs_d.value, 60.0);
    const auto bytes = i.sequence_bytes();
    EXPECT_EQ(kl1::state_bytes(bytes.begin() + 16, bytes.end()), component_of(i)->get_state());
}

TEST_F(ae_dialog, PremiereProGrabsTheLayerThroughCheckoutAndConvertsNoColours)
{
    start(host_app::premiere_pro);
    auto& i = add_instance();
    i.set_input(input_frame(200, 100));
    {
        dialog_run run(*host, i);
        const HWND editor = run.editor();
        ASSERT_NE(editor, nullptr);
        bool transform = true, rounded = true;
        float colour[4] = {1, 0.3f, 0.3f, 0.3f};
        ASSERT_TRUE(velora_test::run_on_window_thread(editor, [&] {
            auto h = component_of(i)->get_host();
            transform = h->has_display_transform();
            rounded = h->from_display_color(colour);
        }));
        EXPECT_FALSE(transform);
        EXPECT_FALSE(rounded);
        EXPECT_FLOAT_EQ(colour[1], 0.3f);
        EXPECT_EQ(host->live_effect_refs(), 0u);
        EXPECT_EQ(host->outstanding_checkouts(), 1u);
        EXPECT_EQ(run.close(), PF_Err_NONE);
    }
    EXPECT_EQ(host->outstanding_checkouts(), 0u);
    EXPECT_EQ(host->live_worlds(), 0u);
    EXPECT_EQ(host->color_transforms(), 0u);
}

TEST_F(ae_dialog, AFrameThatCannotBeFetchedStillOpensTheEditorAndWritesBack)
{
    for (const auto app : {host_app::after_effects, host_app::premiere_pro}) {
        start(app);
        host->faults().fail_layer_renders = true;
        host->faults().fail_checkouts = true;
        auto& i = add_instance();
        i.set_input(input_frame(64, 64));
        edit(i, "Master Average", 70.0f);
        {
            dialog_run run(*host, i);
            EXPECT_NE(run.editor(), nullptr);
            EXPECT_EQ(run.close(), PF_Err_NONE);
        }
        EXPECT_EQ(i.param(host->parameter_index("Master Average")).u.fs_d.value, 70.0);
        host.reset();
    }
}

TEST_F(ae_dialog, AnUnknownInstanceOpensNothingAndLeavesItsDataUnlocked)
{
    start();
    auto& i = host->new_instance();
    i.set_sequence_bytes(velora_test::sequence_record(8080, velora_test::parameters_only_state()));
    EXPECT_EQ(host->do_dialog(i), PF_Err_INTERNAL_STRUCT_DAMAGED);
    EXPECT_EQ(velora_test::find_editor_window(), nullptr);
    EXPECT_EQ(host->handle_lock_count(i.sequence_data()), 0);
}

} // namespace
