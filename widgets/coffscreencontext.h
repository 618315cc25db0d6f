// Drawing into a bitmap instead of a window.
#pragma once

#include "widgets/cdrawcontext.h"

namespace VSTGUI {

class CFrame;

class COffscreenContext : public CDrawContext {
public:
    // Null when the system cannot draw offscreen. The bitmap measures
    // width × height units at scaleFactor pixels per unit.
    static SharedPointer<COffscreenContext> create(CFrame* frame, CCoord width, CCoord height,
                                                   double scaleFactor = 1.);
    ~COffscreenContext() override;

    void beginDraw() override;
    // Ends drawing and copies the result into the bitmap.
    void endDraw() override;
    CBitmap* getBitmap() const { return bitmap_.get(); }

private:
    struct surface;
    COffscreenContext(surface* s, const CRect& units, double scale);
    surface* surface_;
    SharedPointer<CBitmap> bitmap_;
};

} // namespace VSTGUI
