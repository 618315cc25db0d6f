#include "support/frame_driver.h"

#include <wincodec.h>

#include <cmath>

#include "core/framework/strings.h"
#include "widgets/coffscreencontext.h"

namespace velora_test {

using namespace VSTGUI;

test_parent::test_parent(int width, int height)
{
    hwnd_ = CreateWindowExW(0, L"STATIC", L"frame test", WS_POPUP | WS_VISIBLE, 10, 10, width, height, nullptr,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
}

test_parent::~test_parent()
{
    if (hwnd_ && IsWindow(hwnd_))
        DestroyWindow(hwnd_);
}

CColor capture::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return CColor(0, 0, 0, 0);
    const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
    return CColor(p[0], p[1], p[2], p[3]);
}

bool capture::save_png(const std::string& path) const
{
    if (empty())
        return false;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IWICImagingFactory* wic = nullptr;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(&wic))))
        return false;
    std::vector<std::uint8_t> bgra(rgba.size());
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        bgra[i] = rgba[i + 2];
        bgra[i + 1] = rgba[i + 1];
        bgra[i + 2] = rgba[i];
        bgra[i + 3] = rgba[i + 3];
    }
    bool ok = false;
    IWICStream* stream = nullptr;
    IWICBitmapEncoder* encoder = nullptr;
    IWICBitmapFrameEncode* frame = nullptr;
    const std::wstring wpath = kl1::utf8_to_utf16(path);
    if (SUCCEEDED(wic->CreateStream(&stream)) && SUCCEEDED(stream->InitializeFromFilename(wpath.c_str(), GENERIC_WRITE)) &&
        SUCCEEDED(wic->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) &&
        SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
        SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) && SUCCEEDED(frame->Initialize(nullptr))) {
        WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
        ok = SUCCEEDED(frame->SetSize(UINT(width), UINT(height))) && SUCCEEDED(frame->SetPixelFormat(&format)) &&
             format == GUID_WICPixelFormat32bppBGRA &&
             SUCCEEDED(frame->WritePixels(UINT(height), UINT(width * 4), UINT(bgra.size()), bgra.data())) &&
             SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
    }
    if (frame)
        frame->Release();
    if (encoder)
        encoder->Release();
    if (stream)
        stream->Release();
    wic->Release();
    return ok;
}

capture read_bitmap(CBitmap* bitmap)
{
    capture c;
    auto access = CBitmapPixelAccess::create(bitmap, false);
    if (!access)
        return c;
    const CPoint size = bitmap->getPlatformBitmap()->getSize();
    c.width = int(size.x);
    c.height = int(size.y);
    c.rgba.resize(std::size_t(c.width) * c.height * 4);
    const auto format = access->getPixelFormat();
    for (int y = 0; y < c.height; ++y) {
        const std::uint8_t* row = access->getAddress() + std::size_t(y) * access->getBytesPerRow();
        for (int x = 0; x < c.width; ++x) {
            const std::uint8_t* p = row + x * 4;
            std::uint8_t* d = &c.rgba[(std::size_t(y) * c.width + x) * 4];
            switch (format) {
            case IPlatformBitmapPixelAccess::kBGRA: d[0] = p[2]; d[1] = p[1]; d[2] = p[0]; d[3] = p[3]; break;
            case IPlatformBitmapPixelAccess::kRGBA: d[0] = p[0]; d[1] = p[1]; d[2] = p[2]; d[3] = p[3]; break;
            case IPlatformBitmapPixelAccess::kARGB: d[0] = p[1]; d[1] = p[2]; d[2] = p[3]; d[3] = p[0]; break;
            case IPlatformBitmapPixelAccess::kABGR: d[0] = p[3]; d[1] = p[2]; d[2] = p[1]; d[3] = p[0]; break;
            }
        }
    }
    return c;
}

LPARAM frame_driver::at(CPoint p) const
{
    const double zoom = frame_->getZoom();
    return MAKELPARAM(int(std::lround(p.x * zoom)), int(std::lround(p.y * zoom)));
}

void frame_driver::send_with_keys(UINT message, WPARAM wp, LPARAM lp, int modifiers)
{
    BYTE keys[256] = {}, saved[256] = {};
    GetKeyboardState(saved);
    std::copy(saved, saved + 256, keys);
    const auto set = [&](int vk, bool down) { keys[vk] = down ? 0x80 : 0; };
    set(VK_SHIFT, modifiers & kShift);
    set(VK_CONTROL, modifiers & kControl);
    set(VK_MENU, modifiers & kAlt);
    SetKeyboardState(keys);
    SendMessageW(window(), message, wp, lp);
    SetKeyboardState(saved);
}

namespace {

WPARAM key_flags(int modifiers, int buttons)
{
    WPARAM wp = 0;
    if (modifiers & kShift)
        wp |= MK_SHIFT;
    if (modifiers & kControl)
        wp |= MK_CONTROL;
    if (buttons & kLButton)
        wp |= MK_LBUTTON;
    if (buttons & kRButton)
        wp |= MK_RBUTTON;
    if (buttons & kMButton)
        wp |= MK_MBUTTON;
    return wp;
}

int button_bit(mouse b) { return b == mouse::left ? kLButton : b == mouse::right ? kRButton : kMButton; }

} // namespace

void frame_driver::down(CPoint where, mouse button, int modifiers)
{
    const UINT msg = button == mouse::left ? WM_LBUTTONDOWN : button == mouse::right ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
    send_with_keys(msg, key_flags(modifiers, button_bit(button)), at(where), modifiers);
}

void frame_driver::up(CPoint where, mouse button, int modifiers)
{
    const UINT msg = button == mouse::left ? WM_LBUTTONUP : button == mouse::right ? WM_RBUTTONUP : WM_MBUTTONUP;
    send_with_keys(msg, key_flags(modifiers, 0), at(where), modifiers);
}

void frame_driver::move(CPoint where, int buttons_held, int modifiers)
{
    send_with_keys(WM_MOUSEMOVE, key_flags(modifiers, buttons_held), at(where), modifiers);
}

void frame_driver::click(CPoint where, mouse button, int modifiers)
{
    move(where, 0, modifiers);
    down(where, button, modifiers);
    up(where, button, modifiers);
}

void frame_driver::wheel(CPoint where, float notches, int modifiers)
{
    POINT p{LONG(std::lround(where.x * frame_->getZoom())), LONG(std::lround(where.y * frame_->getZoom()))};
    ClientToScreen(window(), &p);
    const WPARAM wp = MAKEWPARAM(key_flags(modifiers, 0), short(std::lround(notches * WHEEL_DELTA)));
    send_with_keys(WM_MOUSEWHEEL, wp, MAKELPARAM(p.x, p.y), modifiers);
}

void frame_driver::key(WPARAM virtual_key, int modifiers)
{
    send_with_keys(WM_KEYDOWN, virtual_key, 1, modifiers);
    send_with_keys(WM_KEYUP, virtual_key, 0xC0000001, modifiers);
}

void frame_driver::pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    frame_->idle();
}

void frame_driver::pump_for(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        pump();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

capture frame_driver::render() const
{
    const CRect size = frame_->getViewSize();
    auto offscreen = COffscreenContext::create(frame_, size.getWidth(), size.getHeight(), frame_->getZoom());
    if (!offscreen)
        return {};
    offscreen->beginDraw();
    offscreen->setFillColor(kBlackCColor);
    offscreen->drawRect(size, kDrawFilled);
    frame_->drawRect(offscreen, size);
    offscreen->endDraw();
    return read_bitmap(offscreen->getBitmap());
}

} // namespace velora_test
