// Bitmaps: pixels with a scale factor (pixels per view unit), loaded from
// PNG resources or made empty, with pixel access; and the nine-part tiled
// bitmap whose corners stay fixed while edges and centre are tiled.
#pragma once

#include <cstdint>
#include <memory>

#include "widgets/cresourcedescription.h"
#include "widgets/crect.h"

namespace VSTGUI {

class CDrawContext;

class IPlatformBitmapPixelAccess : public CBaseObject {
public:
    enum PixelFormat { kARGB, kRGBA, kABGR, kBGRA };
    virtual std::uint8_t* getAddress() const = 0;
    virtual uint32 getBytesPerRow() const = 0;
    virtual PixelFormat getPixelFormat() const = 0;
};

class IPlatformBitmap : public CBaseObject {
public:
    // Size in pixels.
    virtual CPoint getSize() const = 0;
    virtual double getScaleFactor() const = 0;
    virtual void setScaleFactor(double factor) = 0;
    // Direct access to the pixels until the access object is released;
    // with alphaPremultiplied false the colours are un-premultiplied while
    // the access lasts.
    virtual SharedPointer<IPlatformBitmapPixelAccess> lockPixels(bool alphaPremultiplied) = 0;
};

class CBitmap : public CBaseObject {
public:
    CBitmap();
    // Loads the PNG resource of that name; stays empty when it is missing or
    // damaged.
    explicit CBitmap(const CResourceDescription& desc);
    // An empty (transparent) bitmap of width × height pixels.
    CBitmap(CCoord width, CCoord height);
    explicit CBitmap(SharedPointer<IPlatformBitmap> platformBitmap);
    ~CBitmap() override;

    // Size in view units: pixels divided by the scale factor.
    CCoord getWidth() const;
    CCoord getHeight() const;
    CPoint getSize() const { return {getWidth(), getHeight()}; }

    IPlatformBitmap* getPlatformBitmap() const { return platform_.get(); }
    void setPlatformBitmap(SharedPointer<IPlatformBitmap> bitmap) { platform_ = bitmap; }
    const CResourceDescription& getResourceDescription() const { return resource_; }

    virtual void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0),
                      float alpha = 1.f);

private:
    CResourceDescription resource_;
    SharedPointer<IPlatformBitmap> platform_;
};

// Pixel access of a bitmap (null when it has no pixels).
class CBitmapPixelAccess {
public:
    static SharedPointer<IPlatformBitmapPixelAccess> create(CBitmap* bitmap, bool alphaPremultiplied = true);
};

struct CNinePartTiledDescription {
    CCoord left = 0;
    CCoord top = 0;
    CCoord right = 0;
    CCoord bottom = 0;
    CNinePartTiledDescription() = default;
    CNinePartTiledDescription(CCoord l, CCoord t, CCoord r, CCoord b) : left(l), top(t), right(r), bottom(b) {}
};

class CNinePartTiledBitmap : public CBitmap {
public:
    CNinePartTiledBitmap(const CResourceDescription& desc, const CNinePartTiledDescription& offsets);
    const CNinePartTiledDescription& getPartOffsets() const { return offsets_; }
    void setPartOffsets(const CNinePartTiledDescription& offsets) { offsets_ = offsets; }

    // Fills rect: corners as they are, edges and centre repeated.
    void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0),
              float alpha = 1.f) override;

private:
    CNinePartTiledDescription offsets_;
};

} // namespace VSTGUI
