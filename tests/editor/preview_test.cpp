// The image preview: its copy of the frame, the one conversion per idle
// turn into an upright 8-bit bitmap, the host's display transform, and how
// the picture is drawn into its column.
#include <cmath>
#include <limits>
#include <vector>

#include "preview_fixture.h"
#include "support/log_capture.h"

namespace {

using namespace VSTGUI;
using velora_test::channels;
using velora_test::put;
using velora_test::read_bitmap;
using velora_test::solid_frame;

class ImagePreviewTest : public velora_test::preview_fixture {
protected:
    // The shown bitmap's pixel (straight RGBA), or transparent black.
    CColor shown(int x, int y) const { return read_bitmap(preview->getBackground()).pixel(x, y); }
};

TEST_F(ImagePreviewTest, EachPixelTypeBecomesEightBitsAChannel)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct conversion {
        std::int32_t type;
        channels in;                 // alpha, red, green, blue
        std::array<int, 4> out;      // red, green, blue, alpha
        const char* what;
    };
    const std::vector<conversion> cases = {
        {kl1::pixel_argb8, {255, 1, 128, 254}, {1, 128, 254, 255}, "8-bit: the bytes themselves"},
        {kl1::pixel_argb8, {128, 255, 0, 255}, {255, 0, 255, 128}, "8-bit alpha"},
        {kl1::pixel_argb16, {65535, 65535, 32768, 255}, {255, 128, 0, 255}, "16-bit: / 256, truncated"},
        {kl1::pixel_argb16, {32768, 65535, 0, 65535}, {255, 0, 255, 128}, "16-bit alpha"},
        {kl1::pixel_argb16_ae, {32768, 32768, 16384, 129}, {255, 127, 1, 255}, "32768 is white; 16384 is 127"},
        {kl1::pixel_argb16_ae, {16384, 128, 65535, 0}, {0, 255, 0, 127}, "128 is still 0; past 32768 stays 255"},
        {kl1::pixel_argb32f, {1, 0.5, 0.999, 0}, {127, 254, 0, 255}, "float: × 255, truncated"},
        {kl1::pixel_argb32f, {0.5, 1, 1, 0}, {255, 255, 0, 127}, "float alpha"},
        {kl1::pixel_argb32f, {1, 2, -0.5, nan}, {255, 0, 0, 255}, "outside 0 … 1 and NaN end at the nearer end"},
        {kl1::pixel_argb32f, {0, 1, 1, 1}, {0, 0, 0, 0}, "nothing of a transparent pixel shows"},
    };
    open_column(100, 100);
    for (const conversion& c : cases) {
        kl1::image picture(2, 1, c.type);
        put(picture, 0, 0, c.in);
        put(picture, 1, 0, c.in);
        preview->setImage(picture);
        preview->updateBitmap();
        const CColor px = shown(1, 0);
        EXPECT_EQ((std::array<int, 4>{px.red, px.green, px.blue, px.alpha}), c.out) << c.what;
    }
}

TEST_F(ImagePreviewTest, BottomUpFramesAreShownUpright)
{
    open_column(100, 100);
    // Rows in memory: red, green, blue.
    for (const bool bottom_up : {false, true}) {
        kl1::image picture(3, 3, kl1::pixel_argb32f);
        picture.bottom_up = bottom_up;
        for (int x = 0; x < 3; ++x) {
            put(picture, x, 0, {1, 1, 0, 0});
            put(picture, x, 1, {1, 0, 1, 0});
            put(picture, x, 2, {1, 0, 0, 1});
        }
        preview->setImage(picture);
        preview->updateBitmap();
        EXPECT_EQ(shown(1, 0), bottom_up ? CColor(0, 0, 255, 255) : CColor(255, 0, 0, 255));
        EXPECT_EQ(shown(1, 1), CColor(0, 255, 0, 255));
        EXPECT_EQ(shown(1, 2), bottom_up ? CColor(255, 0, 0, 255) : CColor(0, 0, 255, 255));
    }
}

TEST_F(ImagePreviewTest, FramesAreCopiedAndConvertedOnceOnTheNextIdleTurn)
{
    open_column(200, 100);
    auto first = solid_frame(40, 20, {1, 1, 0, 0});
    auto last = solid_frame(40, 20, {1, 0, 1, 0});
    // A host buffer with wider rows than the picture needs.
    kl1::image wrapped;
    wrapped.pixels = last->pixels;
    wrapped.width = 20;
    wrapped.height = 20;
    wrapped.stride = last->stride;
    wrapped.pixel_type = kl1::pixel_argb32f;

    preview->setImage(*first);
    preview->setImage(*first);
    preview->setImage(wrapped);
    EXPECT_TRUE(preview->isFramePending());
    EXPECT_EQ(preview->getBackground(), nullptr) << "setImage only copies";
    EXPECT_EQ(preview->getImage().stride, 20 * 16);
    // Only read during the call: later changes of the frame do not show.
    put(*last, 0, 0, {1, 1, 1, 1});

    host->transform = true;
    host->conversions = 0;
    preview->updateBitmap();
    EXPECT_FALSE(preview->isFramePending());
    EXPECT_EQ(host->conversions, 1) << "three frames, one conversion";
    CBitmap* bitmap = preview->getBackground();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->getPlatformBitmap()->getSize(), CPoint(20, 20));
    EXPECT_EQ(shown(0, 0), CColor(255, 0, 255, 255)) << "the copy, converted";

    preview->updateBitmap();
    EXPECT_EQ(host->conversions, 1);
    EXPECT_EQ(preview->getBackground(), bitmap);
}

TEST_F(ImagePreviewTest, NothingIsConvertedWhileThePreviewCannotShowIt)
{
    open_column(200, 100);
    host->transform = true;
    preview->setImage(*solid_frame(8, 8, {1, 1, 0, 0}));
    preview->updateBitmap();
    CBitmap* bitmap = preview->getBackground();
    ASSERT_NE(bitmap, nullptr);
    host->conversions = 0;

    const auto blue = solid_frame(8, 8, {1, 0, 0, 1});
    const auto try_once = [&](const char* what) {
        preview->setImage(*blue);
        preview->updateBitmap();
        EXPECT_FALSE(preview->isFramePending()) << what << ": the pending mark is dropped";
        EXPECT_EQ(host->conversions, 0) << what;
        EXPECT_EQ(preview->getBackground(), bitmap) << what;
    };
    preview->setVisible(false);
    try_once("hidden");
    preview->setVisible(true);
    preview->setAlphaValue(0);
    try_once("fully transparent");
    preview->setAlphaValue(1);
    scroll->remember();
    frame->removeView(scroll);
    try_once("detached");
    frame->addView(scroll);
    // The frame stays unconverted until the next one arrives.
    preview->updateBitmap();
    EXPECT_EQ(preview->getBackground(), bitmap);
    preview->setImage(*blue);
    preview->updateBitmap();
    EXPECT_EQ(host->conversions, 1);
    EXPECT_NE(preview->getBackground(), bitmap);

    bitmap = preview->getBackground();
    host->conversions = 0;
    auto gone = std::make_shared<velora_test::fake_component>();
    auto* orphan = new kl1::CKLImagePreview(CRect(0, 0, 10, 10), gone);
    frame->addView(orphan);
    gone.reset();
    orphan->setImage(*blue);
    orphan->updateBitmap();
    EXPECT_FALSE(orphan->isFramePending());
    EXPECT_EQ(orphan->getBackground(), nullptr) << "without a component nothing is shown";
}

TEST_F(ImagePreviewTest, TheHostsDisplayTransformIsUsedWhenItHasOne)
{
    open_column(100, 100);
    const auto picture = solid_frame(4, 4, {1, 0.2, 0.4, 1});
    struct setting {
        bool host_has_one;
        bool preview_uses_it;
        CColor seen;
    };
    // 0.2 × 255 = 51, 0.4 × 255 = 102; converted 0.8 → 204, 0.6 → 153.
    const setting settings[] = {
        {false, true, CColor(51, 102, 255, 255)},
        {true, true, CColor(204, 153, 0, 255)},
        {true, false, CColor(51, 102, 255, 255)},
    };
    for (const setting& s : settings) {
        host->transform = s.host_has_one;
        host->conversions = 0;
        preview->setDisplayTransform(s.preview_uses_it);
        preview->setImage(*picture);
        preview->updateBitmap();
        EXPECT_EQ(host->conversions, s.host_has_one && s.preview_uses_it ? 1 : 0);
        EXPECT_EQ(shown(2, 2), s.seen);
    }

    // Switching marks the preview for a redraw; the next frame shows it.
    driver->pump();
    preview->setDisplayTransform(true);
    EXPECT_TRUE(preview->isDirty());
    EXPECT_TRUE(preview->getDisplayTransform());

    // The host converts float frames; others are shown as they are.
    kl1::image bytes(4, 4, kl1::pixel_argb8);
    put(bytes, 2, 2, {255, 51, 102, 255});
    host->conversions = 0;
    preview->setImage(bytes);
    preview->updateBitmap();
    EXPECT_EQ(host->conversions, 0);
    EXPECT_EQ(shown(2, 2), CColor(51, 102, 255, 255));

    // A component without a host shows its frames unconverted.
    component->host.reset();
    preview->setImage(*picture);
    preview->updateBitmap();
    EXPECT_EQ(shown(2, 2), CColor(51, 102, 255, 255));
}

TEST_F(ImagePreviewTest, AFrameOfAnotherSizeIsFittedIntoTheZoomedBox)
{
    open_column(1234, 923);
    preview->setImage(*solid_frame(1920, 1080, {1, 1, 1, 1}));
    preview->updateBitmap();
    const double zoom = scroll->getZoom();
    const CRect box = content();

    // The same scene turned upright: the user's zoom and box stay, the
    // picture is fitted into the box until the next zoom step.
    preview->setImage(*solid_frame(1080, 1920, {1, 1, 0, 0}));
    EXPECT_EQ(preview->getContentSize(), CRect(0, 0, 1080, 1920));
    preview->updateBitmap();
    EXPECT_EQ(scroll->getZoom(), zoom);
    EXPECT_EQ(content(), box);
    CBitmap* bitmap = preview->getBackground();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->getPlatformBitmap()->getSize(), CPoint(1080, 1920));
    EXPECT_NEAR(bitmap->getHeight(), box.getHeight(), 1e-9);
    EXPECT_NEAR(bitmap->getWidth(), box.getHeight() * 1080 / 1920, 1e-9);
    driver->pump();
    const auto picture = driver->render();
    const CPoint middle = box.getCenter();
    EXPECT_EQ(picture.pixel(int(middle.x), int(middle.y)), CColor(255, 0, 0, 255));
    EXPECT_EQ(picture.pixel(int(box.left) + 40, int(middle.y)), CColor(0, 0, 0, 255)) << "beside the picture";

    // Zooming lays the box out for the new size; the picture fills it.
    driver->wheel(middle, 1);
    EXPECT_NEAR(content().getWidth(), 1080 * zoom * 1.09, 1e-6);
    EXPECT_NEAR(content().getHeight(), 1920 * zoom * 1.09, 1e-6);
    EXPECT_NEAR(bitmap->getWidth(), content().getWidth(), 1e-6);
    EXPECT_NEAR(bitmap->getHeight(), content().getHeight(), 1e-6);
}

TEST_F(ImagePreviewTest, FramesItCannotReadAreRefusedAndTheLastOneStays)
{
    open_column(100, 100);
    preview->setImage(*solid_frame(6, 4, {1, 1, 0, 0}));
    EXPECT_EQ(preview->getContentSize(), CRect(0, 0, 6, 4));

    velora_test::log_capture log;
    kl1::image red_first(2, 2, kl1::pixel_rgba32f);
    kl1::image no_pixels;
    no_pixels.width = 8;
    no_pixels.height = 8;
    kl1::image narrow_rows(8, 8, kl1::pixel_argb32f);
    narrow_rows.stride = 16;
    for (const kl1::image* refused : {&red_first, &no_pixels, &narrow_rows})
        preview->setImage(*refused);
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.contains("Preview: frame refused (pixel type 6, 2 x 2, stride 32)"));
    EXPECT_EQ(preview->getContentSize(), CRect(0, 0, 6, 4));
    preview->updateBitmap();
    EXPECT_EQ(shown(0, 0), CColor(255, 0, 0, 255));

    // A frame without size is taken but shows no new bitmap.
    CBitmap* bitmap = preview->getBackground();
    preview->setImage(kl1::image(0, 5, kl1::pixel_argb32f));
    EXPECT_EQ(preview->getContentSize(), CRect(0, 0, 0, 5));
    preview->updateBitmap();
    EXPECT_EQ(preview->getBackground(), bitmap);
}

TEST_F(ImagePreviewTest, CopiesAreOfTheirOwnClassAndMakeTheirOwnBitmap)
{
    open_column(200, 100);
    preview->setImage(*solid_frame(40, 20, {1, 0, 1, 0}));
    preview->updateBitmap();
    SharedPointer<CView> copy = owned(scroll->newCopy());
    auto* scroll_copy = dynamic_cast<kl1::CKLScrollView*>(copy.get());
    ASSERT_NE(scroll_copy, nullptr);
    EXPECT_EQ(scroll_copy->getZoom(), scroll->getZoom());
    auto* preview_copy = dynamic_cast<kl1::CKLImagePreview*>(scroll_copy->getView(0));
    ASSERT_NE(preview_copy, nullptr);
    EXPECT_EQ(preview_copy->getContentSize(), CRect(0, 0, 40, 20));
    EXPECT_EQ(preview_copy->getViewSize(), preview->getViewSize());
    EXPECT_TRUE(preview_copy->isFramePending());
    EXPECT_EQ(preview_copy->getBackground(), nullptr);
}

// The editor's preview column at its usual size with a picture, drawn at
// scale factor 2 and saved as preview-sample.png in the build tree.
TEST_F(ImagePreviewTest, SampleColumn)
{
    open_column(1234, 923);
    frame->setZoom(2);
    // Colour ramps, a white bar along the top and a grey one down the left,
    // stored bottom-up.
    kl1::image picture(1920, 1080, kl1::pixel_argb32f);
    picture.bottom_up = true;
    for (int y = 0; y < 1080; ++y)
        for (int x = 0; x < 1920; ++x) {
            const std::int64_t row = 1079 - y;
            if (y < 60)
                put(picture, x, row, {1, 1, 1, 1});
            else if (x < 60)
                put(picture, x, row, {1, 0.5, 0.5, 0.5});
            else
                put(picture, x, row, {1, x / 1919.0, y / 1079.0, 1 - x / 1919.0});
        }
    preview->setImage(picture);
    preview->updateBitmap();
    driver->pump();
    const auto shot = driver->render();
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(shot.width, 2468);
    EXPECT_TRUE(shot.save_png("preview-sample.png"));

    // Black around the picture; the white bar at its top, upright.
    EXPECT_EQ(shot.pixel(40, 40), CColor(0, 0, 0, 255));
    EXPECT_EQ(shot.pixel(1234, 2 * 146 + 10), CColor(255, 255, 255, 255));
    EXPECT_EQ(shot.pixel(2 * 56 + 10, 923), CColor(127, 127, 127, 255));
    const CColor middle = shot.pixel(1234, 923);
    EXPECT_NEAR(middle.red, 127, 2);
    EXPECT_NEAR(middle.green, 127, 2);
    EXPECT_NEAR(middle.blue, 127, 2);

    // Zoomed in about the picture's middle: both scrollbars show, the
    // middle stays where it was.
    for (int i = 0; i < 8; ++i)
        driver->wheel(CPoint(617, 461.5), 1);
    driver->pump();
    const auto zoomed = driver->render();
    EXPECT_TRUE(zoomed.save_png("preview-sample-zoomed.png"));
    EXPECT_TRUE(scroll->getHorizontalScrollbar()->isVisible());
    EXPECT_TRUE(scroll->getVerticalScrollbar()->isVisible());
    const CColor still = zoomed.pixel(1234, 923);
    EXPECT_NEAR(still.red, 127, 2);
    EXPECT_NEAR(still.green, 127, 2);
    EXPECT_NEAR(still.blue, 127, 2);
}

} // namespace
