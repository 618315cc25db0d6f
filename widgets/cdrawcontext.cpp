#include "widgets/cdrawcontext.h"

#include <cmath>

#include "widgets/win32/platformbitmap.h"

namespace VSTGUI {

using win32::com_ptr;

namespace {

D2D1_COLOR_F to_d2d(const CColor& c, float alpha)
{
    return D2D1::ColorF(c.red / 255.f, c.green / 255.f, c.blue / 255.f, c.alpha / 255.f * alpha);
}

D2D1_RECT_F to_d2d(const CRect& r)
{
    return D2D1::RectF(float(r.left), float(r.top), float(r.right), float(r.bottom));
}

bool whole(double v) { return v >= 1 && std::abs(v - std::round(v)) < 1e-9; }

} // namespace

CDrawContext::CDrawContext(ID2D1RenderTarget* target, std::uint64_t target_serial, const CRect& surface, double scale)
    : surface_(surface), scale_(scale > 0 ? scale : 1)
{
    setTarget(target, target_serial);
    state_.clip = surface_;
}

CDrawContext::~CDrawContext()
{
    if (drawing_)
        endDraw();
    if (brush_)
        brush_->Release();
}

void CDrawContext::setTarget(ID2D1RenderTarget* target, std::uint64_t serial)
{
    if (brush_) {
        brush_->Release();
        brush_ = nullptr;
    }
    target_ = target;
    serial_ = serial;
    if (target_)
        target_->CreateSolidColorBrush(D2D1::ColorF(0, 0, 0, 1), &brush_);
}

void CDrawContext::beginDraw()
{
    if (!target_ || drawing_)
        return;
    target_->BeginDraw();
    drawing_ = true;
    apply_transform();
    apply_clip();
}

void CDrawContext::endDraw()
{
    if (!drawing_)
        return;
    pop_clip();
    target_->EndDraw();
    drawing_ = false;
}

void CDrawContext::setFont(const CFontDesc* font, CCoord size, int32 style)
{
    if (!font)
        return;
    state_.font = *font;
    if (size > 0)
        state_.font.setSize(size);
    if (style >= 0)
        state_.font.setStyle(style);
}

void CDrawContext::setClipRect(const CRect& clip)
{
    CRect c = clip;
    c.offset(state_.offset);
    c.bound(surface_);
    state_.clip = c;
    apply_clip();
}

CRect& CDrawContext::getClipRect(CRect& clip) const
{
    clip = state_.clip;
    clip.offset(-state_.offset.x, -state_.offset.y);
    return clip;
}

void CDrawContext::resetClipRect()
{
    state_.clip = surface_;
    apply_clip();
}

void CDrawContext::setOffset(const CPoint& offset)
{
    state_.offset = offset;
    apply_transform();
}

void CDrawContext::saveGlobalState() { saved_.push_back(state_); }

void CDrawContext::restoreGlobalState()
{
    if (saved_.empty())
        return;
    const CRect old_clip = state_.clip;
    state_ = saved_.back();
    saved_.pop_back();
    apply_transform();
    if (old_clip != state_.clip)
        apply_clip();
}

void CDrawContext::apply_transform()
{
    if (!drawing_)
        return;
    target_->SetTransform(D2D1::Matrix3x2F(float(scale_), 0, 0, float(scale_), float(state_.offset.x * scale_),
                                           float(state_.offset.y * scale_)));
}

void CDrawContext::pop_clip()
{
    if (clip_pushed_) {
        target_->PopAxisAlignedClip();
        clip_pushed_ = false;
    }
}

void CDrawContext::apply_clip()
{
    if (!drawing_)
        return;
    pop_clip();
    // The clip is pushed in device pixels, whole ones so that aliased edges
    // stay where they are.
    CRect device(state_.clip.left * scale_, state_.clip.top * scale_, state_.clip.right * scale_,
                 state_.clip.bottom * scale_);
    device.left = std::round(device.left);
    device.top = std::round(device.top);
    device.right = std::round(device.right);
    device.bottom = std::round(device.bottom);
    target_->SetTransform(D2D1::Matrix3x2F::Identity());
    target_->PushAxisAlignedClip(to_d2d(device), D2D1_ANTIALIAS_MODE_ALIASED);
    clip_pushed_ = true;
    apply_transform();
}

void CDrawContext::apply_antialias()
{
    target_->SetAntialiasMode(state_.draw_mode.modeIgnoringIntegralMode() == kAntiAliasing
                                  ? D2D1_ANTIALIAS_MODE_PER_PRIMITIVE
                                  : D2D1_ANTIALIAS_MODE_ALIASED);
}

ID2D1SolidColorBrush* CDrawContext::brush(const CColor& c)
{
    if (brush_)
        brush_->SetColor(to_d2d(c, state_.alpha));
    return brush_;
}

void CDrawContext::drawLine(const CPoint& start, const CPoint& end)
{
    if (!drawing_ || !brush_)
        return;
    apply_antialias();
    CPoint a = start, b = end;
    // A line of an odd number of device pixels lies on pixel centres.
    const long device_width = std::lround(state_.line_width * scale_);
    if (state_.draw_mode.modeIgnoringIntegralMode() == kAliasing && (device_width % 2) == 1) {
        const double half = 0.5 / scale_;
        a.offset(half, half);
        b.offset(half, half);
    }
    target_->DrawLine(D2D1::Point2F(float(a.x), float(a.y)), D2D1::Point2F(float(b.x), float(b.y)),
                      brush(state_.frame), float(state_.line_width));
}

void CDrawContext::drawRect(const CRect& rect, CDrawStyle style)
{
    if (!drawing_ || !brush_ || rect.isEmpty())
        return;
    apply_antialias();
    if (style == kDrawFilled || style == kDrawFilledAndStroked)
        target_->FillRectangle(to_d2d(rect), brush(state_.fill));
    if (style == kDrawStroked || style == kDrawFilledAndStroked) {
        CRect r = rect;
        const double half = state_.line_width / 2;
        r.inset(half, half);
        target_->DrawRectangle(to_d2d(r), brush(state_.frame), float(state_.line_width));
    }
}

void CDrawContext::clearRect(const CRect& rect)
{
    if (!drawing_)
        return;
    saveGlobalState();
    setClipRect(rect);
    target_->Clear(D2D1::ColorF(0, 0, 0, 0));
    restoreGlobalState();
}

void CDrawContext::draw_text(const UTF8String& text, bool antialias,
                             const std::function<CPoint(double width, double height, double baseline)>& origin)
{
    if (!drawing_ || !brush_ || text.empty())
        return;
    com_ptr<IDWriteTextLayout> layout = win32::text_layout(text, state_.font);
    if (!layout)
        return;
    const win32::text_metrics m = win32::measure(layout.get());
    const CPoint at = origin(m.width, m.height, m.baseline);
    target_->SetTextAntialiasMode(antialias ? D2D1_TEXT_ANTIALIAS_MODE_GRAYSCALE : D2D1_TEXT_ANTIALIAS_MODE_ALIASED);
    target_->DrawTextLayout(D2D1::Point2F(float(at.x), float(at.y)), layout.get(), brush(state_.font_color));
}

void CDrawContext::drawString(const UTF8String& text, const CPoint& baseline, bool antialias)
{
    draw_text(text, antialias, [&](double, double, double base) { return CPoint(baseline.x, baseline.y - base); });
}

void CDrawContext::drawString(const UTF8String& text, const CRect& rect, CHoriTxtAlign align, bool antialias)
{
    if (!drawing_ || text.empty())
        return;
    saveGlobalState();
    CRect clip;
    getClipRect(clip);
    setClipRect(clip.bound(rect));
    draw_text(text, antialias, [&](double width, double height, double) {
        double x = rect.left;
        if (align == kCenterText)
            x = rect.left + (rect.getWidth() - width) / 2;
        else if (align == kRightText)
            x = rect.right - width;
        return CPoint(x, rect.top + (rect.getHeight() - height) / 2);
    });
    restoreGlobalState();
}

CCoord CDrawContext::getStringWidth(const UTF8String& text) { return state_.font.getStringWidth(text); }

void CDrawContext::drawBitmap(CBitmap* bitmap, const CRect& rect, const CPoint& offset, float alpha)
{
    win32::platform_bitmap* pb = win32::as_platform(bitmap);
    if (!drawing_ || !pb || rect.isEmpty())
        return;
    ID2D1Bitmap* device = pb->device_bitmap(target_, serial_);
    if (!device)
        return;
    const double s = pb->getScaleFactor();
    const CPoint px = pb->getSize();
    CRect src(offset.x * s, offset.y * s, (offset.x + rect.getWidth()) * s, (offset.y + rect.getHeight()) * s);
    CRect dst = rect;
    // Parts outside the bitmap are not drawn.
    if (src.right > px.x) {
        dst.right -= (src.right - px.x) / s;
        src.right = px.x;
    }
    if (src.bottom > px.y) {
        dst.bottom -= (src.bottom - px.y) / s;
        src.bottom = px.y;
    }
    if (src.isEmpty() || dst.isEmpty())
        return;
    // Whole-number enlargements keep their pixels sharp.
    const double zx = dst.getWidth() * scale_ / src.getWidth(), zy = dst.getHeight() * scale_ / src.getHeight();
    const auto mode = whole(zx) && whole(zy) ? D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR
                                             : D2D1_BITMAP_INTERPOLATION_MODE_LINEAR;
    const D2D1_RECT_F d = to_d2d(dst), sr = to_d2d(src);
    target_->DrawBitmap(device, &d, alpha * state_.alpha, mode, &sr);
}

void CDrawContext::fillRectWithBitmap(CBitmap* bitmap, const CRect& src, const CRect& dst, float alpha)
{
    win32::platform_bitmap* pb = win32::as_platform(bitmap);
    if (!drawing_ || !pb || src.isEmpty() || dst.isEmpty())
        return;
    ID2D1Bitmap* device = pb->device_bitmap(target_, serial_);
    if (!device)
        return;
    const double s = pb->getScaleFactor();
    const auto l = static_cast<UINT32>(std::lround(src.left * s)), t = static_cast<UINT32>(std::lround(src.top * s));
    const auto w = static_cast<UINT32>(std::lround(src.getWidth() * s)),
               h = static_cast<UINT32>(std::lround(src.getHeight() * s));
    if (w == 0 || h == 0)
        return;
    com_ptr<ID2D1Bitmap> part;
    const D2D1_BITMAP_PROPERTIES props =
        D2D1::BitmapProperties(D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED), 96.f, 96.f);
    if (FAILED(target_->CreateBitmap(D2D1::SizeU(w, h), props, part.put())))
        return;
    const D2D1_POINT_2U at = D2D1::Point2U(0, 0);
    const D2D1_RECT_U from = D2D1::RectU(l, t, l + w, t + h);
    if (FAILED(part->CopyFromBitmap(&at, device, &from)))
        return;
    com_ptr<ID2D1BitmapBrush> fill;
    const auto brush_props =
        D2D1::BitmapBrushProperties(D2D1_EXTEND_MODE_WRAP, D2D1_EXTEND_MODE_WRAP,
                                    D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR);
    if (FAILED(target_->CreateBitmapBrush(part.get(), brush_props, fill.put())))
        return;
    fill->SetOpacity(alpha * state_.alpha);
    fill->SetTransform(D2D1::Matrix3x2F::Scale(float(1 / s), float(1 / s)) *
                       D2D1::Matrix3x2F::Translation(float(dst.left), float(dst.top)));
    apply_antialias();
    target_->SetAntialiasMode(D2D1_ANTIALIAS_MODE_ALIASED);
    target_->FillRectangle(to_d2d(dst), fill.get());
}

} // namespace VSTGUI
