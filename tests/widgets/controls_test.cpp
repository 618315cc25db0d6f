/*
 * Drives the controls with simulated mouse, wheel and keyboard input and checks both their state
 * and the edits they report. Most tests open a frame, add a control with the fixture's listener,
 * act through the driver and then compare the listener's list of begin, change and end. The list
 * keeps growing until a test clears it, so tests with several steps clear it before the next one
 * or expect the sum. The label and copy tests work on controls without a frame.
 */
#include "support/recording_listener.h"
#include "support/widget_fixture.h"

namespace {

using namespace VSTGUI;
using velora_test::mouse;
using velora_test::recording_listener;
using velora_test::widget_fixture;

class ControlsTest : public widget_fixture {};

TEST_F(ControlsTest, AKickButtonIsOnWhilePressedAndReportsOneEdit)
{
    open_frame(100, 50);
    auto* button = new CTextButton(CRect(10, 10, 40, 30), &listener, 7, "Go");
    frame->addView(button);
    driver->down(CPoint(20, 20));
    EXPECT_EQ(button->getValue(), 1.f);
    driver->up(CPoint(20, 20));
    EXPECT_EQ(button->getValue(), 0.f);
    // The press and the release each report a change, both inside a single edit. Event 1 is the
    // press, with the value 1.
    EXPECT_EQ(listener.kinds(), (std::vector<std::string>{"begin", "change", "change", "end"}));
    EXPECT_EQ(listener.events[1].value, 1.f);
}

TEST_F(ControlsTest, AnOnOffButtonTogglesAndACancelledPressRestores)
{
    open_frame(100, 50);
    auto* button = new CTextButton(CRect(10, 10, 40, 30), &listener, 7, "On", CTextButton::kOnOffStyle);
    frame->addView(button);
    driver->click(CPoint(20, 20));
    EXPECT_EQ(button->getValue(), 1.f);
    driver->click(CPoint(20, 20));
    EXPECT_EQ(button->getValue(), 0.f);
    listener.events.clear();
    driver->down(CPoint(20, 20));
    EXPECT_EQ(button->getValue(), 1.f);
    // Windows sends WM_CAPTURECHANGED to the window that loses the capture, so the cancel is
    // expected to be complete when this call returns. The value goes back to the 0 it had before
    // the press, which is reported as a second change.
    ReleaseCapture();   // another window takes the mouse
    EXPECT_EQ(button->getValue(), 0.f);
    EXPECT_EQ(listener.kinds(), (std::vector<std::string>{"begin", "change", "change", "end"}));
    EXPECT_FALSE(button->isEditing());
}

TEST_F(ControlsTest, ASliderDragsItsHandleAsOneEditAndResetsWithTheModifier)
{
    open_frame(300, 60);
    auto handle = makeOwned<CBitmap>(CResourceDescription("slider_handle.png"));
    // The handle is 35 wide, so its left edge travels from 10 to 210 - 35 = 175.
    auto* slider = new CHorizontalSlider(CRect(10, 10, 210, 40), &listener, 3, 10, 210 - 35, handle, nullptr);
    slider->setSliderMode(CSlider::Mode::kTouch);
    slider->setMax(100);
    slider->setDefaultValue(40);
    frame->addView(slider);
    EXPECT_EQ(slider->getHandleRect(), CRect(10, 10, 45, 34));
    driver->down(CPoint(150, 20));   // not on the handle: nothing in touch mode
    driver->up(CPoint(150, 20));
    EXPECT_TRUE(listener.events.empty());

    // The press takes the handle 10 to the right of its left edge. At 102.5 that edge is at 92.5,
    // half of the way, and at 185 it is at 175, the end, which gives the maximum of 100.
    driver->down(CPoint(20, 20));
    driver->move(CPoint(102.5, 20), kLButton);
    driver->move(CPoint(185, 20), kLButton);
    driver->up(CPoint(185, 20));
    EXPECT_FLOAT_EQ(slider->getValue(), 100.f);
    // How many changes a drag reports is left open. Only the ends of the list and the single begin
    // are fixed.
    auto kinds = listener.kinds();
    EXPECT_EQ(kinds.front(), "begin");
    EXPECT_EQ(kinds.back(), "end");
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "begin"), 1);

    listener.events.clear();
    // A static of CControl, so it applies to every control and not just to this slider.
    CControl::kDefaultValueModifier = kAlt;
    // The handle now stands at the right end, so its place is asked for anew. The click must hit
    // it, as touch mode ignores a press elsewhere.
    driver->click(slider->getHandleRect().getCenter(), mouse::left, kAlt);
    EXPECT_EQ(slider->getValue(), 40.f);
    EXPECT_EQ(listener.kinds(), (std::vector<std::string>{"begin", "change", "end"}));
}

TEST_F(ControlsTest, AHorizontalSwitchTakesThePositionUnderTheMouse)
{
    open_frame(100, 50);
    auto bitmap = makeOwned<CBitmap>(CResourceDescription("switch.png"));
    auto* sw = new CHorizontalSwitch(CRect(10, 10, 56, 34), &listener, 5, 2, 24, 2, bitmap);
    frame->addView(sw);
    // The switch is 46 wide from x = 10: 50 lies 40 into it, in the right half, and 12 lies 2 into
    // it, in the left half.
    driver->click(CPoint(50, 20));
    EXPECT_EQ(sw->getValue(), 1.f);
    EXPECT_EQ(sw->getImageIndex(), 1);
    driver->click(CPoint(12, 20));
    EXPECT_EQ(sw->getValue(), 0.f);
    EXPECT_EQ(listener.kinds(), (std::vector<std::string>{"begin", "change", "end", "begin", "change", "end"}));
    // The drawn half is the knob on the left for 0, on the right for 1.
    const auto left = driver->render();
    sw->setValue(1);
    const auto right = driver->render();
    // The point is in the left half of the switch, where the knob is drawn for 0 and not for 1.
    EXPECT_NE(left.pixel(22, 22), right.pixel(22, 22));
}

TEST_F(ControlsTest, AnOptionMenuPicksAnEntryFromItsPopup)
{
    open_frame(300, 200);
    auto* menu = new COptionMenu(CRect(10, 10, 110, 30), &listener, 9);
    menu->addEntry("Preset:");
    menu->addSeparator();
    menu->addEntry("Cold");
    menu->addEntry("Warm");
    menu->setCurrent(0);
    frame->addView(menu);
    driver->click(CPoint(20, 20));
    ASSERT_NE(frame->getModalView(), nullptr);
    EXPECT_TRUE(menu->isPopupOpen());
    auto* popup = dynamic_cast<CGenericOptionMenu*>(frame->getModalView());
    ASSERT_NE(popup, nullptr);
    // Read while the popup is open, because the click on the entry closes it and `popup` must not
    // be used after that.
    const CPoint warm = popup->entryRect(3).getCenter();
    driver->click(warm);
    EXPECT_EQ(frame->getModalView(), nullptr);
    // The entries are 0 "Preset:", 1 the separator, 2 "Cold" and 3 "Warm". With separators counted
    // "Warm" is 3, without them it is 2.
    EXPECT_EQ(menu->getCurrentIndex(true), 3);
    EXPECT_EQ(menu->getCurrentIndex(false), 2);
    EXPECT_EQ(menu->getCurrent()->getTitle(), "Warm");
    EXPECT_EQ(listener.kinds(), (std::vector<std::string>{"begin", "change", "end"}));

    // A click outside the list closes it without a choice; so does Escape.
    listener.events.clear();
    driver->click(CPoint(20, 20));
    driver->click(CPoint(290, 190));
    EXPECT_EQ(frame->getModalView(), nullptr);
    driver->click(CPoint(20, 20));
    driver->key(VK_ESCAPE);
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_EQ(menu->getCurrentIndex(true), 3);
    // Opening the list begins an edit and closing it ends the edit, even without a choice. Only
    // the change is missing.
    EXPECT_EQ(listener.kinds(), (std::vector<std::string>{"begin", "end", "begin", "end"}));
    // A separator cannot be chosen.
    driver->click(CPoint(20, 20));
    popup = dynamic_cast<CGenericOptionMenu*>(frame->getModalView());
    ASSERT_NE(popup, nullptr);
    driver->click(popup->entryRect(1).getCenter());
    // The list has to stay open after the click on the separator, so Escape is needed to close it.
    EXPECT_NE(frame->getModalView(), nullptr);
    driver->key(VK_ESCAPE);
}

TEST_F(ControlsTest, AScrollViewScrollsItsContentAndHidesScrollbarsItDoesNotNeed)
{
    open_frame(300, 200);
    auto* view = new CScrollView(CRect(0, 0, 200, 100), CRect(0, 0, 200, 400),
                                 CScrollView::kVerticalScrollbar | CScrollView::kDontDrawFrame, 12);
    auto* content = new CViewContainer(CRect(0, 0, 188, 400));
    view->addView(content);
    frame->addView(view);
    CScrollbar* bar = view->getVerticalScrollbar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    // The scrollbar takes 12 of the view's 200.
    EXPECT_EQ(view->getVisibleSize().getWidth(), 188);
    driver->wheel(CPoint(50, 50), -2);   // towards the user: down
    EXPECT_GT(bar->getValue(), 0.f);
    EXPECT_LT(content->getViewSize().top, 0);
    // Setting the value does not by itself stand for a user's move, so the view is told of it by
    // hand. At 1 the content is at its end: 400 high in a view of 100 leaves 300 to scroll, hence
    // the top at -300.
    bar->setValue(1);
    view->valueChanged(bar);
    EXPECT_EQ(content->getViewSize().top, -300);

    // Auto-hide: a picture smaller than the view needs no scrollbars; a
    // larger one brings them, and the scroll range follows its size.
    auto* zoomed = new CScrollView(CRect(0, 0, 100, 80), CRect(0, 0, 100, 80),
                                   CScrollView::kHorizontalScrollbar | CScrollView::kVerticalScrollbar |
                                       CScrollView::kAutoHideScrollbars,
                                   12);
    auto* picture = new CView(CRect(0, 0, 50, 40));
    zoomed->addView(picture);
    frame->addView(zoomed);
    EXPECT_FALSE(zoomed->getHorizontalScrollbar()->isVisible());
    EXPECT_FALSE(zoomed->getVerticalScrollbar()->isVisible());
    // Only the picture is resized, and the scroll view has to notice. 300 is wider than 100, so
    // the horizontal bar appears. It takes 12 of the height, but the 68 left still hold the 60, so
    // the vertical bar stays hidden.
    picture->setViewSize(CRect(0, 0, 300, 60));
    EXPECT_EQ(zoomed->getContainerSize(), CRect(0, 0, 300, 60));
    EXPECT_TRUE(zoomed->getHorizontalScrollbar()->isVisible());
    EXPECT_FALSE(zoomed->getVerticalScrollbar()->isVisible());
}

TEST_F(ControlsTest, ATextEditOpensAFieldAndTakesTheTypedTextOnReturn)
{
    open_frame(300, 100);
    auto* edit = new CTextEdit(CRect(10, 10, 200, 32), &listener, 4, "Preset:");
    frame->addView(edit);
    driver->click(CPoint(50, 20));
    HWND field = static_cast<HWND>(edit->getPlatformTextEdit());
    ASSERT_NE(field, nullptr);
    // The field is a real Windows child window, so the test can set its text and send it keys
    // directly.
    EXPECT_EQ(GetParent(field), driver->window());
    EXPECT_EQ(velora_test::window_text(field), L"Preset:");
    SetWindowTextW(field, L"Teal \u00e9t\u00e9");
    SendMessageW(field, WM_KEYDOWN, VK_RETURN, 0);
    driver->pump();
    EXPECT_EQ(edit->getPlatformTextEdit(), nullptr);
    EXPECT_FALSE(IsWindow(field));
    EXPECT_EQ(edit->getText(), "Teal \xc3\xa9t\xc3\xa9");
    EXPECT_EQ(listener.kinds(), (std::vector<std::string>{"begin", "change", "end"}));

    // Escape drops what was typed.
    listener.events.clear();
    driver->click(CPoint(50, 20));
    // Fetched again, because Return destroyed the earlier window and a new one is opened for each
    // edit.
    field = static_cast<HWND>(edit->getPlatformTextEdit());
    ASSERT_NE(field, nullptr);
    SetWindowTextW(field, L"dropped");
    SendMessageW(field, WM_KEYDOWN, VK_ESCAPE, 0);
    driver->pump();
    EXPECT_EQ(edit->getPlatformTextEdit(), nullptr);
    EXPECT_EQ(edit->getText(), "Teal \xc3\xa9t\xc3\xa9");
    EXPECT_EQ(listener.kinds(), (std::vector<std::string>{"begin", "end"}));

    // A click elsewhere in the frame takes the text too.
    driver->click(CPoint(50, 20));
    SetWindowTextW(static_cast<HWND>(edit->getPlatformTextEdit()), L"kept");
    // The point is outside the control, which ends at x = 200 and y = 32.
    driver->click(CPoint(250, 80));
    driver->pump();
    EXPECT_EQ(edit->getPlatformTextEdit(), nullptr);
    EXPECT_EQ(edit->getText(), "kept");
}

TEST_F(ControlsTest, ALabelSizesItselfToItsText)
{
    auto label = makeOwned<CTextLabel>(CRect(20, 14, 220, 28), "Master ");
    label->setFont(makeOwned<CFontDesc>("Arial", 14, kBoldFace));
    ASSERT_TRUE(label->sizeToFit());
    const CCoord w = label->getViewSize().getWidth();
    // A range rather than one number, as the exact width depends on the font. It must be well
    // below the 200 the label started with.
    EXPECT_GT(w, 30);
    EXPECT_LT(w, 90);
    EXPECT_EQ(label->getViewSize().left, 20);
    // The trailing blank counts.
    auto bare = makeOwned<CTextLabel>(CRect(20, 14, 220, 28), "Master");
    // The same font object, so the trailing blank is the only thing that can make the widths
    // differ.
    bare->setFont(label->getFont());
    ASSERT_TRUE(bare->sizeToFit());
    EXPECT_LT(bare->getViewSize().getWidth(), w);
}

TEST_F(ControlsTest, CopiesAreOfTheSameClassWithTheSameSettings)
{
    auto edit = makeOwned<CTextEdit>(CRect(0, 0, 50, 20), &listener, 4, "text");
    edit->setFontColor(CColor(1, 2, 3, 255));
    // newCopy() hands over a reference, which owned() takes without adding another. The cast below
    // then shows that the copy is a CTextEdit and not just its base class.
    auto copy = owned(edit->newCopy());
    auto* as_edit = dynamic_cast<CTextEdit*>(copy.get());
    ASSERT_NE(as_edit, nullptr);
    EXPECT_EQ(as_edit->getText(), "text");
    EXPECT_EQ(as_edit->getFontColor(), CColor(1, 2, 3, 255));
    EXPECT_EQ(as_edit->getTag(), 4);
    // The copy reports to the same listener object.
    EXPECT_EQ(as_edit->getListener(), &listener);
}

} // namespace
