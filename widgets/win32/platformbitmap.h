// The pixel store behind a CBitmap and its device copy for Direct2D.
#pragma once

#include "widgets/cbitmap.h"
#include "widgets/win32/platform.h"

namespace VSTGUI::win32 {

class platform_bitmap : public IPlatformBitmap {
public:
    explicit platform_bitmap(pixels p) : pixels_(std::move(p)) {}

    CPoint getSize() const override { return {double(pixels_.width), double(pixels_.height)}; }
    double getScaleFactor() const override { return scale_; }
    void setScaleFactor(double factor) override
    {
        if (factor > 0)
            scale_ = factor;
    }
    SharedPointer<IPlatformBitmapPixelAccess> lockPixels(bool alphaPremultiplied) override;

    const pixels& data() const { return pixels_; }
    pixels& data() { return pixels_; }
    // Marks the pixels changed, so that device copies are made again.
    void touch() { ++generation_; }

    // The device bitmap for the render target with that serial.
    ID2D1Bitmap* device_bitmap(ID2D1RenderTarget* target, std::uint64_t target_serial);

private:
    pixels pixels_;
    double scale_ = 1.0;
    std::uint64_t generation_ = 0;
    std::uint64_t cached_serial_ = 0;
    std::uint64_t cached_generation_ = ~std::uint64_t(0);
    com_ptr<ID2D1Bitmap> cached_;
};

platform_bitmap* as_platform(CBitmap* bitmap);

} // namespace VSTGUI::win32
