#include "editor/csimpleslider.h"

#include "widgets/cdrawcontext.h"

namespace kl1 {

using namespace VSTGUI;

CSimpleSlider::CSimpleSlider(const CRect& size, IControlListener* listener, std::int32_t tag, std::int32_t iMinPos,
                             std::int32_t iMaxPos, CBitmap* handle)
    : CHorizontalSlider(size, listener, tag, iMinPos, iMaxPos, handle, nullptr, CPoint(0, 0), kLeft)
{
    setSliderMode(Mode::kTouch);
}

bool CSimpleSlider::linked_drag(const CButtonState& buttons) const
{
    return linked_slider && buttons.isLeftButton() && (buttons.getModifierState() & kControl);
}

void CSimpleSlider::draw(CDrawContext* context)
{
    const CRect& r = getViewSize();
    if (centre_mark) {
        context->setFrameColor(CColor(85, 85, 85, 255));
        context->setLineWidth(2);
        const CCoord x = r.left + r.getWidth() / 2;
        context->drawLine(CPoint(x, r.top - 2), CPoint(x, r.bottom + 2));
    }
    context->setDrawMode(kAliasing);
    context->setFillColor(CColor(0, 0, 0, 255));
    CRect track = r;
    track.inset(8, 5);
    context->drawRect(track, kDrawFilled);
    CSlider::draw(context);
}

CMouseEventResult CSimpleSlider::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    const CMouseEventResult result = CHorizontalSlider::onMouseDown(where, buttons);
    if (linked_drag(buttons)) {
        linked_slider->beginEdit();
        return result;
    }
    if (reset_on_right_click && buttons.isRightButton()) {
        SharedPointer<CControl> keep(this);
        beginEdit();
        setValue(getDefaultValue());
        valueChanged();
        endEdit();
        invalid();
    }
    return result;
}

CMouseEventResult CSimpleSlider::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    const float before = getValue();
    const CMouseEventResult result = CHorizontalSlider::onMouseMoved(where, buttons);
    if (linked_drag(buttons)) {
        linked_slider->setValue(linked_slider->getValue() + (getValue() - before));
        linked_slider->valueChanged();
        linked_slider->invalid();
    }
    return result;
}

CMouseEventResult CSimpleSlider::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    const CMouseEventResult result = CHorizontalSlider::onMouseUp(where, buttons);
    if (linked_drag(buttons) && linked_slider->isEditing())
        linked_slider->endEdit();
    return result;
}

bool CSimpleSlider::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons)
{
    return wheel_enabled && CHorizontalSlider::onWheel(where, distance, buttons);
}

} // namespace kl1
