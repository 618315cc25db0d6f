#include "editor/cklimagepreview.h"

#include <cstring>
#include <exception>
#include <limits>

#include "core/framework/log.h"
#include "widgets/cdrawcontext.h"

namespace kl1 {

using namespace VSTGUI;

namespace {

// Where alpha, red, green and blue go in a bitmap pixel of that order.
struct byte_places {
    int a, r, g, b;
};

byte_places places_of(IPlatformBitmapPixelAccess::PixelFormat format)
{
    switch (format) {
    case IPlatformBitmapPixelAccess::kARGB: return {0, 1, 2, 3};
    case IPlatformBitmapPixelAccess::kRGBA: return {3, 0, 1, 2};
    case IPlatformBitmapPixelAccess::kABGR: return {0, 3, 2, 1};
    case IPlatformBitmapPixelAccess::kBGRA: break;
    }
    return {3, 2, 1, 0};
}

// A channel scaled to a byte, truncated; values beyond the type's range
// (and NaN) end at the nearer end instead of wrapping.
std::uint8_t to_byte(float scaled)
{
    if (!(scaled > 0.f))
        return 0;
    if (scaled >= 255.f)
        return 255;
    return static_cast<std::uint8_t>(scaled);
}

// Writes the picture upright into rows of 8-bit pixels.
template <typename Channel, typename Scale>
void write_rows(const kl1::image& picture, std::uint8_t* out, std::size_t out_stride, byte_places at, Scale scale)
{
    for (std::int64_t i = 0; i < picture.height; ++i) {
        const std::uint8_t* src = picture.row(picture.bottom_up ? picture.height - 1 - i : i);
        std::uint8_t* dst = out + static_cast<std::size_t>(i) * out_stride;
        for (std::int64_t x = 0; x < picture.width; ++x, src += sizeof(Channel[4]), dst += 4) {
            Channel c[4];   // alpha, red, green, blue
            std::memcpy(c, src, sizeof c);
            dst[at.a] = scale(c[0]);
            dst[at.r] = scale(c[1]);
            dst[at.g] = scale(c[2]);
            dst[at.b] = scale(c[3]);
        }
    }
}

void write_pixels(const kl1::image& picture, IPlatformBitmapPixelAccess& access)
{
    std::uint8_t* out = access.getAddress();
    const std::size_t stride = access.getBytesPerRow();
    const byte_places at = places_of(access.getPixelFormat());
    switch (picture.pixel_type) {
    case pixel_argb8:
        write_rows<std::uint8_t>(picture, out, stride, at, [](std::uint8_t v) { return v; });
        break;
    case pixel_argb16:
        write_rows<std::uint16_t>(picture, out, stride, at, [](std::uint16_t v) { return to_byte(v * (1.f / 256.f)); });
        break;
    case pixel_argb16_ae:
        write_rows<std::uint16_t>(picture, out, stride, at,
                                  [](std::uint16_t v) { return to_byte(v * (255.f / 32768.f)); });
        break;
    case pixel_argb32f:
        write_rows<float>(picture, out, stride, at, [](float v) { return to_byte(v * 255.f); });
        break;
    default: break;
    }
}

// A frame whose rows can be read: pixel types 0 to 3 (the preview's
// conversion covers no other), and rows at least a packed row apart.
bool readable(const kl1::image& frame)
{
    if (frame.pixel_type < pixel_argb8 || frame.pixel_type > pixel_argb32f || frame.width < 0 || frame.height < 0)
        return false;
    if (frame.width == 0 || frame.height == 0)
        return true;
    if (!frame.pixels || frame.stride == std::numeric_limits<std::int64_t>::min())
        return false;
    const std::int64_t gap = frame.stride < 0 ? -frame.stride : frame.stride;
    return gap / bytes_per_pixel(frame.pixel_type) >= frame.width;
}

} // namespace

CKLImagePreview::CKLImagePreview(const CRect& size, std::weak_ptr<icomponent_v1> owner)
    : CView(size), component(std::move(owner))
{
    image.pixel_type = -1;
}

CKLImagePreview::CKLImagePreview(const CKLImagePreview& other)
    : CView(other), display_transform(other.display_transform), component(other.component)
{
    // The copy makes a bitmap of its own at its first idle turn: a shared one
    // would take the other view's scale.
    setBackground(nullptr);
    image.pixel_type = -1;
    if (other.image.pixel_type != -1) {
        kl1::image::copy_from(image, other.image);
        frame_pending = true;
    }
}

void CKLImagePreview::setImage(const kl1::image& frame)
{
    if (!readable(frame)) {
        kl1::log("Preview: frame refused (pixel type {}, {} x {}, stride {})", frame.pixel_type, frame.width,
                 frame.height, frame.stride);
        return;
    }
    const bool was_bottom_up = image.bottom_up;
    try {
        kl1::image::copy_from(image, frame);
    } catch (const std::exception& e) {
        // The previous copy is untouched but for its orientation.
        image.bottom_up = was_bottom_up;
        kl1::log("Preview: frame of {} x {} not copied: {}", frame.width, frame.height, e.what());
        return;
    }
    // Only the first frame fits the zoom; later ones keep the user's.
    CView* container = getParentView();
    auto* scroll = dynamic_cast<CKLScrollView*>(container ? container->getParentView() : nullptr);
    if (scroll && !(scroll->getZoom() > 0)) {
        const double fit = fitScale(double(image.width), double(image.height), getWidth(), getHeight());
        if (fit > 0) {
            scroll->setZoom(fit * CKLScrollView::kFitShare);
            scroll->applyZoom(CPoint(-1, -1));
        }
    }
    frame_pending = true;
}

void CKLImagePreview::updateBitmap()
{
    if (!frame_pending)
        return;
    frame_pending = false;
    const std::shared_ptr<icomponent_v1> owner = component.lock();
    if (!owner || image.pixel_type == -1 || !isAttached() || !isVisible())
        return;
    // The host converts float frames only.
    if (display_transform && image.pixel_type == pixel_argb32f) {
        if (const std::shared_ptr<ihost_v1> host = owner->get_host(); host && host->has_display_transform())
            host->to_display_colors(image);
    }
    auto bitmap = makeOwned<CBitmap>(double(image.width), double(image.height));
    IPlatformBitmap* platform = bitmap->getPlatformBitmap();
    if (!platform)
        return;
    // Straight colours go in; closing the access premultiplies them.
    if (auto access = CBitmapPixelAccess::create(bitmap, false))
        write_pixels(image, *access);
    const double fit = fitScale(double(image.width), double(image.height), getWidth(), getHeight());
    if (fit > 0)
        platform->setScaleFactor(1 / fit);
    setBackground(bitmap);
}

void CKLImagePreview::draw(CDrawContext* context)
{
    setDirty(false);
    CBitmap* bitmap = getBackground();
    if (!bitmap)
        return;
    CRect where(0, 0, bitmap->getWidth(), bitmap->getHeight());
    where.centerInside(getViewSize());
    bitmap->draw(context, where, CPoint(0, 0), 1.f);
}

void CKLImagePreview::setViewSize(const CRect& rect, bool invalid)
{
    if (CBitmap* bitmap = getBackground(); bitmap && bitmap->getPlatformBitmap()) {
        IPlatformBitmap* platform = bitmap->getPlatformBitmap();
        const CPoint pixels = platform->getSize();
        const double fit = fitScale(pixels.x, pixels.y, rect.getWidth(), rect.getHeight());
        if (fit > 0)
            platform->setScaleFactor(1 / fit);
    }
    CView::setViewSize(rect, invalid);
}

CRect CKLImagePreview::getContentSize() const
{
    return CRect(0, 0, double(image.width), double(image.height));
}

void CKLImagePreview::setDisplayTransform(bool on)
{
    if (on == display_transform)
        return;
    display_transform = on;
    setDirty(true);
}

} // namespace kl1
