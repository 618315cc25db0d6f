#include "widgets/coffscreencontext.h"

#include <cmath>
#include <cstring>

#include "widgets/win32/platformbitmap.h"

namespace VSTGUI {

using win32::com_ptr;

struct COffscreenContext::surface {
    win32::d2d_use d2d;   // first: released after the render target
    com_ptr<IWICBitmap> pixels;
    com_ptr<ID2D1RenderTarget> target;
    std::uint32_t width = 0, height = 0;
    std::uint64_t serial = 0;
};

SharedPointer<COffscreenContext> COffscreenContext::create(CFrame*, CCoord width, CCoord height, double scaleFactor)
{
    if (!(width > 0) || !(height > 0) || !(scaleFactor > 0))
        return nullptr;
    const auto w = static_cast<std::uint32_t>(std::ceil(width * scaleFactor));
    const auto h = static_cast<std::uint32_t>(std::ceil(height * scaleFactor));
    IWICImagingFactory* wic = win32::wic_factory();
    if (!wic || w == 0 || h == 0 || w > 16384 || h > 16384)
        return nullptr;
    auto s = std::make_unique<surface>();
    ID2D1Factory* d2d = s->d2d.factory();
    if (!d2d)
        return nullptr;
    s->width = w;
    s->height = h;
    if (FAILED(wic->CreateBitmap(w, h, GUID_WICPixelFormat32bppPBGRA, WICBitmapCacheOnLoad, s->pixels.put())))
        return nullptr;
    const D2D1_RENDER_TARGET_PROPERTIES props = D2D1::RenderTargetProperties(
        D2D1_RENDER_TARGET_TYPE_DEFAULT, D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED),
        96.f, 96.f);
    if (FAILED(d2d->CreateWicBitmapRenderTarget(s->pixels.get(), &props, s->target.put())))
        return nullptr;
    s->serial = win32::next_target_serial();
    return owned(new COffscreenContext(s.release(), CRect(0, 0, width, height), scaleFactor));
}

COffscreenContext::COffscreenContext(surface* s, const CRect& units, double scale)
    : CDrawContext(s->target.get(), s->serial, units, scale), surface_(s)
{
}

COffscreenContext::~COffscreenContext()
{
    endDraw();
    setTarget(nullptr, 0);
    delete surface_;
}

void COffscreenContext::beginDraw()
{
    CDrawContext::beginDraw();
    if (surface_->target)
        surface_->target->Clear(D2D1::ColorF(0, 0, 0, 0));
}

void COffscreenContext::endDraw()
{
    CDrawContext::endDraw();
    if (!surface_->pixels)
        return;
    win32::pixels p;
    p.width = surface_->width;
    p.height = surface_->height;
    p.bgra.resize(std::size_t(p.width) * p.height * 4);
    if (FAILED(surface_->pixels->CopyPixels(nullptr, p.width * 4, static_cast<UINT>(p.bgra.size()), p.bgra.data())))
        return;
    auto platform = owned<IPlatformBitmap>(new win32::platform_bitmap(std::move(p)));
    platform->setScaleFactor(getScaleFactor());
    bitmap_ = makeOwned<CBitmap>(platform);
}

} // namespace VSTGUI
