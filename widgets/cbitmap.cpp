#include "widgets/cbitmap.h"

#include <cmath>

#include "widgets/cdrawcontext.h"
#include "widgets/win32/platformbitmap.h"

namespace VSTGUI {

namespace win32 {

namespace {

class pixel_access : public IPlatformBitmapPixelAccess {
public:
    pixel_access(SharedPointer<platform_bitmap> owner, bool premultiplied)
        : owner_(owner), premultiplied_(premultiplied)
    {
        if (!premultiplied_)
            convert(false);
    }
    ~pixel_access() override
    {
        if (!premultiplied_)
            convert(true);
        owner_->touch();
    }
    std::uint8_t* getAddress() const override { return owner_->data().bgra.data(); }
    uint32 getBytesPerRow() const override { return owner_->data().width * 4; }
    PixelFormat getPixelFormat() const override { return kBGRA; }

private:
    void convert(bool to_premultiplied)
    {
        auto& v = owner_->data().bgra;
        for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
            const unsigned a = v[i + 3];
            if (a == 255)
                continue;
            for (int c = 0; c < 3; ++c) {
                if (to_premultiplied)
                    v[i + c] = static_cast<std::uint8_t>((v[i + c] * a + 127) / 255);
                else
                    v[i + c] = a ? static_cast<std::uint8_t>(std::min(255u, (v[i + c] * 255 + a / 2) / a)) : 0;
            }
        }
    }
    SharedPointer<platform_bitmap> owner_;
    bool premultiplied_;
};

} // namespace

SharedPointer<IPlatformBitmapPixelAccess> platform_bitmap::lockPixels(bool alphaPremultiplied)
{
    if (pixels_.bgra.empty())
        return nullptr;
    return owned<IPlatformBitmapPixelAccess>(new pixel_access(SharedPointer<platform_bitmap>(this), alphaPremultiplied));
}

ID2D1Bitmap* platform_bitmap::device_bitmap(ID2D1RenderTarget* target, std::uint64_t target_serial)
{
    if (pixels_.bgra.empty() || !target)
        return nullptr;
    if (cached_ && cached_serial_ == target_serial && cached_generation_ == generation_)
        return cached_.get();
    cached_.reset();
    const D2D1_BITMAP_PROPERTIES props =
        D2D1::BitmapProperties(D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED), 96.f, 96.f);
    if (FAILED(target->CreateBitmap(D2D1::SizeU(pixels_.width, pixels_.height), pixels_.bgra.data(),
                                    pixels_.width * 4, props, cached_.put()))) {
        cached_.reset();
        return nullptr;
    }
    cached_serial_ = target_serial;
    cached_generation_ = generation_;
    return cached_.get();
}

platform_bitmap* as_platform(CBitmap* bitmap)
{
    return bitmap ? dynamic_cast<platform_bitmap*>(bitmap->getPlatformBitmap()) : nullptr;
}

} // namespace win32

CBitmap::CBitmap() = default;

CBitmap::CBitmap(const CResourceDescription& desc) : resource_(desc)
{
    win32::pixels p;
    if (win32::load_png_resource(desc.name, p))
        platform_ = owned<IPlatformBitmap>(new win32::platform_bitmap(std::move(p)));
}

CBitmap::CBitmap(CCoord width, CCoord height)
{
    const auto w = static_cast<std::uint32_t>(std::max(0.0, std::ceil(width)));
    const auto h = static_cast<std::uint32_t>(std::max(0.0, std::ceil(height)));
    if (w == 0 || h == 0 || w > 16384 || h > 16384)
        return;
    win32::pixels p;
    p.width = w;
    p.height = h;
    p.bgra.assign(std::size_t(w) * h * 4, 0);
    platform_ = owned<IPlatformBitmap>(new win32::platform_bitmap(std::move(p)));
}

CBitmap::CBitmap(SharedPointer<IPlatformBitmap> platformBitmap) : platform_(platformBitmap) {}

CBitmap::~CBitmap() = default;

CCoord CBitmap::getWidth() const
{
    return platform_ ? platform_->getSize().x / platform_->getScaleFactor() : 0;
}

CCoord CBitmap::getHeight() const
{
    return platform_ ? platform_->getSize().y / platform_->getScaleFactor() : 0;
}

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset, float alpha)
{
    if (context)
        context->drawBitmap(this, rect, offset, alpha);
}

SharedPointer<IPlatformBitmapPixelAccess> CBitmapPixelAccess::create(CBitmap* bitmap, bool alphaPremultiplied)
{
    if (!bitmap || !bitmap->getPlatformBitmap())
        return nullptr;
    return bitmap->getPlatformBitmap()->lockPixels(alphaPremultiplied);
}

CNinePartTiledBitmap::CNinePartTiledBitmap(const CResourceDescription& desc, const CNinePartTiledDescription& offsets)
    : CBitmap(desc), offsets_(offsets)
{
}

void CNinePartTiledBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint&, float alpha)
{
    if (!context || !getPlatformBitmap())
        return;
    const CCoord w = getWidth(), h = getHeight();
    const CCoord l = offsets_.left, t = offsets_.top, r = offsets_.right, b = offsets_.bottom;
    // Source columns and rows in units, and the destination ones.
    const CCoord sx[4] = {0, l, w - r, w};
    const CCoord sy[4] = {0, t, h - b, h};
    const CCoord dx[4] = {rect.left, rect.left + l, rect.right - r, rect.right};
    const CCoord dy[4] = {rect.top, rect.top + t, rect.bottom - b, rect.bottom};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const CRect src(sx[col], sy[row], sx[col + 1], sy[row + 1]);
            const CRect dst(dx[col], dy[row], dx[col + 1], dy[row + 1]);
            if (src.isEmpty() || dst.isEmpty())
                continue;
            if (col == 1 || row == 1)
                context->fillRectWithBitmap(this, src, dst, alpha);
            else
                context->drawBitmap(this, dst, src.getTopLeft(), alpha);
        }
    }
}

} // namespace VSTGUI
