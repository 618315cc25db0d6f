#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

#include "core/framework/chost.h"
#include "core/framework/icomponent.h"

namespace {

struct plugin_file {
    const char* path;
    const char* product_line;
    const char* identifier_part;
};

const plugin_file files[] = {
    {VELORA_OFX_PATH, "Velora Plugin - OFX", "veloraofx"},
    {VELORA_AEX_PATH, "Velora Plugin - Premiere/AE", "velorapremiereae"},
    {VELORA_8BF_PATH, "Velora Plugin - Photoshop", "veloraps"},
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
    for (const auto& f : files) {
        RegDeleteKeyA(HKEY_CURRENT_USER, (std::string("SOFTWARE\\Korvane Labs\\") + f.product_line).c_str());
        ASSERT_FALSE(key_exists(f.product_line));
        HMODULE module = LoadLibraryA(f.path);
        ASSERT_NE(module, nullptr) << f.path << " error " << GetLastError();
        EXPECT_TRUE(key_exists(f.product_line)) << f.product_line;
        EXPECT_TRUE(FreeLibrary(module));
    }
}

// Each file's own factory makes a component that works through its
// interface alone, attached to a host object of the calling program.
TEST(PluginLoad, EachFileMakesComponentsOfItsOwn)
{
    using factory = kl1::icomponent_v1* (*)();
    for (const auto& f : files) {
        SCOPED_TRACE(f.path);
        HMODULE module = LoadLibraryA(f.path);
        ASSERT_NE(module, nullptr);
        auto create = reinterpret_cast<factory>(reinterpret_cast<void*>(GetProcAddress(module, "create_ccomponent")));
        ASSERT_NE(create, nullptr);
        {
            std::shared_ptr<kl1::icomponent_v1> component(create());
            const std::string identifier = component->get_identifier();
            EXPECT_EQ(identifier, std::string("com.korvanelabs.") + f.identifier_part);
            EXPECT_EQ(component->get_parameter_count(), 0);

            component->set_host(std::make_shared<kl1::chost_v1>(component));
            EXPECT_EQ(component->get_parameter_count(), 23);
            const kl1::state_bytes state = component->get_state();
            EXPECT_EQ(state.size(), 395500u);
            component->get_parameter_by_name("LUT 1 Intensity")->reset();
            EXPECT_TRUE(component->set_state(state, true));

            component->on_event(kl1::component_event(kl1::event_render_setup, kl1::invalid_id));
            const kl1::float4 in{0.5f, 0.25f, 0.125f, 1.0f};
            kl1::float4 out;
            component->process_pixel(0, 0, &in, &out);
            EXPECT_EQ(out, in);
            component->detach_host();
        }
        EXPECT_TRUE(FreeLibrary(module));
    }
}

} // namespace
