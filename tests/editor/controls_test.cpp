#include <string>
#include <utility>
#include <vector>

#include "editor/cfancyslider.h"
#include "editor/cklbitmap.h"
#include "editor/cklbutton.h"
#include "editor/ckltextedit.h"
#include "support/recording_listener.h"
#include "support/widget_fixture.h"

namespace {

using namespace VSTGUI;
using kl1::CFancySlider;
using kl1::CKLButton;
using kl1::CKLTextEdit;
using velora_test::mouse;
using velora_test::recording_listener;
using velora_test::widget_fixture;

class EditorControlsTest : public widget_fixture {};

TEST_F(EditorControlsTest, AKickButtonShowsItsPressedHalfOnlyBetweenDownAndUp)
{
    open_frame(60, 40);
    auto* button = new CKLButton(CRect(10, 10, 33, 32), &listener, -1, 0, "button.png");
    frame->addView(button);
    const auto skin = velora_test::read_bitmap(kl1::make_kl_bitmap("button.png", 1));
    const CColor normal = skin.pixel(11, 11), pressed = skin.pixel(11, 22 + 11);
    ASSERT_NE(normal, pressed);
    const auto shown = [&] { return driver->render().pixel(21, 21); };

    EXPECT_EQ(shown(), normal);
    driver->down(CPoint(20, 20));
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(shown(), pressed);
    driver->up(CPoint(20, 20));
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(shown(), normal);
    EXPECT_FALSE(button->isOn()) << "a kick button ends at 0";
    EXPECT_EQ(listener.events[1].value, 1.f);

    // A press taken away by another window is drawn released again.
    driver->down(CPoint(20, 20));
    EXPECT_EQ(shown(), pressed);
    ReleaseCapture();
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(shown(), normal);
    EXPECT_FALSE(button->isEditing());
}

TEST_F(EditorControlsTest, AnOnOffButtonShowsItsIconRowAndColumnByValueAndHover)
{
    open_frame(60, 40);
    auto* button = new CKLButton(CRect(10, 10, 33, 32), nullptr, -1, 1, "button.png");
    auto icon = kl1::make_kl_bitmap("star.png", 1);   // cells of 12 × 11
    button->setIcon(icon);
    frame->addView(button);
    const auto cells = velora_test::read_bitmap(icon);
    // The cell is centred: (10 + 5.5, 10 + 5.5) rounded to (16, 16).
    const auto cell_shown = [&](int col, int row) {
        const auto picture = driver->render();
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 12; ++x) {
                const CColor c = cells.pixel(col * 12 + x, row * 11 + y);
                if (c.alpha == 255 && picture.pixel(16 + x, 16 + y) != c)
                    return false;
            }
        return true;
    };
    EXPECT_TRUE(cell_shown(0, 0));
    button->setValue(1);
    EXPECT_TRUE(button->isOn());
    EXPECT_TRUE(button->isDirty());
    EXPECT_TRUE(cell_shown(0, 1));
    driver->pump();
    EXPECT_FALSE(button->isDirty());
    button->setValue(1);
    EXPECT_FALSE(button->isDirty()) << "the same value does not redraw";
    driver->move(CPoint(20, 20));
    EXPECT_TRUE(button->isHover());
    EXPECT_TRUE(cell_shown(1, 1));
    driver->move(CPoint(50, 35));
    EXPECT_FALSE(button->isHover());
    driver->click(CPoint(20, 20));
    EXPECT_FALSE(button->isOn());
    EXPECT_TRUE(cell_shown(1, 0));
}

CFancySlider* add_slider(CFrame* frame, IControlListener* listener, float min, float max, float value,
                         CBitmap* handle, const CRect& r = CRect(15, 0, 457, 50))
{
    auto* slider = new CFancySlider(r, listener, 5, int32(r.left), int32(r.right - 35), handle);
    slider->setOffsetHandle(CPoint(0, 13));
    slider->setMin(min);
    slider->setMax(max);
    slider->setDefaultValue(100 > max ? 0 : 100);
    slider->setValue(value);
    frame->addView(slider);
    return slider;
}

TEST_F(EditorControlsTest, ARightClickResetsASliderAsOneEdit)
{
    open_frame(480, 60);
    auto handle = kl1::make_kl_bitmap("slider_handle.png", 1);
    auto* slider = add_slider(frame, &listener, 0, 150, 30, handle);
    driver->click(CPoint(300, 25), mouse::right);
    EXPECT_TRUE(listener.events.empty()) << "without the flag a right click does nothing";
    slider->reset_on_right_click = true;
    driver->click(CPoint(300, 25), mouse::right);
    ASSERT_EQ(listener.kinds(), (std::vector<std::string>{"begin", "change", "end"}));
    EXPECT_EQ(listener.events[1].value, 100.f);
    EXPECT_EQ(slider->getValue(), 100.f);

    // Alt + left click anywhere on it does the same once the editor chose Alt.
    listener.events.clear();
    slider->setValue(20);
    CControl::kDefaultValueModifier = kAlt;
    driver->click(CPoint(400, 25), mouse::left, kAlt);
    EXPECT_EQ(listener.kinds(), (std::vector<std::string>{"begin", "change", "end"}));
    EXPECT_EQ(slider->getValue(), 100.f);
    // A plain left click off the handle moves nothing (touch mode).
    listener.events.clear();
    driver->click(CPoint(40, 25));
    EXPECT_TRUE(listener.events.empty());
}

TEST_F(EditorControlsTest, AControlDragMovesTheLinkedSliderAlong)
{
    open_frame(480, 120);
    auto handle = kl1::make_kl_bitmap("slider_handle.png", 1);
    auto* a = add_slider(frame, &listener, 0, 150, 0, handle);
    auto* b = add_slider(frame, &listener, 0, 150, 20, handle, CRect(15, 60, 457, 110));
    a->linked_slider = b;
    CControl::kDefaultValueModifier = kAlt;   // as the editor sets it; Control would reset
    const CPoint grab = a->getHandleRect().getCenter();
    driver->down(grab, mouse::left, kControl);
    driver->move(CPoint(grab.x + 407.0 / 3, grab.y), kLButton, kControl);   // a third of the way
    driver->up(CPoint(grab.x + 407.0 / 3, grab.y), mouse::left, kControl);
    EXPECT_NEAR(a->getValue(), 50, 0.5);
    EXPECT_NEAR(b->getValue() - 20, a->getValue(), 1e-4) << "moved by the same amount";
    EXPECT_FALSE(b->isEditing());
    int b_begins = 0, b_ends = 0;
    for (const auto& e : listener.events) {
        b_begins += e.control == b && e.what == "begin";
        b_ends += e.control == b && e.what == "end";
    }
    EXPECT_EQ(b_begins, 1);
    EXPECT_EQ(b_ends, 1);
}

TEST_F(EditorControlsTest, TheWheelOverASliderGoesToTheScrollViewUnlessEnabled)
{
    open_frame(500, 200);
    auto* scroll = new CScrollView(CRect(0, 0, 494, 150), CRect(0, 0, 494, 600), CScrollView::kVerticalScrollbar, 12);
    frame->addView(scroll);
    auto handle = kl1::make_kl_bitmap("slider_handle.png", 1);
    auto* slider = new CFancySlider(CRect(15, 20, 457, 70), nullptr, 1, 15, 422, handle);
    slider->setMax(150);
    slider->setValue(100);
    scroll->addView(slider);
    driver->wheel(CPoint(200, 45), -1);
    EXPECT_EQ(slider->getValue(), 100.f);
    const float scrolled = scroll->getVerticalScrollbar()->getValue();
    EXPECT_GT(scrolled, 0.f);
    slider->wheel_enabled = true;
    driver->wheel(CPoint(200, 10), 1);   // the slider moved up with the content
    EXPECT_NE(slider->getValue(), 100.f);
    EXPECT_EQ(scroll->getVerticalScrollbar()->getValue(), scrolled);
}

// Runs of tick-coloured pixels along a row of the picture.
int tick_runs(const velora_test::capture& picture, int y)
{
    int runs = 0;
    bool in = false;
    for (int x = 0; x < picture.width; ++x) {
        const bool tick = picture.pixel(x, y) == CColor(85, 85, 85, 255);
        runs += tick && !in;
        in = tick;
    }
    return runs;
}

struct scale_case {
    float min, max;
    int ticks, long_ticks;
    std::vector<int> labels;
};

TEST_F(EditorControlsTest, AFancySliderDrawsTicksAndScaleLabelsForItsRange)
{
    const scale_case cases[] = {
        {0, 150, 16, 4, {150, 0, 100}},
        {-150, 150, 31, 7, {-100, -150, 150, 0, 100}},
        {0, 100, 11, 3, {0, 100}},
        {-100, 100, 21, 5, {-100, 0, 100}},
    };
    open_frame(480, 60);
    for (const auto& c : cases) {
        auto* slider = add_slider(frame, nullptr, c.min, c.max, c.min, nullptr);
        const auto picture = driver->render();
        // The track's lower edge is at y 27; short ticks reach 4 below, long ones 8.
        EXPECT_EQ(tick_runs(picture, 29), c.ticks) << c.min << ".." << c.max;
        EXPECT_EQ(tick_runs(picture, 33), c.long_ticks) << c.min << ".." << c.max;
        EXPECT_EQ(slider->scaleLabelValues(), c.labels) << c.min << ".." << c.max;
        frame->removeView(slider);
    }
}

// Draws one text as the slider draws its texts (the context's font in the
// label colour) with its baseline at a whole point.
class text_view : public CView {
public:
    text_view(const CRect& size, std::string text, CPoint baseline)
        : CView(size), text_(std::move(text)), baseline_(baseline)
    {
    }
    void draw(CDrawContext* context) override
    {
        context->setFontColor(CColor(155, 155, 155, 255));
        context->drawString(text_.c_str(), baseline_, true);
        setDirty(false);
    }

private:
    std::string text_;
    CPoint baseline_;
};

// How many pixels of a block of the picture differ from the block `below`
// rows lower.
int differences(const velora_test::capture& picture, int left, int top, int width, int height, int below)
{
    int n = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            n += picture.pixel(x, y) != picture.pixel(x, y + below);
    return n;
}

TEST_F(EditorControlsTest, TextsAtTheEndsOfTheScaleAreDrawnWholeInsideTheSlider)
{
    // The editor's sliders start 15 points into their section; a label
    // centred on the first tick would reach past the slider's left edge and
    // lose its minus sign there. "-150%" at the slider's edge must look as
    // the same text drawn on its own there; so must the value text when the
    // slider stands at -150.
    open_frame(480, 160);
    add_slider(frame, nullptr, -150, 150, -150, nullptr);
    // Track bottom at 27: scale labels on the baseline 27 + 10 + 12, the
    // value text (no handle) on the track's top, 23.
    frame->addView(new text_view(CRect(15, 60, 120, 115), "-150%", CPoint(15, 60 + 49)));
    frame->addView(new text_view(CRect(15, 115, 120, 160), "-150%", CPoint(15, 115 + 23)));
    const auto picture = driver->render();
    EXPECT_EQ(differences(picture, 15, 49 - 13, 40, 14, 60), 0) << "the scale label";
    EXPECT_EQ(differences(picture, 15, 23 - 13, 40, 13, 115), 0) << "the value text";
}

TEST_F(EditorControlsTest, TheValueTextIsTruncatedTowardZero)
{
    const std::pair<float, const char*> cases[] = {{99.9f, "99%"}, {-12.7f, "-12%"}, {0.f, "0%"}, {150.f, "150%"},
                                                   {-0.5f, "0%"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(CFancySlider::percentText(value), text) << value;
}

TEST_F(EditorControlsTest, AReadOnlyTextFieldNeverOpensItsEditor)
{
    open_frame(300, 60);
    auto* field = new CKLTextEdit(CRect(10, 10, 260, 32), &listener, 3, "No LUT loaded");
    field->setReadOnly(true);
    EXPECT_TRUE(field->isReadOnly());
    frame->addView(field);
    driver->click(CPoint(50, 20));
    driver->pump();
    EXPECT_EQ(field->getPlatformTextEdit(), nullptr);
    EXPECT_EQ(FindWindowExW(driver->window(), nullptr, L"Edit", nullptr), nullptr);
    field->takeFocus();
    EXPECT_EQ(field->getPlatformTextEdit(), nullptr);
    EXPECT_TRUE(listener.events.empty());

    field->setReadOnly(false);
    frame->setFocusView(nullptr);
    driver->click(CPoint(50, 20));
    EXPECT_NE(field->getPlatformTextEdit(), nullptr);
    EXPECT_NE(FindWindowExW(driver->window(), nullptr, L"Edit", nullptr), nullptr);
    driver->click(CPoint(280, 50));
    driver->pump();
    EXPECT_EQ(field->getPlatformTextEdit(), nullptr);
}

TEST_F(EditorControlsTest, SettingTheSameTextDoesNotRedraw)
{
    open_frame(300, 60);
    auto* field = new CKLTextEdit(CRect(10, 10, 260, 32), nullptr, 3, "a.cube");
    frame->addView(field);
    driver->pump();
    ASSERT_TRUE(frame->getInvalidRegion().isEmpty());
    field->setText("a.cube");
    EXPECT_TRUE(frame->getInvalidRegion().isEmpty());
    field->setText("b.cube");
    EXPECT_EQ(frame->getInvalidRegion(), field->getViewSize());
    EXPECT_EQ(field->getText(), "b.cube");
}

TEST_F(EditorControlsTest, CopiesKeepTheirClassAndSettings)
{
    auto handle = kl1::make_kl_bitmap("slider_handle.png", 1);
    auto slider = owned(new CFancySlider(CRect(0, 0, 100, 50), nullptr, 9, 0, 65, handle));
    slider->major_tick_interval = 25;
    slider->show_labels = false;
    slider->reset_on_right_click = true;
    auto slider_copy = owned(slider->newCopy());
    auto* s = dynamic_cast<CFancySlider*>(slider_copy.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->major_tick_interval, 25);
    EXPECT_FALSE(s->show_labels);
    EXPECT_TRUE(s->reset_on_right_click);
    EXPECT_EQ(s->getHandle(), handle.get());
    EXPECT_EQ(s->getSliderMode(), CSlider::Mode::kTouch);

    auto simple = owned(new kl1::CSimpleSlider(CRect(0, 0, 100, 50), nullptr, 9, 0, 65, handle));
    simple->centre_mark = true;
    auto simple_copy = owned(simple->newCopy());
    auto* ss = dynamic_cast<kl1::CSimpleSlider*>(simple_copy.get());
    ASSERT_NE(ss, nullptr);
    EXPECT_EQ(dynamic_cast<CFancySlider*>(simple_copy.get()), nullptr);
    EXPECT_TRUE(ss->centre_mark);

    auto button = owned(new CKLButton(CRect(0, 0, 23, 22), nullptr, 4, 1, "button.png"));
    button->setValue(1);
    auto button_copy = owned(button->newCopy());
    auto* b = dynamic_cast<CKLButton*>(button_copy.get());
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isOn());
    EXPECT_EQ(b->getStyle(), CTextButton::kOnOffStyle);
    EXPECT_EQ(b->getBackground(), button->getBackground());

    auto field = owned(new CKLTextEdit(CRect(0, 0, 100, 20), nullptr, 2, "x"));
    field->setReadOnly(true);
    auto field_copy = owned(field->newCopy());
    auto* f = dynamic_cast<CKLTextEdit*>(field_copy.get());
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isReadOnly());
    EXPECT_EQ(f->getText(), "x");
}

} // namespace
