#include "widgets/ctextedit.h"

#include <cmath>

#include "widgets/cframe.h"
#include "widgets/win32/platform.h"

namespace VSTGUI {

namespace {

const wchar_t* const owner_property = L"widgets.textedit";
const wchar_t* const proc_property = L"widgets.textedit.proc";
const wchar_t* const brush_property = L"widgets.textedit.brush";

LRESULT CALLBACK field_proc(HWND field, UINT message, WPARAM wp, LPARAM lp)
{
    auto* edit = static_cast<CTextEdit*>(GetPropW(field, owner_property));
    auto* old = reinterpret_cast<WNDPROC>(GetPropW(field, proc_property));
    if (edit) {
        if (message == WM_KEYDOWN && (wp == VK_RETURN || wp == VK_ESCAPE)) {
            edit->requestEnd(wp == VK_ESCAPE);
            return 0;
        }
        if (message == WM_CHAR && (wp == '\r' || wp == 27))
            return 0;
        if (message == WM_GETDLGCODE)
            return DLGC_WANTALLKEYS | CallWindowProcW(old, field, message, wp, lp);
        if (message == WM_KILLFOCUS)
            edit->requestEnd(false);
    }
    return CallWindowProcW(old, field, message, wp, lp);
}

} // namespace

CTextEdit::CTextEdit(const CRect& size, IControlListener* listener, int32 tag, UTF8StringPtr text, CBitmap* background,
                     int32 style)
    : CTextLabel(size, text, background, style)
{
    setListener(listener);
    setTag(tag);
    setWantsFocus(true);
}

CTextEdit::CTextEdit(const CTextEdit& other) : CTextLabel(other) {}

CTextEdit::~CTextEdit() { close_field(false); }

void CTextEdit::setText(const UTF8String& text)
{
    CTextLabel::setText(text);
    if (field_)
        SetWindowTextW(static_cast<HWND>(field_), win32::widen(text).c_str());
}

CMouseEventResult CTextEdit::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    if (CFrame* frame = getFrame(); frame && frame->getFocusView() != this)
        frame->setFocusView(this);
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CTextEdit::takeFocus()
{
    CFrame* frame = getFrame();
    if (field_ || !frame || !frame->getSystemWindow())
        return;
    const double zoom = frame->getZoom();
    CPoint origin = size_.getTopLeft();
    localToFrame(origin);
    CRect r(origin, size_.getSize());
    r.inset(inset_.x, inset_.y);
    const int x = int(std::lround(r.left * zoom)), y = int(std::lround(r.top * zoom));
    const int w = int(std::lround(r.getWidth() * zoom)), h = int(std::lround(r.getHeight() * zoom));
    DWORD style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
    style |= align_ == kCenterText ? ES_CENTER : align_ == kRightText ? ES_RIGHT : ES_LEFT;
    HWND field = CreateWindowExW(0, L"EDIT", win32::widen(text_).c_str(), style, x, y, w, h,
                                 static_cast<HWND>(frame->getSystemWindow()), nullptr, win32::resource_module(), nullptr);
    if (!field)
        return;
    const CFontDesc* font = font_ ? font_.get() : kNormalFont;
    HFONT hfont = CreateFontW(-int(std::lround(font->getSize() * zoom)), 0, 0, 0,
                              (font->getStyle() & kBoldFace) ? FW_BOLD : FW_NORMAL, (font->getStyle() & kItalicFace) != 0,
                              0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              DEFAULT_PITCH, win32::widen(font->getName()).c_str());
    SendMessageW(field, WM_SETFONT, reinterpret_cast<WPARAM>(hfont), FALSE);
    const CColor back = back_color_.alpha ? back_color_ : CColor(38, 38, 38, 255);
    field_brush_ = CreateSolidBrush(RGB(back.red, back.green, back.blue));
    SetPropW(field, owner_property, this);
    SetPropW(field, brush_property, field_brush_);
    SetPropW(field, proc_property, reinterpret_cast<HANDLE>(GetWindowLongPtrW(field, GWLP_WNDPROC)));
    SetWindowLongPtrW(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&field_proc));
    field_ = field;
    field_font_ = hfont;
    cancel_ = false;
    beginEdit();
    SetFocus(field);
    SendMessageW(field, EM_SETSEL, 0, -1);
    invalid();
}

void CTextEdit::requestEnd(bool cancel)
{
    cancel_ = cancel_ || cancel;
    if (CFrame* frame = getFrame(); frame && frame->getSystemWindow())
        PostMessageW(static_cast<HWND>(frame->getSystemWindow()), win32::end_text_edit_message,
                     reinterpret_cast<WPARAM>(field_), 0);
}

void CTextEdit::looseFocus() { close_field(!cancel_); }

bool CTextEdit::removed(CView* parent)
{
    close_field(false);
    return CTextLabel::removed(parent);
}

void CTextEdit::close_field(bool take_text)
{
    if (!field_)
        return;
    HWND field = static_cast<HWND>(std::exchange(field_, nullptr));
    UTF8String typed;
    if (take_text) {
        const int n = GetWindowTextLengthW(field);
        std::wstring w(static_cast<std::size_t>(n) + 1, L'\0');
        GetWindowTextW(field, w.data(), n + 1);
        w.resize(static_cast<std::size_t>(n));
        typed = win32::narrow(w);
    }
    RemovePropW(field, owner_property);
    SetWindowLongPtrW(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetPropW(field, proc_property)));
    RemovePropW(field, proc_property);
    RemovePropW(field, brush_property);
    DestroyWindow(field);
    DeleteObject(static_cast<HFONT>(std::exchange(field_font_, nullptr)));
    DeleteObject(static_cast<HBRUSH>(std::exchange(field_brush_, nullptr)));
    SharedPointer<CControl> keep(this);
    if (take_text && typed != text_) {
        CTextLabel::setText(typed);
        valueChanged();
    }
    endEdit();
    invalid();
    if (CFrame* frame = getFrame(); frame && frame->getFocusView() == this)
        frame->setFocusView(nullptr);
}

void CTextEdit::draw(CDrawContext* context)
{
    drawBack(context);
    // While the field is open it shows the text itself.
    if (!field_)
        drawPlatformText(context, text_);
    setDirty(false);
}

namespace win32 {

LRESULT text_field_colors(HWND field, HDC dc)
{
    auto* edit = static_cast<CTextEdit*>(GetPropW(field, owner_property));
    if (!edit)
        return 0;
    const CColor back = edit->getBackColor().alpha ? edit->getBackColor() : CColor(38, 38, 38, 255);
    const CColor text = edit->getFontColor();
    SetTextColor(dc, RGB(text.red, text.green, text.blue));
    SetBkColor(dc, RGB(back.red, back.green, back.blue));
    return reinterpret_cast<LRESULT>(GetPropW(field, brush_property));
}

} // namespace win32

} // namespace VSTGUI
