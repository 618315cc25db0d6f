// The toolbar: where its controls sit, the presets from its menu and
// buttons, the LUT export through the system's save dialog, the bypass kept
// in step by its timer, undo and redo, reset and reset-and-close.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/framework/ccomponent.h"
#include "core/framework/parameters.h"
#include "core/framework/strings.h"
#include "editor_fixture.h"
#include "widgets/cgenericoptionmenu.h"

namespace {

using namespace VSTGUI;
using namespace velora_test;

void expect_rect(const CRect& r, double l, double t, double right, double b, const char* what)
{
    EXPECT_NEAR(r.left, l, 0.01) << what;
    EXPECT_NEAR(r.top, t, 0.01) << what;
    EXPECT_NEAR(r.right, right, 0.01) << what;
    EXPECT_NEAR(r.bottom, b, 0.01) << what;
}

std::string file_text(const std::string& path)
{
    std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ToolbarTest : public editor_fixture {
protected:
    void TearDown() override
    {
        for (const auto& name : presets_made)
            if (view && toolbar())
                bar().delete_preset(name);
        editor_fixture::TearDown();
    }

    // A preset name of this test's own, so that parallel tests do not meet.
    std::string preset_name(const std::string& tail)
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("zz test ") + info->name() + " " + tail;
        presets_made.push_back(name);
        return name;
    }

    // Types into the preset name field as the user does: click, type, Return.
    void type_preset_name(const std::string& text)
    {
        // No idle turn between the click and the typing: the field closes
        // when it loses the focus, and other programs' windows may take it.
        driver().click(centre(preset_name_field()));
        auto field = static_cast<HWND>(preset_name_field()->getPlatformTextEdit());
        ASSERT_NE(field, nullptr) << "the field opens for typing";
        SetWindowTextW(field, kl1::utf8_to_utf16(text).c_str());
        SendMessageW(field, WM_KEYDOWN, VK_RETURN, 0);
        turn_until([&] { return !preset_name_field()->getPlatformTextEdit(); }, 5000);
        ASSERT_EQ(preset_name_field()->getText(), text);
    }

    // Presses a toolbar button and answers the boxes that follow, in order.
    int press(CView* button, std::vector<std::function<void(HWND)>> answers = {}, DWORD wait_ms = 1500)
    {
        const std::size_t expected = answers.size();
        int answered = 0;
        {
            velora_test::dialog_sequence sequence(std::move(answers), 15000, expected ? 300 : wait_ms);
            click(button);
            turn_until([&] {
                return std::size_t(sequence.answered()) >= expected && !velora_test::find_dialog_box();
            });
            // While the sequence still watches, boxes that follow are answered.
            const DWORD start = GetTickCount();
            while (GetTickCount() - start < (expected ? 400u : wait_ms + 100))
                turn(20);
            answered = sequence.answered();
        }
        turn(20);
        return answered;
    }

    std::vector<std::string> menu_titles()
    {
        std::vector<std::string> titles;
        for (int32 i = 0; i < preset_menu()->getNbEntries(); ++i)
            titles.push_back(preset_menu()->getEntry(i)->getTitle());
        return titles;
    }

    void choose_menu_entry(const std::string& title)
    {
        driver().click(centre_of_arrow());
        auto* popup = dynamic_cast<CGenericOptionMenu*>(editor_frame()->getModalView());
        ASSERT_NE(popup, nullptr) << "open: " << preset_menu()->isPopupOpen()
                                  << " modal: " << editor_frame()->getModalView()
                                  << " focus: " << editor_frame()->getFocusView();
        const auto titles = menu_titles();
        const auto at = std::find(titles.begin(), titles.end(), title);
        ASSERT_NE(at, titles.end()) << title;
        driver().click(popup->entryRect(int32(at - titles.begin())).getCenter());
        turn(20);
    }

    CPoint centre_of_arrow()
    {
        CPoint p = preset_menu()->getMouseableArea().getCenter();
        preset_menu()->localToFrame(p);
        return p;
    }

    bool delete_enabled() { return delete_button()->getMouseEnabled(); }

    std::vector<std::string> presets_made;
};

// ---------------------------------------------------------------------------
// Layout

TEST_F(ToolbarTest, ControlsSitWhereTheLayoutPutsThem)
{
    open_editor();
    auto& t = bar();
    expect_rect(toolbar_panel(&t, 0)->getViewSize(), 0, 0, 494, 32, "upper panel");
    expect_rect(toolbar_panel(&t, 1)->getViewSize(), 0, 32, 494, 64, "lower panel");
    expect_rect(toolbar_logo(&t)->getViewSize(), 20, 4, 238, 28, "logo");
    expect_rect(button_with_icon(&t, "help.png")->getViewSize(), 451, 5, 474, 27, "manual");
    expect_rect(preset_menu_of(&t)->getViewSize(), 20, 5, 205, 27, "menu");
    expect_rect(preset_menu_of(&t)->getMouseableArea(), 188, 5, 205, 27, "menu's arrow");
    expect_rect(preset_name_field_of(&t)->getViewSize(), 22, 7, 185, 25, "name field");
    expect_rect(preset_name_field_of(&t)->getMouseableArea(), 22, 7, 185, 25, "name field's mouse");
    expect_rect(button_with_icon(&t, "save.png")->getViewSize(), 209, 5, 232, 27, "save");
    expect_rect(delete_button_of(&t)->getViewSize(), 236, 5, 259, 27, "delete");
    expect_rect(button_with_icon(&t, "lut_export.png")->getViewSize(), 263, 5, 309, 27, "export");
    expect_rect(button_with_icon(&t, "step_back.png")->getViewSize(), 343, 5, 366, 27, "undo");
    expect_rect(button_with_icon(&t, "step_forward.png")->getViewSize(), 370, 5, 393, 27, "redo");
    expect_rect(button_with_icon(&t, "close.png")->getViewSize(), 397, 5, 420, 27, "close");
    expect_rect(button_with_icon(&t, "reset.png")->getViewSize(), 424, 5, 447, 27, "reset");
    expect_rect(button_with_icon(&t, "bypass.png")->getViewSize(), 451, 5, 474, 27, "bypass");
    EXPECT_TRUE(button_with_icon(&t, "step_back.png")->isVisible()) << "the editor shows undo and redo";
    EXPECT_FALSE(delete_button_of(&t)->getMouseEnabled());
    EXPECT_EQ(preset_name_field_of(&t)->getText(), "Preset:");
    EXPECT_EQ(preset_menu_of(&t)->getEntry(0)->getTitle(), "Preset:");
    EXPECT_TRUE(preset_menu_of(&t)->getEntry(1)->isSeparator());
    EXPECT_EQ(preset_menu_of(&t)->getCurrentIndex(true), 0);
    ASSERT_NE(t.timer, nullptr);
    EXPECT_TRUE(t.timer->isRunning());
    EXPECT_EQ(t.timer->getFireTime(), 33u);
    const auto& theme = editor_frame()->getPlatformFrame()->getGenericOptionMenuTheme();
    EXPECT_EQ(theme.backgroundColor, CColor(47, 47, 47, 252));
    EXPECT_EQ(theme.separatorColor, CColor(100, 100, 100, 255));
    EXPECT_EQ(theme.font->getSize(), 12);
    EXPECT_EQ(theme.font.get(), preset_name_field_of(&t)->getFont()) << "one font for the list and the field";
}

// A component with one slider and neither a bypass nor a LUT export.
class plain_component : public kl1::ccomponent_v1 {
public:
    void create_parameters() override
    {
        parameters.push_back(std::make_shared<kl1::cparameter_continuous_v1>(
            std::weak_ptr<kl1::icomponent_v1>(shared_from_this()), "Gain", 0.f, 150.f, 100.f));
    }
};

TEST_F(ToolbarTest, WithoutBypassAndExportTheLayoutClosesUp)
{
    auto plain = std::make_shared<plain_component>();
    auto plain_host = std::make_shared<kl1::chost_v1>(plain);
    plain->set_host(plain_host);
    velora_test::test_parent holder(520, 80);
    auto frame = owned(new CFrame(CRect(0, 0, 494, 64), nullptr));
    frame->remember();
    ASSERT_TRUE(frame->open(holder.handle()));
    auto* t = new kl1::CKLPluginToolbar(CRect(0, 0, 494, 64), frame, plain, {});
    frame->addView(t);
    EXPECT_EQ(button_with_icon(t, "lut_export.png"), nullptr);
    EXPECT_EQ(button_with_icon(t, "bypass.png"), nullptr);
    EXPECT_FALSE(button_with_icon(t, "step_back.png")->isVisible()) << "undo and redo wait for setUndoRedo";
    expect_rect(button_with_icon(t, "reset.png")->getViewSize(), 451, 5, 474, 27, "reset");
    expect_rect(button_with_icon(t, "close.png")->getViewSize(), 424, 5, 447, 27, "close");
    expect_rect(button_with_icon(t, "step_forward.png")->getViewSize(), 397, 5, 420, 27, "redo");
    expect_rect(button_with_icon(t, "step_back.png")->getViewSize(), 370, 5, 393, 27, "undo");
    frame->close();
    plain->detach_host();
}

TEST_F(ToolbarTest, ACopyHasControlsAndATimerOfItsOwn)
{
    open_editor();
    auto copy = owned(bar().newCopy());
    auto* t = dynamic_cast<kl1::CKLPluginToolbar*>(copy.get());
    ASSERT_NE(t, nullptr);
    for (const char* icon : {"save.png", "delete_disabled.png", "lut_export.png", "bypass.png"}) {
        kl1::CKLButton* button = button_with_icon(t, icon);
        ASSERT_NE(button, nullptr) << icon;
        EXPECT_NE(button, bar_button(icon)) << icon;
        EXPECT_TRUE(toolbar_panel(t, 1)->isChild(button)) << icon;
        EXPECT_EQ(button->getListener(), t) << icon;
    }
    EXPECT_TRUE(toolbar_panel(t, 0)->isChild(button_with_icon(t, "help.png")));
    EXPECT_EQ(preset_menu_of(t)->getNbEntries(), preset_menu()->getNbEntries());
    ASSERT_NE(t->timer, nullptr);
    EXPECT_NE(t->timer.get(), bar().timer.get());
    EXPECT_TRUE(t->timer->isRunning());
}

// ---------------------------------------------------------------------------
// Presets

TEST_F(ToolbarTest, SavingANewPresetListsItSortedAndCurrent)
{
    open_editor();
    const std::string b = preset_name("b"), a = preset_name("a");
    type_preset_name(b);
    EXPECT_EQ(press(bar_button("save.png")), 0);
    type_preset_name(a);
    EXPECT_EQ(press(bar_button("save.png")), 0);
    const auto titles = menu_titles();
    const auto pa = std::find(titles.begin(), titles.end(), a), pb = std::find(titles.begin(), titles.end(), b);
    ASSERT_NE(pa, titles.end());
    ASSERT_NE(pb, titles.end());
    EXPECT_LT(pa, pb) << "sorted by byte order";
    EXPECT_EQ(preset_menu()->getCurrent()->getTitle(), a);
    EXPECT_EQ(preset_name_field()->getText(), "Preset:");
    EXPECT_TRUE(delete_enabled());
}

TEST_F(ToolbarTest, SaveWithPresetShownCopiesTheTitleThenAsksBeforeOverwriting)
{
    open_editor();
    const std::string name = preset_name("x");
    type_preset_name(name);
    EXPECT_EQ(press(bar_button("save.png")), 0);
    ASSERT_EQ(preset_menu()->getCurrent()->getTitle(), name);
    const std::string path = bar().preset_folder() + "\\" + name + ".json";
    const std::string first = file_text(path);

    // "Preset:" in the field: only the menu's title is copied into it.
    EXPECT_EQ(press(bar_button("save.png")), 0);
    EXPECT_EQ(preset_name_field()->getText(), name);

    set("Master All", 33);
    std::wstring question;
    EXPECT_EQ(press(bar_button("save.png"), {[&](HWND box) {
                  question = velora_test::box_message(box);
                  velora_test::press_second(box);
              }}),
              1);
    EXPECT_EQ(question, L"Preset exists already. Overwrite file?");
    EXPECT_EQ(file_text(path), first) << "Cancel keeps the file";

    EXPECT_EQ(press(bar_button("save.png"), {velora_test::press_first}), 1);
    EXPECT_NE(file_text(path), first) << "OK overwrites it";
}

TEST_F(ToolbarTest, ANameThatCannotBeAPresetFileIsRefusedWithAMessage)
{
    open_editor();
    for (const char* bad : {"..\\outside", "a/b", "CON"}) {
        SCOPED_TRACE(bad);
        type_preset_name(bad);
        std::wstring message;
        EXPECT_EQ(press(bar_button("save.png"), {[&](HWND box) {
                      message = velora_test::box_message(box);
                      velora_test::press_first(box);
                  }}),
                  1);
        EXPECT_EQ(message, kl1::utf8_to_utf16(kl1::preset_manager::preset_name_problem(bad, 0)));
        EXPECT_FALSE(message.empty());
        for (const auto& title : menu_titles())
            EXPECT_NE(title, bad);
    }
}

TEST_F(ToolbarTest, APresetThatCannotBeWrittenIsReportedAndNotListed)
{
    open_editor();
    const std::string name = preset_name("blocked");
    // A folder where the file would go: the write cannot replace it.
    const std::string path = bar().preset_folder() + "\\" + name + ".json";
    std::filesystem::create_directory(std::filesystem::u8path(path));
    type_preset_name(name);
    std::wstring message;
    EXPECT_EQ(press(bar_button("save.png"), {[&](HWND box) {
                  message = velora_test::box_message(box);
                  velora_test::press_first(box);
              }}),
              1);
    std::filesystem::remove(std::filesystem::u8path(path));
    EXPECT_EQ(message, L"Error saving preset");
    EXPECT_EQ(preset_menu()->getCurrentIndex(true), 0) << "nothing was selected";
    EXPECT_FALSE(delete_enabled());
}

TEST_F(ToolbarTest, ChoosingAPresetLoadsItAndDeletingAsksFirst)
{
    const std::string lut = write_cube("look.cube", {0, 0.05f, 0, 0});
    open_editor();
    ASSERT_TRUE(component->load_lut(lut, 1));
    set("Master All", 61);
    const std::string name = preset_name("load");
    type_preset_name(name);
    EXPECT_EQ(press(bar_button("save.png")), 0);

    set("Master All", 100);
    ASSERT_TRUE(component->load_lut(write_cube("other.cube", {}), 1));
    choose_menu_entry("Preset:");
    EXPECT_EQ(value("Master All"), 100) << "the title entry loads nothing";
    choose_menu_entry(name);
    EXPECT_EQ(value("Master All"), 61);
    EXPECT_EQ(component->get_file_name(1), lut) << "the state block brings the slot back";
    EXPECT_EQ(name_field(1)->getText(), "look.cube");
    EXPECT_EQ(preset_name_field()->getText(), "Preset:");
    EXPECT_TRUE(delete_enabled());

    std::wstring question;
    EXPECT_EQ(press(delete_button(), {[&](HWND box) {
                  question = velora_test::box_message(box);
                  velora_test::press_second(box);
              }}),
              1);
    EXPECT_EQ(question, kl1::utf8_to_utf16("Are you sure you want to delete the selected preset (" + name + ")?"));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(bar().preset_folder() + "\\" + name + ".json")));

    EXPECT_EQ(press(delete_button(), {velora_test::press_first}), 1);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(bar().preset_folder() + "\\" + name + ".json")));
    const auto titles = menu_titles();
    EXPECT_EQ(std::find(titles.begin(), titles.end(), name), titles.end());
    EXPECT_EQ(preset_menu()->getCurrentIndex(true), 0);
    EXPECT_EQ(preset_name_field()->getText(), "Preset:");
}

TEST_F(ToolbarTest, AnyChangeDisablesDelete)
{
    open_editor();
    const std::string name = preset_name("d");
    type_preset_name(name);
    EXPECT_EQ(press(bar_button("save.png")), 0);
    ASSERT_TRUE(delete_enabled());
    EXPECT_EQ(delete_button()->getIcon(), bar().delete_icon.get());

    click(enable_button(2));   // a control
    EXPECT_FALSE(delete_enabled());
    EXPECT_EQ(delete_button()->getIcon(), bar().delete_disabled_icon.get());

    ASSERT_TRUE(bar().selectPreset(name));
    ASSERT_TRUE(delete_enabled());
    std::thread([&] { set("Skin Tone Hue", 10, true); }).join();   // the host, on its thread
    view->idle();
    EXPECT_FALSE(delete_enabled());

    // A disabled delete button takes no clicks.
    EXPECT_EQ(press(delete_button()), 0);
}

// ---------------------------------------------------------------------------
// Export

struct export_case {
    const char* typed;
    int filter;   // 0 "Cube LUT", 1 "3DL LUT"
    const char* written;
    bool cube;
};

TEST_F(ToolbarTest, TheExportChoosesTheFormatByExtensionThenByFilter)
{
    const export_case cases[] = {
        {"Look.CUBE", 0, "Look.CUBE.cube", true},   // case-sensitive: the filter decides
        {"Look.3DL", 0, "Look.3DL.cube", true},
        {"night", 1, "night.3dl", false},
        {"day.3dl", 0, "day.3dl", false},
        {"dusk.cube", 1, "dusk.cube", true},
    };
    // Not named like any export: the dialog would ask before "replacing" it.
    ASSERT_TRUE(component->load_lut(write_cube("source.cube", {0, 0.1f, -0.05f, 0}), 0));
    set("Master All", 80);
    open_editor();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        std::wstring title;
        press(bar_button("lut_export.png"), {[&](HWND box) {
                  title = velora_test::window_text(box);
                  velora_test::choose_file(box, kl1::utf8_to_utf16(folder_file(c.typed)), c.filter);
              }});
        EXPECT_EQ(title, L"Export LUT");
        const std::string path = folder_file(c.written);
        ASSERT_TRUE(std::filesystem::exists(std::filesystem::u8path(path)));
        const std::string text = file_text(path);
        EXPECT_EQ(text.find("LUT_3D_SIZE 17") != std::string::npos, c.cube);
        EXPECT_EQ(text.find("\n3DMESH") != std::string::npos, !c.cube);
        bool ok = false;
        const kl1::lut_data read = c.cube ? kl1::read_cube_lut(path, &ok) : kl1::read_3dl_lut(path, &ok);
        ASSERT_TRUE(ok);
        const auto& render = *component->render_table();
        const kl1::float4 corner = read.at(16, 0, 0);
        EXPECT_NEAR(corner.r, render[16 * 289].r, 0.002) << "the render table is what is written";
        EXPECT_FALSE(bar().export_requested);
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_NE(entry.path().filename().u8string(), u8"Look.CUBE") << "nothing under the typed name alone";
}

// The typed name gets ".cube" appended, and a folder of that name is there:
// the file cannot be written.
TEST_F(ToolbarTest, AFailedExportIsReported)
{
    std::filesystem::create_directories(folder / "taken.cube");
    open_editor();
    std::wstring message;
    press(bar_button("lut_export.png"), {[&](HWND box) { velora_test::choose_file(box, kl1::utf8_to_utf16(folder_file("taken")), 0); },
                                [&](HWND box) {
                                    message = velora_test::box_message(box);
                                    velora_test::press_first(box);
                                }});
    EXPECT_EQ(message, L"Error exporting LUT");
    EXPECT_TRUE(view->is_open());
}

// ---------------------------------------------------------------------------
// Bypass, undo, reset

// The ticks, not any parameter notice, bring the button in step: a tick
// comes every 33 ms (no time limit is tested here, the machine is shared).
TEST_F(ToolbarTest, TheBypassButtonFollowsTheComponentAtTheNextTick)
{
    open_editor();
    ASSERT_EQ(bar_button("bypass.png")->getValue(), 1.f) << "the effect is on";
    auto shows = [&](float v) { return bar_button("bypass.png")->getValue() == v; };
    component->set_bypass(true);   // as a host does
    EXPECT_TRUE(shows(1.f)) << "nothing but a tick moves the button";
    turn_until([&] { return shows(0.f); }, 5000);
    EXPECT_TRUE(shows(0.f));
    std::thread([&] { component->set_bypass(false); }).join();
    turn_until([&] { return shows(1.f); }, 5000);
    EXPECT_TRUE(shows(1.f));

    click(bar_button("bypass.png"));
    EXPECT_TRUE(component->get_bypass());
    EXPECT_TRUE(bar().timer->isRunning());
    turn(3 * kl1::CKLPluginToolbar::tick_interval);
    EXPECT_TRUE(shows(0.f)) << "the ticks agree with the click";
    click(bar_button("bypass.png"));
    EXPECT_FALSE(component->get_bypass());
}

TEST_F(ToolbarTest, UndoAndRedoStepThroughEdits)
{
    open_editor();
    click(enable_button(0));
    ASSERT_EQ(value("LUT 1 Enabled"), 0);
    const int redraws = host->redraws;
    click(bar_button("step_back.png"));
    EXPECT_EQ(value("LUT 1 Enabled"), 1);
    EXPECT_EQ(enable_button(0)->getValue(), 1.f);
    EXPECT_GT(host->redraws, redraws);
    click(bar_button("step_forward.png"));
    EXPECT_EQ(value("LUT 1 Enabled"), 0);
}

TEST_F(ToolbarTest, ResetRestoresTheInitialState)
{
    open_editor();
    set("Master All", 20);
    set("LUT 5 Intensity", -40);
    click(solo_button(3));
    preset_name_field()->setText("typed");
    click(bar_button("reset.png"));
    EXPECT_EQ(value("Master All"), 100);
    EXPECT_EQ(value("LUT 5 Intensity"), 100);
    EXPECT_EQ(value("Solo Selector"), -1);
    EXPECT_EQ(slider("Master All")->getValue(), 100.f);
    EXPECT_EQ(preset_menu()->getCurrentIndex(true), 0);
    EXPECT_EQ(preset_name_field()->getText(), "Preset:");
    EXPECT_TRUE(view->is_open());
}

TEST_F(ToolbarTest, ResetAndCloseRestoresTheStateAtOpeningAndClosesTheWindow)
{
    set("Master All", 70);   // before the editor opens
    open_editor();
    set("Master All", 20);
    set("Boost Skin Tones", 50);
    click(bar_button("close.png"));
    EXPECT_FALSE(view->is_open()) << "the modal loop ends";
    EXPECT_FALSE(IsWindow(window->handle));
    EXPECT_EQ(value("Master All"), 70);
    EXPECT_EQ(value("Boost Skin Tones"), 0);
    close_editor();
    EXPECT_EQ(value("Master All"), 70);
}

} // namespace
