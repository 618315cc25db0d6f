#include "test_view.h"

#include <cstring>
#include <stdexcept>

#include "core/framework/log.h"
#include "core/framework/module.h"
#include "editor/window.h"

namespace velora_test {

namespace {

void register_child_class()
{
    static const bool registered = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = static_cast<HINSTANCE>(kl1::get_module_handle());
        wc.lpszClassName = test_view_class;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
        return RegisterClassA(&wc) != 0;
    }();
    (void)registered;
}

} // namespace

test_view::test_view(std::weak_ptr<kl1::icomponent_v1> component, kl1::view_size size)
    : component_(std::move(component)), size_(size)
{
}

test_view::~test_view()
{
    if (window_)
        window_->destroy();
}

bool test_view::query_interface(const std::string&, void** out)
{
    if (out)
        *out = nullptr;
    return false;
}

bool test_view::open(std::shared_ptr<kl1::window> win)
{
    if (is_open() || !win || win->frame_parent == nullptr) {
        kl1::log("Cannot open GUI window.");
        return false;
    }
    window_ = std::move(win);
    build_ui();
    return true;
}

void test_view::build_ui()
{
    register_child_class();
    child_ = CreateWindowExA(0, test_view_class, "", WS_CHILD | WS_VISIBLE, 0, 0, size_.width, size_.height,
                             window_->frame_parent, nullptr, static_cast<HINSTANCE>(kl1::get_module_handle()), nullptr);
    SetWindowLongPtrA(child_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrA(child_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&test_view::child_procedure));
}

void test_view::close()
{
    if (on_close)
        on_close(*this);
    closed = true;
    if (window_)
        window_->destroy();
}

bool test_view::is_open()
{
    return window_ && window_->handle && window_->frame_parent && IsWindow(window_->handle);
}

bool test_view::idle()
{
    if (!window_ || GetCurrentThreadId() != window_->creating_thread)
        return false;
    if (on_idle)
        on_idle(*this);
    if (broken_)
        throw std::runtime_error("the view broke");
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return true;
}

void test_view::update_preview(std::shared_ptr<kl1::image> result)
{
    if (closed) {
        ++previews_after_close;
        return;
    }
    kl1::image::copy_from(last_preview, *result);
    preview_sizes.push_back({static_cast<std::int32_t>(result->width), static_cast<std::int32_t>(result->height)});
    last_size_ = (result->width << 32) | result->height;
    ++previews;
}

LRESULT CALLBACK test_view::child_procedure(HWND w, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto* self = reinterpret_cast<test_view*>(GetWindowLongPtrA(w, GWLP_USERDATA));
    if (self != nullptr && message > WM_APP && message <= view_break)
        return self->handle(message, wparam, lparam);
    return DefWindowProcA(w, message, wparam, lparam);
}

LRESULT test_view::handle(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case view_set_parameter: {
        auto c = component_.lock();
        auto p = c ? c->get_parameter_by_id(static_cast<std::uint32_t>(wparam)) : nullptr;
        if (!p)
            return 0;
        const auto bits = static_cast<std::uint32_t>(lparam);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        kl1::parameter_value v = p->get_value();
        switch (v.type) {
        case kl1::parameter_continuous: v.value.f = value; break;
        case kl1::parameter_integral: v.value.i = static_cast<std::int32_t>(value); break;
        case kl1::parameter_boolean: v.value.b = value != 0.0f ? 1 : 0; break;
        default: return 0;
        }
        p->set_value(v, false);
        return 1;
    }
    case view_begin_edit: editing_ = true; return 1;
    case view_end_edit: editing_ = false; return 1;
    case view_preview_count: return previews;
    case view_preview_size: return static_cast<LRESULT>(last_size_.load());
    case view_break: broken_ = true; return 1;
    default: return 0;
    }
}

} // namespace velora_test
