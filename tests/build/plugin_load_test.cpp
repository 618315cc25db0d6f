#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

struct plugin_file {
    const char* path;
    const char* product_line;
};

bool key_exists(const std::string& product_line)
{
    HKEY key = nullptr;
    const std::string path = "SOFTWARE\\Korvane Labs\\" + product_line;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

TEST(PluginLoad, EachFileOpensTheRegistryKeyOfItsOwnProductLine)
{
    const plugin_file files[] = {
        {VELORA_OFX_PATH, "Velora Plugin - OFX"},
        {VELORA_AEX_PATH, "Velora Plugin - Premiere/AE"},
        {VELORA_8BF_PATH, "Velora Plugin - Photoshop"},
    };
    for (const auto& f : files) {
        RegDeleteKeyA(HKEY_CURRENT_USER, (std::string("SOFTWARE\\Korvane Labs\\") + f.product_line).c_str());
        ASSERT_FALSE(key_exists(f.product_line));
        HMODULE module = LoadLibraryA(f.path);
        ASSERT_NE(module, nullptr) << f.path << " error " << GetLastError();
        EXPECT_TRUE(key_exists(f.product_line)) << f.product_line;
        EXPECT_TRUE(FreeLibrary(module));
    }
}

} // namespace
