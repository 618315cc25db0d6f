#include "widgets/cswitch.h"

#include <algorithm>
#include <cmath>

#include "widgets/cdrawcontext.h"

namespace VSTGUI {

CHorizontalSwitch::CHorizontalSwitch(const CRect& size, IControlListener* listener, int32 tag, int32 subPixmaps,
                                     CCoord heightOfOneImage, int32 iMaxPositions, CBitmap* background,
                                     const CPoint& offset)
    : CControl(size, listener, tag, background),
      sub_pixmaps_(std::max(1, subPixmaps)),
      image_height_(heightOfOneImage),
      positions_(std::max(1, iMaxPositions)),
      offset_(offset)
{
}

int32 CHorizontalSwitch::getImageIndex() const
{
    return static_cast<int32>(std::floor(getValueNormalized() * (sub_pixmaps_ - 1) + 0.5f));
}

void CHorizontalSwitch::draw(CDrawContext* context)
{
    if (CBitmap* bg = getBackground())
        bg->draw(context, size_, CPoint(offset_.x, offset_.y + getImageIndex() * image_height_));
    setDirty(false);
}

void CHorizontalSwitch::set_from(const CPoint& where)
{
    const CCoord cell = size_.getWidth() / positions_;
    const int32 pos = std::clamp(static_cast<int32>(std::floor((where.x - size_.left) / cell)), 0, positions_ - 1);
    changeValueNormalized(positions_ > 1 ? float(pos) / float(positions_ - 1) : 0.f);
}

CMouseEventResult CHorizontalSwitch::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    SharedPointer<CControl> keep(this);
    start_value_ = value_;
    beginEdit();
    set_from(where);
    return kMouseEventHandled;
}

CMouseEventResult CHorizontalSwitch::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (isEditing() && buttons.isLeftButton())
        set_from(where);
    return kMouseEventHandled;
}

CMouseEventResult CHorizontalSwitch::onMouseUp(CPoint&, const CButtonState&)
{
    if (isEditing())
        endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CHorizontalSwitch::onMouseCancel()
{
    if (isEditing()) {
        SharedPointer<CControl> keep(this);
        changeValue(start_value_);
        endEdit();
    }
    return kMouseEventHandled;
}

} // namespace VSTGUI
