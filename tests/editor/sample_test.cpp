// Builds a sample editor frame with every control and skin image, renders it
// at scale factor 2 and saves it as widgets-sample.png in the build tree, so
// that the look can be checked by eye.
#include "editor/ccachednineparttiledbitmap.h"
#include "editor/cfancyslider.h"
#include "editor/cklbitmap.h"
#include "editor/cklbutton.h"
#include "editor/ckltextedit.h"
#include "support/widget_fixture.h"

namespace {

using namespace VSTGUI;
using namespace kl1;

SharedPointer<CCachedNinePartTiledBitmap> panel(CFrame* frame, const char* name, double w, double h)
{
    auto nine = makeOwned<CNinePartTiledBitmap>(CResourceDescription(name), CNinePartTiledDescription(3, 3, 3, 3));
    auto cached = make_cached_nine_part(nine);
    cached->prepare(frame, w, h);
    return cached;
}

CViewContainer* section(CFrame* frame, const char* background, const CRect& r)
{
    auto* c = new CViewContainer(r);
    c->setBackground(panel(frame, background, r.getWidth(), r.getHeight()));
    return c;
}

CTextLabel* label(const char* text, const CRect& r, CFontDesc* font)
{
    auto* l = new CTextLabel(r, text);
    l->setFont(font);
    l->setFontColor(CColor(155, 155, 155, 255));
    l->setBackColor(CColor(255, 255, 255, 0));
    l->setFrameColor(CColor(255, 255, 255, 0));
    l->setHoriAlign(kLeftText);
    return l;
}

CKLButton* button(const CRect& r, int style, const char* icon, double scale, const char* background = "button.png")
{
    auto* b = new CKLButton(r, nullptr, -1, style, background);
    b->setIcon(make_kl_bitmap(icon, scale));
    return b;
}

CFancySlider* slider(const CRect& r, float min, float max, float value, CBitmap* handle)
{
    auto* s = new CFancySlider(r, nullptr, 1, int32(r.left), int32(r.right - handle->getWidth()), handle);
    s->setOffsetHandle(CPoint(0, 13));
    s->setMin(min);
    s->setMax(max);
    s->setValue(value);
    s->reset_on_right_click = true;
    return s;
}

CViewContainer* lut_row(CFrame* frame, int n, float min, float value, bool enabled, bool solo, const char* file,
                        CFontDesc* font, CBitmap* handle)
{
    auto* row = section(frame, n == 0 ? "panel_first.png" : "panel.png", CRect(0, 120 * n, 482, 120 * n + 120));
    row->addView(label(("LUT " + std::to_string(n + 1)).c_str(), CRect(47, 10, 147, 24), font));
    auto* symbols = new CTextLabel(CRect(308.5, 10, 351.5, 23), "", make_kl_bitmap("average_sum.png", 1));
    row->addView(symbols);
    row->addView(button(CRect(20, 29, 43, 51), 0, "open.png", 1));
    auto* name = new CKLTextEdit(CRect(47, 29, 297, 51), nullptr, 2, file);
    name->setBackColor(CColor(38, 38, 38, 255));
    name->setFrameColor(CColor(99, 99, 99, 255));
    name->setFontColor(CColor(143, 143, 143, 255));
    name->setHoriAlign(kLeftText);
    name->setTextInset(CPoint(2, 2));
    name->setReadOnly(true);
    row->addView(name);
    auto* mix = new CHorizontalSwitch(CRect(307, 28, 353, 52), nullptr, 3, 2, 24, 2, make_kl_bitmap("switch.png", 1));
    mix->setValue(n % 2 ? 1.f : 0.f);
    row->addView(mix);
    auto* eye = button(CRect(386, 29, 409, 51), 1, "auge.png", 1);
    eye->setValue(enabled ? 1.f : 0.f);
    row->addView(eye);
    auto* star = button(CRect(419, 29, 442, 51), 1, "star.png", 1);
    star->setValue(solo ? 1.f : 0.f);
    row->addView(star);
    row->addView(slider(CRect(15, 59, 457, 109), min, 150, value, handle));
    return row;
}

class SampleTest : public velora_test::widget_fixture {};

constexpr double W = 760, H = 494;

void build_sample(CFrame* frame)
{
    frame->enableTooltips(true, 4000);
    auto bold14 = make_font("Arial", 14, kBoldFace);
    auto bold12 = make_font("Arial", 12, kBoldFace);
    auto handle = make_kl_bitmap("slider_handle.png", 1);
    GenericOptionMenuTheme theme;
    theme.font = bold12;
    theme.backgroundColor = CColor(47, 47, 47, 252);
    theme.textColor = CColor(200, 200, 200, 235);
    theme.selectedTextColor = CColor(100, 100, 100, 255);
    theme.selectedBackgroundColor = CColor(0, 0, 0, 255);
    theme.disabledTextColor = CColor(150, 150, 150, 255);
    theme.titleTextColor = CColor(100, 100, 100, 255);
    theme.separatorColor = CColor(100, 100, 100, 255);
    frame->getPlatformFrame()->setupGenericOptionMenu(true, &theme);

    // Preview column: a picture larger than the column, so the scrollbars show.
    const double left = W - 494;
    auto* preview_scroll = new CScrollView(CRect(0, 0, left, H), CRect(0, 0, 320, 560),
                                           CScrollView::kHorizontalScrollbar | CScrollView::kVerticalScrollbar |
                                               CScrollView::kAutoHideScrollbars,
                                           12);
    preview_scroll->setBackgroundColor(CColor(0, 0, 0, 255));
    for (CScrollbar* bar : {preview_scroll->getHorizontalScrollbar(), preview_scroll->getVerticalScrollbar()}) {
        bar->setBackgroundColor(CColor(0, 0, 0, 255));
        bar->setFrameColor(CColor(0, 0, 0, 255));
        bar->setScrollerColor(CColor(47, 47, 47, 255));
    }
    auto picture = makeOwned<CBitmap>(320.0, 560.0);
    {
        auto access = CBitmapPixelAccess::create(picture, false);
        ASSERT_NE(access, nullptr);
        ASSERT_EQ(access->getPixelFormat(), IPlatformBitmapPixelAccess::kBGRA);
        for (int y = 0; y < 560; ++y)
            for (int x = 0; x < 320; ++x) {
                std::uint8_t* p = access->getAddress() + y * access->getBytesPerRow() + x * 4;
                p[0] = std::uint8_t(90 + 120 * y / 560);
                p[1] = std::uint8_t(60 + 100 * x / 320);
                p[2] = std::uint8_t(200 - 120 * y / 560);
                p[3] = 255;
            }
    }
    auto* preview = new CView(CRect(0, 0, 320, 560));
    preview->setBackground(picture);
    preview_scroll->addView(preview);
    preview_scroll->getVerticalScrollbar()->setValue(0.5f);
    preview_scroll->valueChanged(preview_scroll->getVerticalScrollbar());
    frame->addView(preview_scroll);

    // The rows.
    auto* rows = new CScrollView(CRect(left, 64, W, H), CRect(0, 0, 494, 600),
                                 CScrollView::kVerticalScrollbar | CScrollView::kDontDrawFrame, 12);
    rows->setBackgroundColor(CColor(47, 47, 47, 255));
    rows->getVerticalScrollbar()->setBackgroundColor(CColor(0, 0, 0, 255));
    rows->getVerticalScrollbar()->setFrameColor(CColor(0, 0, 0, 255));
    rows->getVerticalScrollbar()->setScrollerColor(CColor(47, 47, 47, 255));
    rows->addView(lut_row(frame, 0, 0, 100, true, false, "Teal Orange.cube", bold14, handle));
    rows->addView(lut_row(frame, 1, -150, -40, false, true, "No LUT loaded", bold14, handle));
    auto* master = section(frame, "panel.png", CRect(0, 240, 482, 410));
    auto* master_label = label("Master ", CRect(20, 14, 220, 28), bold14);
    master_label->sizeToFit();
    master->addView(master_label);
    const double w = std::floor(master_label->getViewSize().getWidth());
    master->addView(new CTextLabel(CRect(20 + w, 14, 33 + w, 27), "", make_kl_bitmap("average_sum.png", 1)));
    master->addView(slider(CRect(15, 30, 457, 80), 0, 150, 100, handle));
    master->addView(label("Master", CRect(20, 90, 220, 104), bold14));
    master->addView(slider(CRect(15, 106, 457, 156), 0, 150, 72.6f, handle));
    rows->addView(master);
    auto* skin = section(frame, "panel.png", CRect(0, 410, 482, 600));
    skin->addView(label("Protect Skin Tones", CRect(20, 20, 220, 34), bold14));
    skin->addView(label("Boost Skin Tones", CRect(262, 20, 462, 34), bold14));
    skin->addView(slider(CRect(15, 36, 215, 86), 0, 100, 25, handle));
    skin->addView(slider(CRect(257, 36, 457, 86), -100, 100, -12.7f, handle));
    rows->addView(skin);
    frame->addView(rows);

    // The toolbar: logo and manual button above, presets and actions below.
    auto* toolbar = new CViewContainer(CRect(left, 0, W, 64));
    auto* top = section(frame, "panel_top.png", CRect(0, 0, 494, 32));
    auto logo = make_kl_bitmap("logo_small.png", 2);
    auto* logo_view = new CView(CRect(20, (32 - logo->getHeight()) / 2, 20 + logo->getWidth(),
                                      (32 - logo->getHeight()) / 2 + logo->getHeight()));
    logo_view->setBackground(logo);
    top->addView(logo_view);
    top->addView(button(CRect(494 - 43, 5, 494 - 20, 27), 0, "help.png", 2));
    toolbar->addView(top);
    auto* lower = section(frame, "panel_first.png", CRect(0, 32, 494, 64));
    auto* menu = new COptionMenu(CRect(20, 5, 205, 27), nullptr, -1, make_kl_bitmap("preset_menu.png", 2),
                                 make_kl_bitmap("preset_menu_clicked.png", 2));
    menu->setFontColor(CColor(255, 255, 255, 0));
    menu->addEntry("Preset:");
    menu->addSeparator();
    menu->addEntry("Bleach Bypass");
    menu->setCurrent(0);
    lower->addView(menu);
    auto* name = new CTextEdit(CRect(22, 7, 185, 25), nullptr, -1, "Preset:");
    name->setFont(bold12);
    name->setTextInset(CPoint(5, 0));
    name->setBackColor(CColor(255, 255, 255, 0));
    name->setFrameColor(CColor(255, 255, 255, 0));
    name->setFontColor(CColor(100, 100, 100, 255));
    name->setHoriAlign(kLeftText);
    lower->addView(name);
    double x = 209;
    for (const char* icon : {"save.png", "delete_disabled.png"}) {
        lower->addView(button(CRect(x, 5, x + 23, 27), 0, icon, 2));
        x += 27;
    }
    lower->addView(button(CRect(x, 5, x + 46, 27), 0, "lut_export.png", 2, "button_lut.png"));
    double right = 494 - 20;
    for (const auto& [icon, scale] : std::initializer_list<std::pair<const char*, double>>{
             {"bypass.png", 2}, {"reset.png", 2}, {"close.png", 2}, {"step_forward.png", 1}, {"step_back.png", 1}}) {
        auto* b = button(CRect(right - 23, 5, right, 27), std::string(icon) == "bypass.png" ? 1 : 0, icon, scale);
        if (std::string(icon) == "bypass.png")
            b->setValue(1);
        lower->addView(b);
        right -= 27;
    }
    toolbar->addView(lower);
    frame->addView(toolbar);

}

TEST_F(SampleTest, ASampleEditorFrameIsSavedAsAPicture)
{
    open_frame(W, H, 2);
    build_sample(frame);
    const double left = W - 494;
    // Hover one button so that its hover cell shows too.
    driver->move(CPoint(left + 20 + 11, 64 + 120 + 40));
    driver->pump();

    const auto shot = driver->render();
    ASSERT_EQ(shot.width, 1520);
    ASSERT_EQ(shot.height, 988);
    EXPECT_TRUE(shot.save_png("widgets-sample.png"));
    // The background and a label colour are where they belong.
    EXPECT_EQ(shot.pixel(int(2 * (left + 488)), 2 * 480), CColor(0, 0, 0, 255)) << "scrollbar track";
    int label_pixels = 0;
    for (int y = 2 * (64 + 10); y < 2 * (64 + 24); ++y)
        for (int x = int(2 * (left + 47)); x < int(2 * (left + 100)); ++x)
            label_pixels += shot.pixel(x, y) == CColor(155, 155, 155, 255);
    EXPECT_GT(label_pixels, 20) << "the row label is drawn";
}

TEST_F(SampleTest, TheSampleAtScaleOneIsSavedToo)
{
    open_frame(W, H, 1);
    build_sample(frame);
    const auto shot = driver->render();
    ASSERT_EQ(shot.width, 760);
    EXPECT_TRUE(shot.save_png("widgets-sample-1x.png"));

    // The preset menu open, in the editor's theme.
    driver->click(CPoint(W - 494 + 200, 32 + 16));
    auto* popup = dynamic_cast<CGenericOptionMenu*>(frame->getModalView());
    ASSERT_NE(popup, nullptr);
    driver->move(popup->entryRect(2).getCenter());
    const auto open = driver->render();
    EXPECT_TRUE(open.save_png("widgets-sample-menu.png"));
    const CPoint inside = popup->entryRect(2).getCenter();
    EXPECT_EQ(open.pixel(int(popup->entryRect(2).right - 4), int(inside.y)), CColor(0, 0, 0, 255))
        << "the entry under the mouse is highlighted";
}

} // namespace
