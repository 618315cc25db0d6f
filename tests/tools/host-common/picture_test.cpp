// The hosts' PNG reader weighs a file's header against its data before it
// takes memory for the pixels: a header that claims more than the data can
// hold is refused, a picture compressed as far as deflate goes is not.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "png_files.h"
#include "support/scratch_folder.h"
#include "tools/host-common/host_error.h"
#include "tools/host-common/picture.h"

namespace {

TEST(PictureHeader, AHeaderIsWeighedAgainstTheDataBeforeThePixelsAreTaken)
{
    velora_test::scratch_folder scratch("picture-header");
    // 2048 rows of 2048 black grey samples: about 4 MB in some 4 KB, near
    // the most deflate packs into one byte.
    std::vector<std::uint8_t> black(2049u * 2048u, 0);
    struct case_t {
        const char* name;
        std::vector<std::uint8_t> file;
        std::string refusal;   // empty: read
    };
    const std::vector<std::uint8_t> lying = velora_test::lying_png();
    const case_t cases[] = {
        {"lying.png", lying,
         "it is damaged: its header claims 32768 x 32768 pixels, more than its " + std::to_string(lying.size())
             + " bytes of data can hold"},
        {"black.png", velora_test::png_file(2048, 2048, 8, 0, black), ""},
        {"one.png", velora_test::png_file(1, 1, 8, 6, {0, 10, 20, 30, 255}), ""},
    };
    for (const auto& c : cases) {
        const std::filesystem::path path = scratch.path() / c.name;
        velora_test::save_file(path, c.file);
        try {
            const stand_in::picture p = stand_in::read_png(path);
            EXPECT_TRUE(c.refusal.empty()) << c.name << " was read";
            EXPECT_GT(p.width, 0) << c.name;
        } catch (const stand_in::host_error& e) {
            EXPECT_EQ(e.what(), "cannot read the image " + stand_in::utf8_of(path) + ": " + c.refusal) << c.name;
            EXPECT_EQ(e.exit_code, stand_in::exit_bad_input);
        }
    }
}

} // namespace
