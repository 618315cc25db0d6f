/*
 * Loads bitmaps from resources, fills them through pixel access or off-screen drawing, and
 * compares their sizes and single pixels with expected values. Tests that need a window open a
 * frame, give a view the bitmap as its background and read the picture the driver renders. The
 * off-screen tests need no frame: they draw between beginDraw and endDraw and read the bitmap
 * afterwards.
 */
#include "support/widget_fixture.h"

namespace {

using namespace VSTGUI;
using velora_test::widget_fixture;

class BitmapTest : public widget_fixture {};

TEST_F(BitmapTest, PngResourcesAreFoundByNameInAnyCase)
{
    // The four spellings must all lead to the same 23 x 44 picture.
    for (const char* name : {"BUTTON.PNG", "button.png", "Button.Png", "bUtToN.pNg"}) {
        auto bitmap = makeOwned<CBitmap>(CResourceDescription(name));
        ASSERT_NE(bitmap->getPlatformBitmap(), nullptr) << name;
        EXPECT_EQ(bitmap->getWidth(), 23) << name;
        EXPECT_EQ(bitmap->getHeight(), 44) << name;
    }
}

TEST_F(BitmapTest, MissingOrDamagedPngsLeaveTheBitmapEmptyAndDrawNothing)
{
    open_frame(60, 60);
    for (const char* name : {"nothing_here.png", "damaged.png", "notapng.png", ""}) {
        auto bitmap = makeOwned<CBitmap>(CResourceDescription(name));
        EXPECT_EQ(bitmap->getPlatformBitmap(), nullptr) << name;
        EXPECT_EQ(bitmap->getWidth(), 0) << name;
        EXPECT_EQ(CBitmapPixelAccess::create(bitmap), nullptr) << name;
        // Created with plain new and never deleted here: in VSTGUI the frame takes over the view's
        // reference, and removeView below gives it up.
        auto* view = new CView(CRect(0, 0, 60, 60));
        view->setBackground(bitmap);
        frame->addView(view);
        const auto picture = driver->render();
        // This grey is what the frame shows where nothing is drawn, as at pixel (5, 1) beside the
        // view in the pixel access test.
        EXPECT_EQ(picture.pixel(30, 30), CColor(47, 47, 47, 255)) << name;
        frame->removeView(view);
    }
}

TEST_F(BitmapTest, ScaleFactorDividesThePixelSize)
{
    auto bitmap = makeOwned<CBitmap>(CResourceDescription("save.png"));
    ASSERT_NE(bitmap->getPlatformBitmap(), nullptr);
    EXPECT_EQ(bitmap->getPlatformBitmap()->getSize(), CPoint(56, 56));
    bitmap->getPlatformBitmap()->setScaleFactor(2);
    // 56 pixels at a scale factor of 2 make a width of 28.
    EXPECT_EQ(bitmap->getWidth(), 28);
    EXPECT_EQ(bitmap->getHeight(), 28);
}

TEST_F(BitmapTest, PixelAccessReportsItsOrderAndWritesReachTheDrawing)
{
    open_frame(40, 20);
    auto bitmap = makeOwned<CBitmap>(4.0, 2.0);
    {
        // The access lives only in this block, so it is released before the bitmap is drawn.
        auto access = CBitmapPixelAccess::create(bitmap, false);
        ASSERT_NE(access, nullptr);
        EXPECT_EQ(access->getPixelFormat(), IPlatformBitmapPixelAccess::kBGRA);
        // 4 pixels of 4 bytes make 16, so the rows have no padding and one index can run over all
        // 8 pixels: i = 5 is column 1 of row 1.
        EXPECT_EQ(access->getBytesPerRow(), 16u);
        for (int i = 0; i < 8; ++i) {
            std::uint8_t* p = access->getAddress() + i * 4;
            p[0] = 200;   // blue
            p[1] = 100;   // green
            p[2] = 10;    // red
            p[3] = 255;
        }
    }
    auto* view = new CView(CRect(0, 0, 4, 2));
    view->setBackground(bitmap);
    frame->addView(view);
    const auto picture = driver->render();
    // The bytes were written as blue, green, red, while CColor takes red first, so 200, 100, 10
    // comes back as 10, 100, 200.
    EXPECT_EQ(picture.pixel(1, 1), CColor(10, 100, 200, 255));
    EXPECT_EQ(picture.pixel(5, 1), CColor(47, 47, 47, 255));
}

TEST_F(BitmapTest, OffscreenDrawingEndsUpInItsBitmap)
{
    auto offscreen = COffscreenContext::create(nullptr, 10, 6, 2);
    ASSERT_NE(offscreen, nullptr);
    offscreen->beginDraw();
    offscreen->setFillColor(CColor(0, 255, 0, 255));
    offscreen->drawRect(CRect(0, 0, 5, 6), kDrawFilled);
    offscreen->endDraw();
    ASSERT_NE(offscreen->getBitmap(), nullptr);
    EXPECT_EQ(offscreen->getBitmap()->getWidth(), 10);
    EXPECT_EQ(offscreen->getBitmap()->getHeight(), 6);
    const auto pixels = velora_test::read_bitmap(offscreen->getBitmap());
    ASSERT_EQ(pixels.width, 20);
    // At scale 2 the 10 x 6 context has 20 x 12 pixels. The rectangle's right edge at 5 falls on
    // pixel 10, so column 9 is the last green one and column 10 stays transparent.
    EXPECT_EQ(pixels.pixel(9, 11), CColor(0, 255, 0, 255));
    EXPECT_EQ(pixels.pixel(10, 0).alpha, 0);
    EXPECT_EQ(COffscreenContext::create(nullptr, 0, 6), nullptr);
}

TEST_F(BitmapTest, NinePartBitmapsKeepCornersAndRepeatTheMiddle)
{
    auto source = velora_test::read_bitmap(makeOwned<CBitmap>(CResourceDescription("panel_first.png")));
    ASSERT_EQ(source.width, 9);
    auto nine = makeOwned<CNinePartTiledBitmap>(CResourceDescription("panel_first.png"),
                                                CNinePartTiledDescription(3, 3, 3, 3));
    auto offscreen = COffscreenContext::create(nullptr, 40, 20);
    ASSERT_NE(offscreen, nullptr);
    offscreen->beginDraw();
    nine->draw(offscreen, CRect(0, 0, 40, 20));
    offscreen->endDraw();
    const auto out = velora_test::read_bitmap(offscreen->getBitmap());
    // Each entry is a drawn pixel and the source pixel it must equal. The right corners count from
    // the far edge: x = 39 of 40 is the last column, so it comes from 39 - 40 + 9 = 8.
    const std::pair<std::pair<int, int>, std::pair<int, int>> samples[] = {
        {{0, 0}, {0, 0}},   {{2, 2}, {2, 2}},   {{39, 0}, {8, 0}},  {{37, 19}, {6, 8}},
        {{0, 19}, {0, 8}},  {{20, 10}, {4, 4}}, {{20, 0}, {3, 0}},  {{39, 10}, {8, 3}},
    };
    for (const auto& [at, from] : samples)
        EXPECT_EQ(out.pixel(at.first, at.second), source.pixel(from.first, from.second))
            << at.first << "," << at.second;
}

} // namespace
