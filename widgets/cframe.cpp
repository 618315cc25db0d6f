#include "widgets/cframe.h"

#include <windows.h>
#include <windowsx.h>
#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "widgets/cdrawcontext.h"
#include "widgets/ctextedit.h"
#include "widgets/win32/platform.h"

namespace VSTGUI {

using win32::com_ptr;

namespace {

constexpr UINT_PTR tooltip_timer = 1;

class platform_frame : public IPlatformFrame {
public:
    void setupGenericOptionMenu(bool use, GenericOptionMenuTheme* theme) override
    {
        theme_ = use && theme ? *theme : GenericOptionMenuTheme();
    }
    const GenericOptionMenuTheme& getGenericOptionMenuTheme() const override { return theme_; }

private:
    GenericOptionMenuTheme theme_;
};

LRESULT CALLBACK frame_proc(HWND window, UINT message, WPARAM wp, LPARAM lp);

// One window class per module: two plug-in files in one process must not
// share a class whose procedure lives in the other file.
const wchar_t* frame_class()
{
    static struct registration {
        std::wstring name;
        registration()
        {
            char text[64];
            std::snprintf(text, sizeof text, "widgets_frame_%p", static_cast<void*>(win32::resource_module()));
            name = win32::widen(text);
            WNDCLASSW wc{};
            wc.style = CS_DBLCLKS;
            wc.lpfnWndProc = frame_proc;
            wc.hInstance = win32::resource_module();
            wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
            wc.lpszClassName = name.c_str();
            RegisterClassW(&wc);
        }
        ~registration() { UnregisterClassW(name.c_str(), win32::resource_module()); }
    } reg;
    return reg.name.c_str();
}

CButtonState modifiers()
{
    int32 state = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        state |= kShift;
    if (GetKeyState(VK_CONTROL) < 0)
        state |= kControl;
    if (GetKeyState(VK_MENU) < 0)
        state |= kAlt;
    return state;
}

CButtonState mouse_buttons(WPARAM wp)
{
    // Shift and Control come with the message; Alt only from the key state.
    CButtonState state = GetKeyState(VK_MENU) < 0 ? kAlt : 0;
    if (wp & MK_SHIFT)
        state |= kShift;
    if (wp & MK_CONTROL)
        state |= kControl;
    if (wp & MK_LBUTTON)
        state |= kLButton;
    if (wp & MK_RBUTTON)
        state |= kRButton;
    if (wp & MK_MBUTTON)
        state |= kMButton;
    if (wp & MK_XBUTTON1)
        state |= kButton4;
    if (wp & MK_XBUTTON2)
        state |= kButton5;
    return state;
}

VstKeyCode key_code(WPARAM vk)
{
    VstKeyCode code;
    switch (vk) {
    case VK_BACK: code.virt = VKEY_BACK; break;
    case VK_TAB: code.virt = VKEY_TAB; break;
    case VK_RETURN: code.virt = VKEY_RETURN; break;
    case VK_ESCAPE: code.virt = VKEY_ESCAPE; break;
    case VK_SPACE: code.virt = VKEY_SPACE; code.character = ' '; break;
    case VK_END: code.virt = VKEY_END; break;
    case VK_HOME: code.virt = VKEY_HOME; break;
    case VK_LEFT: code.virt = VKEY_LEFT; break;
    case VK_UP: code.virt = VKEY_UP; break;
    case VK_RIGHT: code.virt = VKEY_RIGHT; break;
    case VK_DOWN: code.virt = VKEY_DOWN; break;
    case VK_PRIOR: code.virt = VKEY_PAGEUP; break;
    case VK_NEXT: code.virt = VKEY_PAGEDOWN; break;
    case VK_DELETE: code.virt = VKEY_DELETE; break;
    // The plus and minus keys of both the main block and the keypad.
    case VK_ADD: case VK_OEM_PLUS: code.character = '+'; break;
    case VK_SUBTRACT: case VK_OEM_MINUS: code.character = '-'; break;
    default: {
        const UINT c = MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_CHAR) & 0x7fff;
        code.character = (c >= 'A' && c <= 'Z') ? int32(c - 'A' + 'a') : int32(c);
    }
    }
    const CButtonState m = modifiers();
    if (m.getModifierState() & kShift)
        code.modifier |= MODIFIER_SHIFT;
    if (m.getModifierState() & kAlt)
        code.modifier |= MODIFIER_ALTERNATE;
    if (m.getModifierState() & kControl)
        code.modifier |= MODIFIER_CONTROL;
    return code;
}

} // namespace

struct CFrame::platform {
    win32::d2d_use d2d;   // first: released after the render target
    HWND hwnd = nullptr;
    HWND tooltip = nullptr;
    bool tooltip_shown = false;
    bool releasing_capture = false;
    bool tracking_leave = false;
    com_ptr<IWICBitmap> store;
    com_ptr<ID2D1RenderTarget> target;
    UINT width = 0, height = 0;
    std::uint64_t serial = 0;

    bool ensure_store(UINT w, UINT h)
    {
        if (target && w == width && h == height)
            return true;
        target.reset();
        store.reset();
        IWICImagingFactory* wic = win32::wic_factory();
        ID2D1Factory* factory = d2d.factory();
        if (!wic || !factory || w == 0 || h == 0)
            return false;
        if (FAILED(wic->CreateBitmap(w, h, GUID_WICPixelFormat32bppPBGRA, WICBitmapCacheOnLoad, store.put())))
            return false;
        const auto props = D2D1::RenderTargetProperties(
            D2D1_RENDER_TARGET_TYPE_DEFAULT,
            D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED), 96.f, 96.f);
        if (FAILED(factory->CreateWicBitmapRenderTarget(store.get(), &props, target.put()))) {
            store.reset();
            return false;
        }
        width = w;
        height = h;
        serial = win32::next_target_serial();
        return true;
    }

    void hide_tooltip()
    {
        KillTimer(hwnd, tooltip_timer);
        if (tooltip && tooltip_shown) {
            TTTOOLINFOW info{};
            info.cbSize = TTTOOLINFOW_V2_SIZE;
            info.hwnd = hwnd;
            info.uId = 1;
            SendMessageW(tooltip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
        }
        tooltip_shown = false;
    }

    void show_tooltip(const std::string& text)
    {
        if (!tooltip) {
            INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
            InitCommonControlsEx(&icc);
            tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                      0, 0, 0, 0, hwnd, nullptr, win32::resource_module(), nullptr);
            if (!tooltip)
                return;
            TTTOOLINFOW info{};
            info.cbSize = TTTOOLINFOW_V2_SIZE;
            info.uFlags = TTF_TRACK | TTF_ABSOLUTE;
            info.hwnd = hwnd;
            info.uId = 1;
            info.lpszText = const_cast<wchar_t*>(L"");
            SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
            SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, 400);
        }
        std::wstring wide = win32::widen(text);
        TTTOOLINFOW info{};
        info.cbSize = TTTOOLINFOW_V2_SIZE;
        info.hwnd = hwnd;
        info.uId = 1;
        info.lpszText = wide.data();
        SendMessageW(tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
        POINT cursor{};
        GetCursorPos(&cursor);
        SendMessageW(tooltip, TTM_TRACKPOSITION, 0, MAKELPARAM(cursor.x + 12, cursor.y + 20));
        SendMessageW(tooltip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
        tooltip_shown = true;
    }
};

CFrame::CFrame(const CRect& size, VSTGUIEditorInterface*)
    : CViewContainer(size), window_state_(std::make_unique<platform>()), platform_(std::make_unique<platform_frame>())
{
}

CFrame::~CFrame()
{
    if (window_state_->hwnd) {
        SetWindowLongPtrW(window_state_->hwnd, GWLP_USERDATA, 0);
        if (window_state_->tooltip)
            DestroyWindow(window_state_->tooltip);
        DestroyWindow(window_state_->hwnd);
    }
    removeAll(true);
}

bool CFrame::open(void* parent, PlatformType)
{
    if (window_ || !parent || !IsWindow(static_cast<HWND>(parent)))
        return false;
    const int w = static_cast<int>(std::lround(size_.getWidth() * zoom_));
    const int h = static_cast<int>(std::lround(size_.getHeight() * zoom_));
    HWND hwnd = CreateWindowExW(0, frame_class(), L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0,
                                0, w, h, static_cast<HWND>(parent), nullptr, win32::resource_module(), this);
    if (!hwnd)
        return false;
    window_state_->hwnd = hwnd;
    window_ = hwnd;
    attached(nullptr);
    invalid();
    return true;
}

void CFrame::close()
{
    modal_view_ = nullptr;
    focus_view_ = nullptr;
    hover_view_ = nullptr;
    removeAll(true);
    if (isAttached())
        removed(nullptr);
    if (HWND hwnd = window_state_->hwnd) {
        window_state_->hwnd = nullptr;
        window_ = nullptr;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        if (window_state_->tooltip)
            DestroyWindow(std::exchange(window_state_->tooltip, nullptr));
        if (IsWindow(hwnd))
            DestroyWindow(hwnd);
    }
    forget();
}

void CFrame::idle()
{
    invalidateDirtyViews();
    HWND hwnd = window_state_->hwnd;
    if (!hwnd || invalid_.isEmpty())
        return;
    RECT r{static_cast<LONG>(std::floor(invalid_.left * zoom_)), static_cast<LONG>(std::floor(invalid_.top * zoom_)),
           static_cast<LONG>(std::ceil(invalid_.right * zoom_)), static_cast<LONG>(std::ceil(invalid_.bottom * zoom_))};
    invalid_ = CRect();
    InvalidateRect(hwnd, &r, FALSE);
    UpdateWindow(hwnd);
}

bool CFrame::setZoom(double zoom)
{
    if (!(zoom > 0))
        return false;
    zoom_ = zoom;
    if (HWND hwnd = window_state_->hwnd)
        SetWindowPos(hwnd, nullptr, 0, 0, static_cast<int>(std::lround(size_.getWidth() * zoom_)),
                     static_cast<int>(std::lround(size_.getHeight() * zoom_)), SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    invalid();
    return true;
}

void CFrame::setViewSize(const CRect& rect, bool invalidate)
{
    CViewContainer::setViewSize(rect, invalidate);
    setZoom(zoom_);
}

void CFrame::enableTooltips(bool state, uint32 delay)
{
    tooltips_ = state;
    tooltip_delay_ = delay;
    if (!state && window_state_->hwnd)
        window_state_->hide_tooltip();
}

void CFrame::registerKeyboardHook(IKeyboardHook* hook)
{
    if (hook && std::find(hooks_.begin(), hooks_.end(), hook) == hooks_.end())
        hooks_.push_back(hook);
}

void CFrame::unregisterKeyboardHook(IKeyboardHook* hook)
{
    hooks_.erase(std::remove(hooks_.begin(), hooks_.end(), hook), hooks_.end());
}

void CFrame::setFocusView(CView* view)
{
    if (view == focus_view_)
        return;
    CView* old = focus_view_;
    focus_view_ = view;
    if (old)
        old->looseFocus();
    if (view && focus_view_ == view)
        view->takeFocus();
}

bool CFrame::setModalView(CView* view)
{
    if (view && modal_view_)
        return false;
    if (modal_view_) {
        SharedPointer<CView> old = modal_view_;
        modal_view_ = nullptr;
        removeView(old, true);
    }
    if (view) {
        modal_view_ = view;
        view->remember();
        addView(view);
        if (window_state_->hwnd)
            SetFocus(window_state_->hwnd);
    }
    return true;
}

void CFrame::invalidRect(const CRect& rect)
{
    CRect r = rect;
    r.bound(size_);
    if (!r.isEmpty())
        invalid_.unite(r);
}

void CFrame::drawRect(CDrawContext* context, const CRect& updateRect) { CViewContainer::drawRect(context, updateRect); }

void CFrame::onViewRemoved(CView* view)
{
    if (focus_view_ == view)
        focus_view_ = nullptr;
    if (hover_view_ == view) {
        hover_view_ = nullptr;
        if (window_state_->hwnd)
            window_state_->hide_tooltip();
    }
}

CMouseEventResult CFrame::dispatchMouseDown(CPoint where, const CButtonState& buttons)
{
    if (window_state_->hwnd)
        window_state_->hide_tooltip();
    // A click anywhere ends typing in a text field.
    if (focus_view_ && !modal_view_)
        setFocusView(nullptr);
    mouse_down_ = true;
    if (modal_view_) {
        SharedPointer<CView> modal = modal_view_;
        const CMouseEventResult r = modal->onMouseDown(where, buttons);
        if (r == kMouseEventHandled && isChild(modal))
            mouse_down_view_ = modal;
        return r;
    }
    return onMouseDown(where, buttons);
}

CMouseEventResult CFrame::dispatchMouseUp(CPoint where, const CButtonState& buttons)
{
    mouse_down_ = false;
    const CMouseEventResult r = onMouseUp(where, buttons);
    update_hover(where, buttons);
    return r;
}

CMouseEventResult CFrame::dispatchMouseMoved(CPoint where, const CButtonState& buttons)
{
    if (mouse_down_view_)
        return onMouseMoved(where, buttons);
    if (modal_view_) {
        SharedPointer<CView> modal = modal_view_;
        modal->onMouseMoved(where, buttons);
    }
    update_hover(where, buttons);
    return kMouseEventHandled;
}

void CFrame::dispatchMouseCancel()
{
    mouse_down_ = false;
    onMouseCancel();
}

void CFrame::dispatchMouseExited()
{
    if (hover_view_) {
        SharedPointer<CView> old(hover_view_);
        hover_view_ = nullptr;
        CPoint p(-1, -1);
        old->onMouseExited(p, CButtonState());
    }
    if (window_state_->hwnd)
        window_state_->hide_tooltip();
}

void CFrame::update_hover(const CPoint& where, const CButtonState& buttons)
{
    if (mouse_down_view_)
        return;
    CView* view = modal_view_ ? modal_view_.get() : getViewAt(where, true);
    if (view == hover_view_)
        return;
    if (window_state_->hwnd)
        window_state_->hide_tooltip();
    if (hover_view_) {
        SharedPointer<CView> old(hover_view_);
        CPoint p = where;
        old->frameToLocal(p);
        old->onMouseExited(p, buttons);
    }
    hover_view_ = view;
    if (view) {
        SharedPointer<CView> keep(view);
        CPoint p = where;
        view->frameToLocal(p);
        view->onMouseEntered(p, buttons);
        if (tooltips_ && !view->getTooltipText().empty() && window_state_->hwnd)
            SetTimer(window_state_->hwnd, tooltip_timer, tooltip_delay_, nullptr);
    }
}

bool CFrame::dispatchWheel(CPoint where, CMouseWheelAxis axis, float distance, const CButtonState& buttons)
{
    if (modal_view_)
        return true;
    return onWheel(where, axis, distance, buttons);
}

int32 CFrame::dispatchKeyDown(VstKeyCode code)
{
    for (IKeyboardHook* hook : std::vector<IKeyboardHook*>(hooks_))
        if (hook->onKeyDown(code, this) == 1)
            return 1;
    if (modal_view_) {
        SharedPointer<CView> modal = modal_view_;
        return modal->onKeyDown(code);
    }
    if (focus_view_) {
        SharedPointer<CView> focus(focus_view_);
        return focus->onKeyDown(code);
    }
    return -1;
}

int32 CFrame::dispatchKeyUp(VstKeyCode code)
{
    for (IKeyboardHook* hook : std::vector<IKeyboardHook*>(hooks_))
        if (hook->onKeyUp(code, this) == 1)
            return 1;
    if (focus_view_) {
        SharedPointer<CView> focus(focus_view_);
        return focus->onKeyUp(code);
    }
    return -1;
}

void CFrame::paint_now()
{
    platform& p = *window_state_;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(p.hwnd, &ps);
    RECT client{};
    GetClientRect(p.hwnd, &client);
    const UINT w = static_cast<UINT>(std::max<LONG>(client.right, 1)),
               h = static_cast<UINT>(std::max<LONG>(client.bottom, 1));
    if (dc && p.ensure_store(w, h)) {
        const CRect update(ps.rcPaint.left / zoom_, ps.rcPaint.top / zoom_, ps.rcPaint.right / zoom_,
                           ps.rcPaint.bottom / zoom_);
        {
            CDrawContext context(p.target.get(), p.serial, CRect(0, 0, w / zoom_, h / zoom_), zoom_);
            context.beginDraw();
            context.setClipRect(update);
            context.setDrawMode(kAliasing);
            context.setFillColor(kBlackCColor);
            context.drawRect(update, kDrawFilled);
            drawRect(&context, update);
            context.endDraw();
        }
        com_ptr<IWICBitmapLock> lock;
        WICRect all{0, 0, static_cast<INT>(w), static_cast<INT>(h)};
        if (SUCCEEDED(p.store->Lock(&all, WICBitmapLockRead, lock.put()))) {
            UINT size = 0, stride = 0;
            BYTE* bits = nullptr;
            lock->GetStride(&stride);
            if (SUCCEEDED(lock->GetDataPointer(&size, &bits)) && bits && stride == w * 4) {
                BITMAPINFO bi{};
                bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
                bi.bmiHeader.biWidth = static_cast<LONG>(w);
                bi.bmiHeader.biHeight = -static_cast<LONG>(h);
                bi.bmiHeader.biPlanes = 1;
                bi.bmiHeader.biBitCount = 32;
                bi.bmiHeader.biCompression = BI_RGB;
                SetDIBitsToDevice(dc, 0, 0, w, h, 0, 0, 0, h, bits, &bi, DIB_RGB_COLORS);
            }
        }
    }
    EndPaint(p.hwnd, &ps);
}

// A press takes the keyboard focus and the mouse capture, so the release
// and the moves between reach the frame even outside its window.
void CFrame::mouse_pressed(void* window, unsigned message, std::uintptr_t wp, std::intptr_t lp)
{
    HWND hwnd = static_cast<HWND>(window);
    SetFocus(hwnd);
    if (GetCapture() != hwnd)
        SetCapture(hwnd);
    CButtonState buttons = mouse_buttons(GET_KEYSTATE_WPARAM(wp));
    if (message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK)
        buttons |= kDoubleClick;
    dispatchMouseDown(client_point(lp), buttons);
}

void CFrame::mouse_released(void* window, unsigned message, std::uintptr_t wp, std::intptr_t lp)
{
    // The released button is part of the event, as views expect.
    CButtonState buttons = mouse_buttons(GET_KEYSTATE_WPARAM(wp));
    if (message == WM_LBUTTONUP)
        buttons |= kLButton;
    else if (message == WM_RBUTTONUP)
        buttons |= kRButton;
    else if (message == WM_MBUTTONUP)
        buttons |= kMButton;
    else
        buttons |= GET_XBUTTON_WPARAM(wp) == XBUTTON1 ? kButton4 : kButton5;
    dispatchMouseUp(client_point(lp), buttons);

    // The capture ends with the last button held.
    HWND hwnd = static_cast<HWND>(window);
    const WPARAM remaining = GET_KEYSTATE_WPARAM(wp);
    if ((remaining & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2)) == 0 && GetCapture() == hwnd) {
        window_state_->releasing_capture = true;
        ReleaseCapture();
        window_state_->releasing_capture = false;
    }
}

void CFrame::mouse_moved(void* window, std::uintptr_t wp, std::intptr_t lp)
{
    platform& p = *window_state_;
    if (!p.tracking_leave) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, static_cast<HWND>(window), 0};
        p.tracking_leave = TrackMouseEvent(&track) != FALSE;
    }
    dispatchMouseMoved(client_point(lp), mouse_buttons(GET_KEYSTATE_WPARAM(wp)));
}

void CFrame::wheel_turned(void* window, unsigned message, std::uintptr_t wp, std::intptr_t lp)
{
    // Wheel messages carry screen coordinates.
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    ScreenToClient(static_cast<HWND>(window), &pt);
    const float distance = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wp)) / WHEEL_DELTA;
    const CMouseWheelAxis axis = message == WM_MOUSEWHEEL ? kMouseWheelAxisY : kMouseWheelAxisX;
    dispatchWheel(CPoint(pt.x / zoom_, pt.y / zoom_), axis, message == WM_MOUSEWHEEL ? distance : -distance,
                  mouse_buttons(GET_KEYSTATE_WPARAM(wp)));
}

bool CFrame::timer_fired(void* window, std::uintptr_t timer)
{
    if (timer != tooltip_timer)
        return false;
    KillTimer(static_cast<HWND>(window), tooltip_timer);
    if (hover_view_ && tooltips_ && !hover_view_->getTooltipText().empty())
        window_state_->show_tooltip(hover_view_->getTooltipText());
    return true;
}

// The parent window went away with us inside.
void CFrame::window_destroyed(void* window)
{
    platform& p = *window_state_;
    if (p.tooltip)
        DestroyWindow(std::exchange(p.tooltip, nullptr));
    p.hwnd = nullptr;
    window_ = nullptr;
    SetWindowLongPtrW(static_cast<HWND>(window), GWLP_USERDATA, 0);
}

CPoint CFrame::client_point(std::intptr_t lp) const { return CPoint(GET_X_LPARAM(lp) / zoom_, GET_Y_LPARAM(lp) / zoom_); }

std::intptr_t CFrame::onWindowMessage(void* window, unsigned message, std::uintptr_t wp, std::intptr_t lp)
{
    HWND hwnd = static_cast<HWND>(window);
    SharedPointer<CFrame> keep(this);
    switch (message) {
    case WM_PAINT:
        paint_now();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDOWN:
        mouse_pressed(window, message, wp, lp);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_XBUTTONUP:
        mouse_released(window, message, wp, lp);
        return 0;
    case WM_MOUSEMOVE:
        mouse_moved(window, wp, lp);
        return 0;
    case WM_MOUSELEAVE:
        window_state_->tracking_leave = false;
        if (!mouse_down_)
            dispatchMouseExited();
        return 0;
    case WM_CAPTURECHANGED:
        if (!window_state_->releasing_capture && mouse_down_)
            dispatchMouseCancel();
        return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        wheel_turned(window, message, wp, lp);
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (dispatchKeyDown(key_code(wp)) == 1)
            return 0;
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (dispatchKeyUp(key_code(wp)) == 1)
            return 0;
        break;
    case WM_TIMER:
        if (timer_fired(window, wp))
            return 0;
        break;
    case WM_CTLCOLOREDIT:
        if (LRESULT brush = win32::text_field_colors(reinterpret_cast<HWND>(lp), reinterpret_cast<HDC>(wp)))
            return brush;
        break;
    case win32::end_text_edit_message:
        if (auto* edit = dynamic_cast<CTextEdit*>(focus_view_); edit && edit->getPlatformTextEdit() == reinterpret_cast<void*>(wp))
            setFocusView(nullptr);
        return 0;
    case WM_DESTROY:
        window_destroyed(window);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wp, lp);
}

namespace {

LRESULT CALLBACK frame_proc(HWND window, UINT message, WPARAM wp, LPARAM lp)
{
    if (message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        return DefWindowProcW(window, message, wp, lp);
    }
    auto* frame = reinterpret_cast<CFrame*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!frame)
        return DefWindowProcW(window, message, wp, lp);
    return frame->onWindowMessage(window, message, wp, lp);
}

} // namespace

} // namespace VSTGUI
