// The preview's scroll view: the first frame's fit, zooming with the wheel
// and the keys, panning, and its keyboard hook.
#include <cmath>

#include "preview_fixture.h"

namespace {

using namespace VSTGUI;
using velora_test::mouse;

class ScrollViewTest : public velora_test::preview_fixture {
protected:
    // An 800 × 600 frame in a 400 × 300 column, shown at 100 %: the content
    // is larger than the column both ways and scrolled to its middle.
    void open_at_full_size()
    {
        open_column(400, 300);
        preview->setImage(*velora_test::solid_frame(800, 600, {1, 0.5, 0.5, 0.5}));
        driver->key('0', kControl | kAlt);
        ASSERT_EQ(scroll->getZoom(), 1);
        ASSERT_EQ(scroll->getVisibleSize(), CRect(0, 0, 388, 288));
        ASSERT_EQ(content(), CRect(-206, -156, 594, 444));
    }
};

TEST_F(ScrollViewTest, TheFirstFrameFitsTheColumnAt91PercentAndLaterFramesKeepTheZoom)
{
    // A 1728 × 923 editor leaves a column of 1234 × 923 for the preview.
    open_column(1234, 923);
    EXPECT_EQ(scroll->getZoom(), 0);
    preview->setImage(*velora_test::solid_frame(1920, 1080, {1, 0.2, 0.4, 0.6}));
    EXPECT_NEAR(scroll->getZoom(), 1234.0 / 1920 * 0.91, 1e-12);
    EXPECT_NEAR(scroll->getZoom(), 0.58486, 1e-5);
    const CRect c = content();
    EXPECT_NEAR(c.getWidth(), 1122.94, 0.005);
    EXPECT_NEAR(c.getHeight(), 631.65, 0.005);
    EXPECT_NEAR(c.left, 55.53, 0.005);
    EXPECT_NEAR(c.top, 145.67, 0.005);
    EXPECT_FALSE(scroll->getHorizontalScrollbar()->isVisible());
    EXPECT_FALSE(scroll->getVerticalScrollbar()->isVisible());

    // The bitmap measures the fitted size in points.
    preview->updateBitmap();
    ASSERT_NE(preview->getBackground(), nullptr);
    EXPECT_NEAR(preview->getBackground()->getWidth(), 1122.94, 0.005);
    EXPECT_NEAR(preview->getBackground()->getHeight(), 631.65, 0.005);

    const double zoom = scroll->getZoom();
    preview->setImage(*velora_test::solid_frame(960, 540, {1, 0.2, 0.4, 0.6}));
    EXPECT_EQ(scroll->getZoom(), zoom);
    EXPECT_EQ(content(), c);
}

TEST_F(ScrollViewTest, NothingZoomsBeforeTheFirstFrame)
{
    open_column(400, 300);
    driver->wheel(CPoint(200, 150), 1);
    driver->wheel(CPoint(200, 150), -1);
    driver->key(VK_SUBTRACT, kControl);
    driver->key('0', kControl | kAlt);
    driver->key('0', kControl);
    EXPECT_EQ(scroll->getZoom(), 0);
    EXPECT_EQ(content(), CRect(0, 0, 400, 300));
    preview->setImage(*velora_test::solid_frame(800, 600, {1, 1, 1, 1}));
    EXPECT_NEAR(scroll->getZoom(), 0.455, 1e-12);
    EXPECT_EQ(content(), CRect(18, 13.5, 382, 286.5));
}

TEST_F(ScrollViewTest, TheWheelZoomsInStepsBetween10And1000Percent)
{
    open_at_full_size();
    for (int i = 0; i < 10; ++i)
        driver->wheel(CPoint(200, 150), 1);
    EXPECT_NEAR(scroll->getZoom(), std::pow(1.09, 10), 1e-9);
    EXPECT_NEAR(scroll->getZoom(), 2.367, 5e-4);
    EXPECT_NEAR(content().getWidth(), 800 * std::pow(1.09, 10), 1e-6);

    driver->key('0', kControl | kAlt);
    for (int i = 0; i < 10; ++i)
        driver->wheel(CPoint(200, 150), 1, kShift);
    EXPECT_NEAR(scroll->getZoom(), std::pow(1.05, 10), 1e-9);
    driver->wheel(CPoint(200, 150), -1);
    EXPECT_NEAR(scroll->getZoom(), std::pow(1.05, 10) / 1.09, 1e-9);

    for (int i = 0; i < 40; ++i)
        driver->wheel(CPoint(200, 150), 1);
    EXPECT_EQ(scroll->getZoom(), 10);
    EXPECT_EQ(content().getWidth(), 8000);
    for (int i = 0; i < 60; ++i)
        driver->wheel(CPoint(200, 150), -1);
    EXPECT_EQ(scroll->getZoom(), 0.1);
    // Smaller than the column: centred, no scrollbars.
    EXPECT_NEAR(content().left, 160, 1e-9);
    EXPECT_NEAR(content().top, 120, 1e-9);
    EXPECT_FALSE(scroll->getHorizontalScrollbar()->isVisible());
}

TEST_F(ScrollViewTest, TheWheelKeepsThePointUnderTheMouseInPlace)
{
    open_at_full_size();
    // The content point under the mouse, as a share of the content.
    const auto under = [&](CPoint p) {
        const CRect c = content();
        return CPoint((p.x - c.left) / c.getWidth(), (p.y - c.top) / c.getHeight());
    };
    // One step in by hand: 100 - (100 + 206) × 1.09 and 80 - (80 + 156) × 1.09.
    driver->wheel(CPoint(100, 80), 1);
    EXPECT_NEAR(content().left, -233.54, 1e-3);
    EXPECT_NEAR(content().top, -177.24, 1e-3);
    // The scrollbars agree with the content's place.
    EXPECT_NEAR(scroll->getHorizontalScrollbar()->getValue(), 233.54 / (872 - 388), 1e-6);
    EXPECT_NEAR(scroll->getVerticalScrollbar()->getValue(), 177.24 / (654 - 288), 1e-6);
    struct step {
        CPoint mouse;
        float notches;
        int modifiers;
    };
    const step steps[] = {
        {{100, 80}, 1, 0},  {{100, 80}, 1, 0},       {{300, 200}, 1, kShift},
        {{300, 200}, -1, 0}, {{50, 250}, -1, kShift}, {{350, 30}, 1, 0},
    };
    for (const step& s : steps) {
        const CPoint before = under(s.mouse);
        const double zoom = scroll->getZoom();
        driver->wheel(s.mouse, s.notches, s.modifiers);
        ASSERT_NE(scroll->getZoom(), zoom);
        const CPoint after = under(s.mouse);
        EXPECT_NEAR(after.x, before.x, 1e-5) << "mouse at " << s.mouse.x << ", " << s.mouse.y;
        EXPECT_NEAR(after.y, before.y, 1e-5) << "mouse at " << s.mouse.x << ", " << s.mouse.y;
    }
}

TEST_F(ScrollViewTest, CtrlKeysZoomFitAndShowAtFullSize)
{
    open_at_full_size();
    struct press {
        WPARAM key;
        int modifiers;
        double zoom;   // afterwards
        const char* what;
    };
    const press presses[] = {
        {VK_ADD, kControl, 1.1, "Ctrl+'+' multiplies by 1.1"},
        {VK_OEM_PLUS, kControl | kShift, 1.1 * 1.01, "with Shift by 1.01"},
        {VK_SUBTRACT, kControl | kShift, 1.1, "Ctrl+Shift+'-' divides by 1.01"},
        {VK_OEM_MINUS, kControl, 1.0, "Ctrl+'-' divides by 1.1"},
        {VK_ADD, 0, 1.0, "'+' without Ctrl does nothing"},
        {'0', 0, 1.0, "nor does '0'"},
        {'X', kControl, 1.0, "other keys do not zoom"},
        {'0', kControl, 0.455, "Ctrl+'0' fits at 91 %"},
        {'0', kControl | kAlt, 1.0, "Ctrl+Alt+'0' shows 100 %"},
    };
    for (const press& p : presses) {
        driver->key(p.key, p.modifiers);
        EXPECT_NEAR(scroll->getZoom(), p.zoom, 1e-12) << p.what;
        EXPECT_NEAR(content().getWidth(), 800 * p.zoom, 1e-9) << p.what;
    }
    for (int i = 0; i < 30; ++i)
        driver->key(VK_ADD, kControl);
    EXPECT_EQ(scroll->getZoom(), 10);
    for (int i = 0; i < 60; ++i)
        driver->key(VK_SUBTRACT, kControl);
    EXPECT_EQ(scroll->getZoom(), 0.1);

    // Only Ctrl with '+', '-' or '0' is taken; other keys go on to the
    // editor's views.
    VstKeyCode code;
    code.character = '+';
    EXPECT_EQ(scroll->onKeyDown(code, frame), -1);
    code.modifier = MODIFIER_CONTROL;
    EXPECT_EQ(scroll->onKeyDown(code, frame), 1);
    code.character = 'a';
    EXPECT_EQ(scroll->onKeyDown(code, frame), -1);
    code.character = 0;
    code.virt = VKEY_RETURN;
    EXPECT_EQ(scroll->onKeyDown(code, frame), -1);
}

TEST_F(ScrollViewTest, KeyZoomsKeepTheScrollPosition)
{
    open_at_full_size();
    CScrollbar* h = scroll->getHorizontalScrollbar();
    CScrollbar* v = scroll->getVerticalScrollbar();
    h->setValue(0.25f);
    scroll->valueChanged(h);
    v->setValue(1.f);
    scroll->valueChanged(v);
    driver->key(VK_ADD, kControl);
    EXPECT_FLOAT_EQ(h->getValue(), 0.25f);
    EXPECT_FLOAT_EQ(v->getValue(), 1.f);
    EXPECT_NEAR(content().left, -(880 - 388) * 0.25, 1e-4);
    EXPECT_NEAR(content().bottom, 288, 1e-4);
    // Through a fit (nothing to scroll) and back: the place is remembered.
    driver->key('0', kControl);
    EXPECT_FALSE(h->isVisible());
    driver->key('0', kControl | kAlt);
    EXPECT_FLOAT_EQ(h->getValue(), 0.25f);
    EXPECT_NEAR(content().left, -(800 - 388) * 0.25, 1e-4);
}

TEST_F(ScrollViewTest, DraggingWithTheLeftButtonPansTheContent)
{
    open_at_full_size();
    driver->down(CPoint(200, 150));
    driver->move(CPoint(150, 120), kLButton);
    EXPECT_NEAR(content().left, -256, 1e-4);
    EXPECT_NEAR(content().top, -186, 1e-4);
    // Modifier keys do not matter; the content never leaves the column.
    driver->move(CPoint(-900, 1000), kLButton, kShift);
    EXPECT_NEAR(content().left, -412, 1e-4);
    EXPECT_NEAR(content().top, 0, 1e-4);
    driver->up(CPoint(-900, 1000));
    const CRect panned = content();

    driver->move(CPoint(100, 100));
    EXPECT_EQ(content(), panned) << "moving without a button does not pan";
    driver->down(CPoint(200, 150), mouse::right);
    driver->move(CPoint(100, 100), kRButton);
    driver->up(CPoint(100, 100), mouse::right);
    EXPECT_EQ(content(), panned) << "the right button does not pan";
    driver->down(CPoint(200, 150), mouse::left, kControl);
    driver->move(CPoint(250, 150), kLButton | kRButton);
    driver->up(CPoint(250, 150), mouse::left);
    EXPECT_EQ(content(), panned) << "two buttons do not pan";
}

TEST_F(ScrollViewTest, DraggingAScrollbarMovesItsScrollerNotThePan)
{
    open_at_full_size();
    // A pan first, so that a stale start point would show.
    driver->down(CPoint(200, 150));
    driver->move(CPoint(300, 250), kLButton);
    driver->up(CPoint(300, 250));
    CScrollbar* h = scroll->getHorizontalScrollbar();
    const float value = h->getValue();
    const CRect before = content();
    const CPoint grip = h->getScrollerRect().getCenter();
    ASSERT_GT(grip.y, 288);
    driver->down(grip);
    driver->move(CPoint(grip.x + 40, grip.y), kLButton);
    driver->up(CPoint(grip.x + 40, grip.y));
    EXPECT_GT(h->getValue(), value);
    EXPECT_LT(content().left, before.left);
    EXPECT_EQ(content().top, before.top);
}

TEST_F(ScrollViewTest, TheKeysReachTheScrollViewOnlyWhileItIsInTheFrame)
{
    open_at_full_size();
    scroll->remember();
    frame->removeView(scroll);
    driver->key(VK_ADD, kControl);
    EXPECT_EQ(scroll->getZoom(), 1);
    frame->addView(scroll);   // takes the reference back
    driver->key(VK_ADD, kControl);
    EXPECT_NEAR(scroll->getZoom(), 1.1, 1e-12);
}

} // namespace
