#include "editor_fixture.h"

#include "core/framework/strings.h"
#include "core/component/velora_fixture.h"

namespace velora_test {

using namespace VSTGUI;

void editor_fixture::SetUp()
{
    ASSERT_TRUE(have_display()) << "editor tests need an X display (Xvfb)";
    kl1::set_module_handle(GetModuleHandleW(nullptr));
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = std::filesystem::temp_directory_path() /
             (std::string("velora-editor-") + info->test_suite_name() + "-" + info->name());
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    component = std::make_shared<test_velora>();
    host = std::make_shared<test_host>(component);
    component->set_host(host);
}

void editor_fixture::TearDown()
{
    close_editor();
    if (component)
        component->detach_host();
    component.reset();
    host.reset();
    parent.reset();
    std::error_code ignored;   // a dialog may still hold the folder for a moment
    std::filesystem::remove_all(folder, ignored);
}

void editor_fixture::open_editor(kl1::view_size size, double scale)
{
    component->size = size;
    component->scale = scale;
    if (!parent) {
        parent = std::make_unique<test_parent>(200, 100);
        host->parent = parent->handle();
    }
    view = std::dynamic_pointer_cast<kl1::velora_ui>(component->create_view());
    ASSERT_NE(view, nullptr);
    const kl1::view_size client = view->get_size();
    window = kl1::window::create(kl1::window::window_class("kl_icon"), client, "Test Vendor - Velora",
                                 host->parent);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(view->open(window));
    ASSERT_NE(view->get_frame(), nullptr);
    driver_ = std::make_unique<frame_driver>(view->get_frame());
    turn(50);
}

void editor_fixture::close_editor()
{
    if (!view)
        return;
    view->close();
    driver_.reset();
    window.reset();
    view.reset();
}

void editor_fixture::turn(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    do {
        if (view)
            view->idle();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    } while (GetTickCount() - start < milliseconds);
}

void editor_fixture::turn_until(const std::function<bool()>& done, DWORD timeout_ms)
{
    const DWORD start = GetTickCount();
    while (!done() && GetTickCount() - start < timeout_ms) {
        if (view)
            view->idle();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

void editor_fixture::set(const std::string& name, float x, bool from_host)
{
    auto p = param(name);
    ASSERT_NE(p, nullptr) << name;
    kl1::parameter_value v = p->get_value();
    switch (v.type) {
    case kl1::parameter_continuous: v.value.f = x; break;
    case kl1::parameter_integral: v.value.i = static_cast<std::int32_t>(x); break;
    case kl1::parameter_boolean: v.value.b = x != 0 ? 1 : 0; break;
    default: break;
    }
    p->set_value(v, from_host);
}

void editor_fixture::set_enabled(int row, bool on) { set("LUT " + std::to_string(row) + " Enabled", on ? 1 : 0); }

float editor_fixture::value(const std::string& name)
{
    auto p = param(name);
    EXPECT_NE(p, nullptr) << name;
    if (!p)
        return -999;
    const kl1::parameter_value v = p->get_value();
    switch (v.type) {
    case kl1::parameter_continuous: return v.value.f;
    case kl1::parameter_integral: return static_cast<float>(v.value.i);
    case kl1::parameter_boolean: return v.value.b ? 1.f : 0.f;
    default: return -999;
    }
}

CPoint editor_fixture::centre(CView* v)
{
    CPoint p = v->getViewSize().getCenter();
    v->localToFrame(p);
    return p;
}

void editor_fixture::click(CView* v, mouse button, int modifiers)
{
    driver().click(centre(v), button, modifiers);
    turn(10);
}

std::string editor_fixture::folder_file(const std::string& name) const
{
    const auto text = (folder / std::filesystem::u8path(name)).u8string();
    return std::string(text.begin(), text.end());
}

std::string editor_fixture::write_cube(const std::string& name, kl1::float4 shift, int points)
{
    const std::string path = folder_file(name);
    velora_test::write_cube(path, shift, points);
    return path;
}

} // namespace velora_test
