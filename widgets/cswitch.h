// A switch of several positions side by side, drawn from a bitmap that holds
// one image per position, stacked vertically.
#pragma once

#include "widgets/ccontrol.h"

namespace VSTGUI {

class CHorizontalSwitch : public CControl {
public:
    CHorizontalSwitch(const CRect& size, IControlListener* listener, int32 tag, int32 subPixmaps,
                      CCoord heightOfOneImage, int32 iMaxPositions, CBitmap* background,
                      const CPoint& offset = CPoint(0, 0));
    CHorizontalSwitch(const CHorizontalSwitch& other) = default;

    int32 getNumSubPixmaps() const { return sub_pixmaps_; }
    CCoord getHeightOfOneImage() const { return image_height_; }
    // The sub-image shown for the current value.
    int32 getImageIndex() const;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    CView* newCopy() const override { return new CHorizontalSwitch(*this); }

private:
    void set_from(const CPoint& where);

    int32 sub_pixmaps_;
    CCoord image_height_;
    int32 positions_;
    CPoint offset_;
    float start_value_ = 0;
};

} // namespace VSTGUI
