#include <filesystem>
#include <fstream>

#include "core/framework/strings.h"
#include "support/widget_fixture.h"

namespace {

using namespace VSTGUI;
using velora_test::widget_fixture;

class FileSelectorTest : public widget_fixture {};

// Types the name into the system dialog's name field (an edit, or the edit
// of a combo box, by the dialog's age) and confirms; cancels when the dialog
// does not close, so that a failing test cannot hang.
void choose(HWND box, const std::wstring& name)
{
    for (int id : {0x480, 0x47c})
        SetDlgItemTextW(box, id, name.c_str());
    velora_test::press_dialog_button(box, IDOK);
    for (int i = 0; i < 150 && IsWindow(box); ++i)
        Sleep(20);
    if (IsWindow(box))
        velora_test::press_dialog_button(box, IDCANCEL);
}

TEST_F(FileSelectorTest, CancellingChoosesNothing)
{
    open_frame(100, 50);
    auto selector = owned(CNewFileSelector::create(frame, CNewFileSelector::kSelectFile));
    selector->setTitle("Load LUT");
    selector->addFileExtension(CFileExtension("3DL LUT", "3dl"));
    selector->addFileExtension(CFileExtension("Cube LUT", "cube"));
    std::wstring title;
    velora_test::dialog_answerer answer([&](HWND box) {
        title = velora_test::window_text(box);
        velora_test::press_dialog_button(box, IDCANCEL);
    });
    EXPECT_FALSE(selector->runModal());
    EXPECT_TRUE(answer.seen());
    EXPECT_EQ(title, L"Load LUT");
    EXPECT_EQ(selector->getNumSelectedFiles(), 0u);
}

TEST_F(FileSelectorTest, OpeningAFileGivesItsPathAndTheChosenType)
{
    open_frame(100, 50);
    const auto folder = std::filesystem::temp_directory_path() / L"velora-selector-\u00e9";
    std::filesystem::create_directories(folder);
    const auto file = folder / "look.cube";
    std::ofstream(file) << "LUT_3D_SIZE 2\n";
    auto selector = owned(CNewFileSelector::create(frame, CNewFileSelector::kSelectFile));
    selector->addFileExtension(CFileExtension("3DL LUT", "3dl"));
    selector->addFileExtension(CFileExtension("Cube LUT", "cube"));
    selector->setDefaultExtension(CFileExtension("Cube LUT", "cube"));
    velora_test::dialog_answerer answer([&](HWND box) { choose(box, file.wstring()); });
    ASSERT_TRUE(selector->runModal());
    ASSERT_EQ(selector->getNumSelectedFiles(), 1u);
    EXPECT_EQ(kl1::to_lower(selector->getSelectedFile(0)), kl1::to_lower(kl1::utf16_to_utf8(file.wstring())));
    EXPECT_EQ(selector->getSelectedFilterPattern(), "*.cube");
    std::error_code ignored;   // the dialog may still hold the folder for a moment
    std::filesystem::remove_all(folder, ignored);
}

TEST_F(FileSelectorTest, SavingGivesTheNameAsTypedAndTheChosenType)
{
    open_frame(100, 50);
    const auto folder = std::filesystem::temp_directory_path() / "velora-selector-save";
    std::filesystem::create_directories(folder);
    auto selector = owned(CNewFileSelector::create(frame, CNewFileSelector::kSelectSaveFile));
    selector->setTitle("Export LUT");
    selector->addFileExtension(CFileExtension("Cube LUT", "cube"));
    selector->addFileExtension(CFileExtension("3DL LUT", "3dl"));
    selector->setDefaultExtension(CFileExtension("3DL LUT", "3dl"));
    const auto path = folder / "Look";
    velora_test::dialog_answerer answer([&](HWND box) { choose(box, path.wstring()); });
    ASSERT_TRUE(selector->runModal());
    ASSERT_EQ(selector->getNumSelectedFiles(), 1u);
    EXPECT_EQ(kl1::to_lower(selector->getSelectedFile(0)), kl1::to_lower(kl1::utf16_to_utf8(path.wstring())));
    EXPECT_EQ(selector->getSelectedFilterPattern(), "*.3dl");
    std::error_code ignored;   // the dialog may still hold the folder for a moment
    std::filesystem::remove_all(folder, ignored);
}

} // namespace
