// The velora editor view in a real window: its layout, how controls and
// parameters meet, the solo logic, LUT names, loading LUT files through the
// system's file dialog, threads, closing and the texts in German.
#include <cmath>
#include <set>

#include "core/framework/id.h"
#include "core/framework/iutils.h"
#include "core/framework/strings.h"
#include "core/framework/version.h"
#include "core/component/velora_fixture.h"
#include "editor/cklimagepreview.h"
#include "editor/cklscrollview.h"
#include "editor_fixture.h"
#include "widgets/ctextlabel.h"

namespace {

using namespace VSTGUI;
using velora_test::editor_fixture;
using velora_test::mouse;

class VeloraUiTest : public editor_fixture {
protected:
    std::string row(int n, const char* suffix) { return "LUT " + std::to_string(n) + " " + suffix; }
    bool enabled(int n) { return value(row(n, "Enabled")) != 0; }
    std::vector<float> solo_values()
    {
        std::vector<float> v;
        for (std::size_t row = 0; row < kl1::velora_ui::rows; ++row)
            v.push_back(solo_button(row)->getValue());
        return v;
    }
};

void expect_rect(const CRect& r, double l, double t, double right, double b, const char* what)
{
    EXPECT_NEAR(r.left, l, 0.01) << what;
    EXPECT_NEAR(r.top, t, 0.01) << what;
    EXPECT_NEAR(r.right, right, 0.01) << what;
    EXPECT_NEAR(r.bottom, b, 0.01) << what;
}

// ---------------------------------------------------------------------------
// Layout

struct layout_case {
    double scale;
    double width, height;   // points
    double preview_width;
};

class SmallestLayout : public VeloraUiTest, public ::testing::WithParamInterface<layout_case> {};

TEST_P(SmallestLayout, PreviewColumnRightColumnAndScrollbar)
{
    const layout_case c = GetParam();
    open_editor({1024, 528}, c.scale);
    const double W = c.width, H = c.height;
    CFrame* frame = editor_frame();
    expect_rect(frame->getViewSize(), 0, 0, W, H, "frame");
    EXPECT_EQ(frame->getZoom(), c.scale);
    RECT client{};
    GetClientRect(window->handle, &client);
    EXPECT_EQ(client.right - client.left, 1024);
    EXPECT_EQ(client.bottom - client.top, 528);

    EXPECT_NEAR(preview_scroll()->getWidth(), c.preview_width, 0.01);
    expect_rect(preview_scroll()->getViewSize(), 0, 0, W - 494, H, "preview column");
    expect_rect(preview()->getViewSize(), 0, 0, W - 494, H, "preview before a frame");
    EXPECT_FALSE(preview_scroll()->getVerticalScrollbar()->isVisible()) << "nothing to scroll yet";

    expect_rect(rows_scroll()->getViewSize(), W - 494, 64, W, H, "right column");
    expect_rect(rows_scroll()->getContainerSize(), 0, 0, 494, 960, "its content");
    CScrollbar* bar = rows_scroll()->getVerticalScrollbar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->getValue(), 0.f) << "the column starts at its top";
    EXPECT_NEAR(rows_scroll()->getVisibleSize().getHeight(), H - 64, 0.01);
    EXPECT_NEAR(rows_scroll()->getVisibleSize().getWidth(), 482, 0.01) << "12 points of scrollbar";
    expect_rect(toolbar()->getViewSize(), W - 494, 0, W, 64, "toolbar");
    EXPECT_EQ(frame->getView(frame->getNbViews() - 1), toolbar()) << "the toolbar lies on top";

    // Scrolling moves the rows, not the header or the preview.
    bar->setValue(1.f);
    rows_scroll()->valueChanged(bar);
    CPoint first_row = centre(load_button(0));
    EXPECT_NEAR(first_row.y, 64 + 40 - (960 - (H - 64)), 0.01);
    expect_rect(toolbar()->getViewSize(), W - 494, 0, W, 64, "toolbar after scrolling");
    expect_rect(preview_scroll()->getViewSize(), 0, 0, W - 494, H, "preview after scrolling");
}

INSTANTIATE_TEST_SUITE_P(Scales, SmallestLayout,
                         ::testing::Values(layout_case{1.0, 1024, 528, 530},
                                           layout_case{1.5, 1024 / 1.5, 352, 1024 / 1.5 - 494}),
                         [](const auto& info) { return info.param.scale == 1.0 ? "Scale1" : "Scale1_5"; });

TEST_F(VeloraUiTest, ControlsCarryTheirParametersAsTags)
{
    open_editor();
    for (int n = 0; n < 5; ++n) {
        const std::string label = "LUT " + std::to_string(n + 1);
        SCOPED_TRACE(label);
        EXPECT_EQ(std::uint32_t(load_button(n)->getTag()), kl1::id(label).value());
        EXPECT_EQ(name_field(n)->getTag(), load_button(n)->getTag());
        EXPECT_EQ(std::uint32_t(intensity_slider(n)->getTag()), param(label + " Intensity")->get_id());
        EXPECT_EQ(std::uint32_t(enable_button(n)->getTag()), param(label + " Enabled")->get_id());
        EXPECT_EQ(std::uint32_t(mix_switch(n)->getTag()), param(label + " Mix Mode")->get_id());
        EXPECT_EQ(std::uint32_t(solo_button(n)->getTag()), param("Solo Selector")->get_id());
        EXPECT_TRUE(name_field(n)->isReadOnly());
        EXPECT_EQ(intensity_slider(n)->getValue(), 100.f) << "the values are shown at once";
    }
    EXPECT_EQ(std::uint32_t(slider("Master All")->getTag()), param("Master All")->get_id());
    EXPECT_EQ(std::uint32_t(slider("Skin Tone Hue")->getTag()), param("Skin Tone Hue")->get_id());
    EXPECT_EQ(VSTGUI::CControl::kDefaultValueModifier, VSTGUI::kAlt);
}

// Dragging each row's handle far to the left: rows 4 and 5 go down to -150.
TEST_F(VeloraUiTest, RowsFourAndFiveAllowMinus150)
{
    open_editor();
    const float lowest[5] = {0, 0, 0, -150, -150};
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        kl1::CFancySlider* slider = intensity_slider(n);
        CPoint grip = slider->getHandleRect().getCenter();
        slider->localToFrame(grip);
        driver().move(grip);
        driver().down(grip);
        driver().move(CPoint(grip.x - 600, grip.y), kLButton);
        driver().up(CPoint(grip.x - 600, grip.y));
        turn(10);
        EXPECT_EQ(slider->getValue(), lowest[n]);
        EXPECT_EQ(value(row(n + 1, "Intensity")), lowest[n]);
    }
}

// ---------------------------------------------------------------------------
// Controls and parameters

TEST_F(VeloraUiTest, SoloStoresTheMaskAndReleasingRestoresIt)
{
    set_enabled(3, false);
    set_enabled(4, false);
    open_editor();
    click(solo_button(2));
    EXPECT_EQ(value("Solo Selector"), 2);
    EXPECT_EQ(value("Saved Mute State"), 19) << "rows 1, 2 and 5 were enabled";
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(enabled(n), n == 3) << n;
    EXPECT_EQ(solo_values(), (std::vector<float>{0, 0, 1, 0, 0}));
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(enable_button(n)->getValue(), n == 2 ? 1.f : 0.f) << "buttons follow the parameters";
    EXPECT_GE(host->redraws, 1);

    click(solo_button(2));
    EXPECT_EQ(value("Solo Selector"), -1);
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(enabled(n), n == 1 || n == 2 || n == 5) << n;
    EXPECT_EQ(solo_values(), (std::vector<float>(5, 0.f)));
}

TEST_F(VeloraUiTest, SoloMovesFromRowThreeToRowFive)
{
    set_enabled(3, false);
    set_enabled(4, false);
    open_editor();
    click(solo_button(2));
    click(solo_button(4));
    EXPECT_EQ(value("Solo Selector"), 4);
    EXPECT_EQ(solo_button(2)->getValue(), 0.f);
    EXPECT_EQ(solo_button(4)->getValue(), 1.f);
    EXPECT_FALSE(enabled(3));
    EXPECT_TRUE(enabled(5));
    EXPECT_EQ(value("Saved Mute State"), 19) << "the mask of the first solo stays";

    click(solo_button(4));
    EXPECT_EQ(value("Solo Selector"), -1);
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(enabled(n), n == 1 || n == 2 || n == 5) << n;
}

TEST_F(VeloraUiTest, AnEnableButtonEndsTheSoloWithoutRestoring)
{
    open_editor();
    click(solo_button(1));
    ASSERT_EQ(value("Solo Selector"), 1);
    click(enable_button(3));
    EXPECT_EQ(value("Solo Selector"), -1);
    EXPECT_EQ(solo_button(1)->getValue(), 0.f);
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(enabled(n), n == 2 || n == 4) << "the click's own change and nothing restored";
}

TEST_F(VeloraUiTest, TheMixSwitchIsInvertedAgainstItsParameter)
{
    open_editor();
    set(row(2, "Mix Mode"), 1, true);   // average, as a preset or the host sets it
    turn(10);
    EXPECT_EQ(mix_switch(1)->getValue(), 0.f) << "average is the left position";

    const CRect r = mix_switch(1)->getViewSize();
    CPoint right(r.right - 5, r.top + r.getHeight() / 2);
    mix_switch(1)->localToFrame(right);
    driver().click(right);
    turn(10);
    EXPECT_EQ(mix_switch(1)->getValue(), 1.f);
    EXPECT_EQ(value(row(2, "Mix Mode")), 0) << "the right position is sum";

    CPoint left(r.left + 5, r.top + r.getHeight() / 2);
    mix_switch(1)->localToFrame(left);
    driver().click(left);
    turn(10);
    EXPECT_EQ(value(row(2, "Mix Mode")), 1);
}

struct reset_case {
    const char* parameter;
    float default_value;
    int row;   // for a row slider, else -1 (the parameter's own slider)
};

TEST_F(VeloraUiTest, AltClickAndRightClickResetSliders)
{
    open_editor();
    const reset_case cases[] = {
        {"LUT 1 Intensity", 100, 0},
        {"LUT 4 Intensity", 100, 3},
        {"Master Average", 100, -1},
        {"Master All", 100, -1},
        {"Protect Skin Tones", 0, -1},
        {"Boost Skin Tones", 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter);
        kl1::CFancySlider* slider = c.row >= 0 ? intensity_slider(c.row) : this->slider(c.parameter);
        for (auto [button, modifiers] : {std::pair{mouse::left, int(kAlt)}, std::pair{mouse::right, 0}}) {
            set(c.parameter, 42);
            turn(5);
            ASSERT_EQ(slider->getValue(), 42.f);
            // Away from the handle: the reset needs no grip.
            const CRect r = slider->getViewSize();
            CPoint at(r.left + 3, r.top + r.getHeight() / 2);
            slider->localToFrame(at);
            driver().click(at, button, modifiers);
            turn(10);
            EXPECT_EQ(value(c.parameter), c.default_value);
            EXPECT_EQ(slider->getValue(), c.default_value);
        }
    }
}

TEST_F(VeloraUiTest, ASliderDragIsOneUndoStep)
{
    open_editor();
    kl1::CFancySlider* slider = this->slider("Master All");
    CPoint grip = slider->getHandleRect().getCenter();
    slider->localToFrame(grip);
    driver().move(grip);
    driver().down(grip);
    for (int i = 1; i <= 20; ++i)
        driver().move(CPoint(grip.x - 5 * i, grip.y), kLButton);
    driver().up(CPoint(grip.x - 100, grip.y));
    turn(10);
    const float dragged = value("Master All");
    ASSERT_LT(dragged, 100.f);
    component->undo();
    EXPECT_EQ(value("Master All"), 100.f);
    EXPECT_EQ(slider->getValue(), 100.f);
    component->redo();
    EXPECT_EQ(value("Master All"), dragged);
}

// ---------------------------------------------------------------------------
// LUT names

TEST_F(VeloraUiTest, NameFieldsShowTheFileNameAfterTheLastSeparator)
{
    open_editor();
    EXPECT_EQ(name_field(1)->getText(), "") << "an empty slot shows an empty field";
    struct name_case {
        const char* stored;
        const char* shown;
    };
    // In order: a name without any separator leaves the field as it was.
    const name_case cases[] = {
        {"C:\\LUTs\\a.cube", "a.cube"},
        {"/home/grade/b.3dl", "b.3dl"},
        {"C:\\LUTs/show\\c.cube", "show\\c.cube"},   // the last '/' wins over any '\'
        {"C:\\LUTs\\", ""},
        {"D:\\x\\d.cube", "d.cube"},
        {"plain.cube", "d.cube"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        kl1::state_bytes blob = component->get_state();
        velora_test::put_slot(blob, 1, kl1::lut17_identity(), c.stored);
        ASSERT_TRUE(component->set_state(blob, false));
        EXPECT_EQ(name_field(1)->getText(), c.shown);
    }
}

// Loading through the real file dialog, answered by typing the path; then a
// damaged file: the slot keeps its LUT and the user is told which file and why.
TEST_F(VeloraUiTest, ADamagedLutFileLeavesTheSlotAndIsReported)
{
    const std::string good = write_cube("Teal Orange.cube", {0, 0.1f, 0, -0.1f});
    const std::string damaged = write_cube("damaged.cube", {}, 1000);
    open_editor();
    std::wstring title;
    {
        velora_test::dialog_sequence answers({[&](HWND box) {
            title = velora_test::window_text(box);
            velora_test::choose_file(box, kl1::utf8_to_utf16(good));
        }});
        driver().click(centre(load_button(2)));
        EXPECT_TRUE(ui().load_requested) << "the dialog waits for the idle turn";
        EXPECT_EQ(answers.answered(), 0);
        turn_until([&] { return answers.answered() == 1 && !velora_test::find_dialog_box(); });
    }
    EXPECT_EQ(title, L"Load LUT");
    ASSERT_TRUE(component->is_loaded(2));
    EXPECT_EQ(name_field(2)->getText(), "Teal Orange.cube");
    EXPECT_TRUE(ui().lut_loaded);
    const auto table = *component->render_table();

    std::wstring message;
    {
        velora_test::dialog_sequence answers(
            {[&](HWND box) { velora_test::choose_file(box, kl1::utf8_to_utf16(damaged)); },
             [&](HWND box) {
                 message = velora_test::box_message(box);
                 velora_test::press_first(box);
             }});
        click(load_button(2));
        turn_until([&] { return answers.answered() == 2 && !velora_test::find_dialog_box(); });
    }
    EXPECT_TRUE(editor_frame() != nullptr) << "the editor stays open";
    EXPECT_TRUE(view->is_open());
    EXPECT_NE(message.find(kl1::utf8_to_utf16(damaged)), std::wstring::npos) << kl1::utf16_to_utf8(message);
    EXPECT_NE(message.find(L"Less values than dimension^3"), std::wstring::npos) << kl1::utf16_to_utf8(message);
    EXPECT_EQ(component->get_file_name(2), good);
    EXPECT_EQ(name_field(2)->getText(), "Teal Orange.cube");
    EXPECT_TRUE(*component->render_table() == table);
}

TEST_F(VeloraUiTest, ACancelledDialogChangesNothing)
{
    open_editor();
    {
        velora_test::dialog_sequence answers({[](HWND box) { velora_test::press_dialog_button(box, IDCANCEL); }});
        click(load_button(0));
        turn_until([&] { return answers.answered() == 1 && !velora_test::find_dialog_box(); });
    }
    EXPECT_FALSE(component->is_loaded(0));
    EXPECT_FALSE(ui().lut_loaded);
    EXPECT_FALSE(ui().load_requested);
}

// ---------------------------------------------------------------------------
// Threads

TEST_F(VeloraUiTest, ChangesFromAnotherThreadReachTheControlsAtTheNextIdleTurn)
{
    open_editor();
    std::thread host_thread([&] {
        set("Master All", 55, true);
        set("LUT 2 Enabled", 0, true);
        kl1::state_bytes blob = component->get_state();
        velora_test::put_slot(blob, 0, kl1::lut17_identity(), "C:\\grades\\night.cube");
        component->set_state(blob, true);
    });
    host_thread.join();
    EXPECT_EQ(slider("Master All")->getValue(), 100.f) << "not touched on the host's thread";
    EXPECT_EQ(enable_button(1)->getValue(), 1.f);
    EXPECT_EQ(name_field(0)->getText(), "");
    view->idle();
    EXPECT_EQ(slider("Master All")->getValue(), 55.f);
    EXPECT_EQ(enable_button(1)->getValue(), 0.f);
    EXPECT_EQ(name_field(0)->getText(), "night.cube");
}

TEST_F(VeloraUiTest, IdleOnAnotherThreadDoesNothing)
{
    open_editor();
    bool result = true;
    std::thread other([&] { result = view->idle(); });
    other.join();
    EXPECT_FALSE(result);
}

// ---------------------------------------------------------------------------
// Closing

TEST_F(VeloraUiTest, ClosingSwitchesTheBypassOff)
{
    open_editor();
    click(bar_button("bypass.png"));
    ASSERT_TRUE(component->get_bypass());
    view->close();
    EXPECT_FALSE(component->get_bypass());
    EXPECT_FALSE(view->is_open());
    EXPECT_EQ(view->get_frame(), nullptr);
    set("Master All", 12);   // no control is left to show it
}

TEST_F(VeloraUiTest, ClosingTheWindowEndsTheEditor)
{
    open_editor();
    SendMessageW(window->handle, WM_CLOSE, 0, 0);
    EXPECT_FALSE(view->is_open());
    set("Master All", 12);
    view->close();
}

// The warning in Premiere Pro after a LUT file was chosen, at every close,
// until the user picks "OK and don't show again".
TEST_F(VeloraUiTest, ThePremiereSavingWarningIsShownUntilSilenced)
{
    const std::string value_name = "ppro_lut_saving_message";
    const std::string key = std::string("SOFTWARE\\") + kl1::maker_name + "\\Velora Plugin - Test";
    RegDeleteKeyValueA(HKEY_CURRENT_USER, key.c_str(), value_name.c_str());
    auto stored = [&] {
        std::vector<std::uint8_t> v;
        kl1::get_utils()->get_binary_value(value_name, v);
        return v;
    };
    const std::string lut = write_cube("a.cube", {});
    auto close_after_loading = [&](bool load, std::function<void(HWND)> answer) {
        open_editor();
        if (load) {
            velora_test::dialog_sequence answers(
                {[&](HWND box) { velora_test::choose_file(box, kl1::utf8_to_utf16(lut)); }});
            click(load_button(0));
            turn_until([&] { return answers.answered() == 1 && !velora_test::find_dialog_box(); });
        }
        std::wstring message, caption;
        int answered = 0;
        {
            velora_test::dialog_sequence answers({[&](HWND box) {
                                                      message = velora_test::box_message(box);
                                                      caption = velora_test::window_text(box);
                                                      answer(box);
                                                  }},
                                                 1500);
            close_editor();
            answered = answers.answered();
        }
        return std::tuple{answered, message, caption};
    };

    host->kind = kl1::host_after_effects;
    auto [shown, message, caption] = close_after_loading(true, velora_test::press_first);
    EXPECT_EQ(shown, 0) << "After Effects: no warning";

    host->kind = kl1::host_premiere_pro;
    std::tie(shown, message, caption) = close_after_loading(false, velora_test::press_first);
    EXPECT_EQ(shown, 0) << "no LUT file chosen: no warning";

    std::tie(shown, message, caption) = close_after_loading(true, velora_test::press_first);
    EXPECT_EQ(shown, 1);
    EXPECT_NE(message.find(L"Please wait at least 5 seconds"), std::wstring::npos);
    EXPECT_EQ(caption, L"Korvane Labs Velora");
    EXPECT_EQ(stored(), std::vector<std::uint8_t>{1}) << "a missing value is written as 1";

    std::tie(shown, message, caption) = close_after_loading(true, velora_test::press_second);
    EXPECT_EQ(shown, 1) << "shown again at the next such close";
    EXPECT_EQ(stored(), std::vector<std::uint8_t>{0});

    std::tie(shown, message, caption) = close_after_loading(true, velora_test::press_first);
    EXPECT_EQ(shown, 0) << "silenced for good";
    RegDeleteKeyValueA(HKEY_CURRENT_USER, key.c_str(), value_name.c_str());
}

// ---------------------------------------------------------------------------
// German

void collect_labels(CViewContainer* container, std::set<std::string>& texts)
{
    for (uint32 i = 0; i < container->getNbViews(); ++i) {
        CView* v = container->getView(i);
        if (auto* label = dynamic_cast<CTextLabel*>(v); label && !dynamic_cast<CTextEdit*>(v))
            texts.insert(label->getText());
        if (auto* inner = dynamic_cast<CViewContainer*>(v))
            collect_labels(inner, texts);
    }
}

TEST_F(VeloraUiTest, GermanTextsAndWhatStaysUntranslated)
{
    host->language = kl1::language_german;
    open_editor();
    std::set<std::string> labels;
    collect_labels(editor_frame(), labels);
    collect_labels(rows_scroll()->getScrollContainer(), labels);
    for (const char* text : {"Hauttöne Schützen", "Hauttöne Verstärken", "Farbton Haut", "LUT 1", "LUT 5",
                             "Master ", "Master"})
        EXPECT_TRUE(labels.count(text)) << text;
    EXPECT_FALSE(labels.count("Protect Skin Tones"));
    EXPECT_EQ(load_button(0)->getTooltipText(), "Lädt eine LUT.");
    EXPECT_EQ(mix_switch(4)->getTooltipText(), "Schaltet LUT-Mischmodus zwischen Durchschnitt und Summe um.");
    EXPECT_EQ(enable_button(0)->getTooltipText(), "Deaktiviert/Aktiviert diese LUT.");
    EXPECT_EQ(solo_button(0)->getTooltipText(), "Alle anderen LUTs deaktivieren (Solo).");
    EXPECT_EQ(intensity_slider(0)->getTooltipText(), "Regelt die Intensität der LUT.");
    EXPECT_EQ(slider("Master All")->getTooltipText(),
              "Regelt die Gesammtintensität aller in Velora angewengeten LUTs.");
    EXPECT_EQ(slider("Master Average")->getTooltipText().rfind("Alle verrechneten LUTs, die auf \"Durchschnitt\"", 0),
              0u);
    EXPECT_EQ(bar_button("save.png")->getTooltipText(), "Preset speichern");
    EXPECT_EQ(bar_button("close.png")->getTooltipText(), "Zurücksetzen und GUI-Fenster schließen");
    EXPECT_EQ(bar_button("bypass.png")->getTooltipText(), "Effekt ausschalten");
}

TEST_F(VeloraUiTest, TheDamagedFileMessageInGerman)
{
    host->language = kl1::language_german;
    const std::string damaged = write_cube("kaputt.cube", {}, 10);
    open_editor();
    std::wstring message, title;
    {
        velora_test::dialog_sequence answers({[&](HWND box) {
                                                  title = velora_test::window_text(box);
                                                  velora_test::choose_file(box, kl1::utf8_to_utf16(damaged));
                                              },
                                              [&](HWND box) {
                                                  message = velora_test::box_message(box);
                                                  velora_test::press_first(box);
                                              }});
        click(load_button(0));
        turn_until([&] { return answers.answered() == 2 && !velora_test::find_dialog_box(); });
    }
    EXPECT_EQ(title, L"LUT Laden");
    EXPECT_EQ(message.rfind(L"Die LUT-Datei \"" + kl1::utf8_to_utf16(damaged) + L"\" kann nicht geladen werden: ", 0),
              0u)
        << kl1::utf16_to_utf8(message);
    EXPECT_FALSE(component->is_loaded(0));
}

} // namespace
