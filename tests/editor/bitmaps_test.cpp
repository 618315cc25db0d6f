#include "editor/ccachednineparttiledbitmap.h"
#include "editor/cklbitmap.h"
#include "support/widget_fixture.h"

namespace {

using namespace VSTGUI;
using kl1::CCachedNinePartTiledBitmap;
using kl1::CKLBitmap;
using velora_test::widget_fixture;

class SkinBitmapTest : public widget_fixture {};

struct skin_image {
    const char* name;
    int width, height;
};

TEST_F(SkinBitmapTest, EverySkinImageIsThereAtItsPixelSize)
{
    const skin_image images[] = {
        {"auge.png", 32, 24},        {"average_sum.png", 43, 13},     {"button.png", 23, 44},
        {"button_lut.png", 46, 44},  {"bypass.png", 64, 48},          {"close.png", 60, 48},
        {"delete.png", 52, 56},      {"delete_disabled.png", 52, 56}, {"help.png", 20, 42},
        {"logo_small.png", 436, 48}, {"lut_export.png", 127, 40},     {"open.png", 26, 24},
        {"panel.png", 9, 9},         {"panel_first.png", 9, 9},       {"panel_top.png", 9, 9},
        {"preset_menu.png", 370, 44}, {"preset_menu_clicked.png", 370, 44}, {"reset.png", 60, 48},
        {"save.png", 56, 56},        {"slider_handle.png", 35, 24},   {"star.png", 24, 22},
        {"step_back.png", 22, 14},   {"step_forward.png", 22, 14},    {"switch.png", 46, 48},
    };
    for (const auto& image : images) {
        auto bitmap = kl1::make_kl_bitmap(image.name, 1);
        ASSERT_NE(bitmap->getPlatformBitmap(), nullptr) << image.name;
        EXPECT_EQ(bitmap->getPlatformBitmap()->getSize(), CPoint(image.width, image.height)) << image.name;
    }
}

TEST_F(SkinBitmapTest, TwoStateImagesDifferBetweenTheirHalves)
{
    for (const char* name : {"button.png", "button_lut.png", "switch.png"}) {
        const auto px = velora_test::read_bitmap(kl1::make_kl_bitmap(name, 1));
        int differing = 0;
        for (int y = 0; y < px.height / 2; ++y)
            for (int x = 0; x < px.width; ++x)
                differing += px.pixel(x, y) != px.pixel(x, y + px.height / 2);
        EXPECT_GT(differing, px.width) << name;
    }
    // The switch's knob is at the left in the upper image, at the right below.
    const auto sw = velora_test::read_bitmap(kl1::make_kl_bitmap("switch.png", 1));
    EXPECT_GT(sw.pixel(12, 12).red, sw.pixel(34, 12).red + 60);
    EXPECT_GT(sw.pixel(34, 36).red, sw.pixel(12, 36).red + 60);
}

TEST_F(SkinBitmapTest, TheIconGroupHoldsFiveSizes)
{
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC group = FindResourceExA(module, MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */, "kl_icon.ico",
                                  MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    ASSERT_NE(group, nullptr);
    const auto* dir = static_cast<const BYTE*>(LockResource(LoadResource(module, group)));
    ASSERT_NE(dir, nullptr);
    const int count = dir[4] | dir[5] << 8;
    ASSERT_EQ(count, 5);
    std::vector<int> sizes;
    for (int i = 0; i < count; ++i) {
        const BYTE* entry = dir + 6 + 14 * i;
        sizes.push_back(entry[0] ? entry[0] : 256);
        EXPECT_EQ(entry[6] | entry[7] << 8, 32) << "bits per pixel";
    }
    EXPECT_EQ(sizes, (std::vector<int>{256, 64, 48, 32, 16}));
    EXPECT_NE(LoadIconA(module, "KL_ICON.ico"), nullptr);
}

TEST_F(SkinBitmapTest, AKLBitmapTakesItsScaleAndIsFoundInAnyCase)
{
    for (const char* name : {"save.png", "SAVE.PNG", "Save.Png"}) {
        auto bitmap = kl1::make_kl_bitmap(name, 2);
        EXPECT_EQ(bitmap->getNbReference(), 1);
        ASSERT_NE(bitmap->getPlatformBitmap(), nullptr) << name;
        EXPECT_EQ(bitmap->getWidth(), 28) << name;
        EXPECT_EQ(bitmap->getHeight(), 28) << name;
    }
    for (const char* name : {"missing.png", "damaged.png", "notapng.png"}) {
        auto bitmap = kl1::make_kl_bitmap(name, 2);
        EXPECT_EQ(bitmap->getPlatformBitmap(), nullptr) << name;
        EXPECT_EQ(bitmap->getWidth(), 0) << name;
    }
}

TEST_F(SkinBitmapTest, MakeFontDescribesTheFont)
{
    auto font = kl1::make_font("Arial", 12, 2);
    EXPECT_EQ(font->getNbReference(), 1);
    EXPECT_EQ(font->getName(), "Arial");
    EXPECT_EQ(font->getSize(), 12);
    EXPECT_EQ(font->getStyle(), kBoldFace);
    EXPECT_GT(font->getStringWidth("Preset:"), 20) << "the family lays out on this system";
}

// Counts how often it is rendered and tells when it is gone.
class counting_nine_part : public CNinePartTiledBitmap {
public:
    counting_nine_part(int& renders, bool& gone)
        : CNinePartTiledBitmap(CResourceDescription("panel.png"), CNinePartTiledDescription(3, 3, 3, 3)),
          renders_(renders), gone_(gone)
    {
    }
    ~counting_nine_part() override { gone_ = true; }
    void draw(CDrawContext* context, const CRect& rect, const CPoint& offset, float alpha) override
    {
        ++renders_;
        CNinePartTiledBitmap::draw(context, rect, offset, alpha);
    }

private:
    int& renders_;
    bool& gone_;
};

TEST_F(SkinBitmapTest, TheCachedNinePartBitmapRendersOncePerSize)
{
    open_frame(500, 300);
    int renders = 0;
    bool gone = false;
    auto source = owned<CNinePartTiledBitmap>(new counting_nine_part(renders, gone));
    {
        auto cached = kl1::make_cached_nine_part(source);
        EXPECT_EQ(source, nullptr) << "the reference was taken over";
        EXPECT_EQ(cached->getNbReference(), 1);
        cached->prepare(frame, 482, 120);
        cached->prepare(frame, 482, 120);
        EXPECT_EQ(renders, 1);
        for (double top : {0.0, 120.0}) {
            auto* row = new CViewContainer(CRect(0, top, 482, top + 120));
            row->setBackground(cached);
            frame->addView(row);
        }
        const auto picture = driver->render();
        driver->pump();
        EXPECT_EQ(renders, 1) << "drawing a prepared size renders nothing";
        const auto panel = velora_test::read_bitmap(kl1::make_kl_bitmap("panel.png", 1));
        EXPECT_EQ(picture.pixel(240, 60), panel.pixel(4, 4));
        EXPECT_EQ(picture.pixel(240, 180), panel.pixel(4, 4));
        ASSERT_EQ(panel.pixel(4, 0).alpha, 255);
        EXPECT_EQ(picture.pixel(240, 120), panel.pixel(4, 0));
        EXPECT_EQ(picture.pixel(481, 180), panel.pixel(8, 4));
        cached->prepare(frame, 482, 170);
        EXPECT_EQ(renders, 2);
        EXPECT_EQ(cached->cachedSizes(), 2u);

        // A size never prepared is only outlined.
        auto* other = new CViewContainer(CRect(0, 250, 100, 290));
        other->setBackground(cached);
        frame->addView(other);
        const auto outlined = driver->render();
        EXPECT_EQ(renders, 2);
        EXPECT_EQ(outlined.pixel(50, 270), CColor(47, 47, 47, 255));
        EXPECT_EQ(outlined.pixel(0, 270), CColor(0, 0, 0, 255));
        frame->removeAll();
        EXPECT_FALSE(gone);
    }
    EXPECT_TRUE(gone) << "the source goes with the last reference";
}

} // namespace
