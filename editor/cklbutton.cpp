#include "editor/cklbutton.h"

#include <cmath>

#include "widgets/cdrawcontext.h"

namespace kl1 {

using namespace VSTGUI;

CKLButton::CKLButton(const CRect& size, IControlListener* listener, std::int32_t tag, std::int32_t style,
                     const char* background_name)
    : CTextButton(size, listener, tag, nullptr, style == 1 ? kOnOffStyle : kKickStyle)
{
    if (background_name)
        setBackground(makeOwned<CBitmap>(CResourceDescription(background_name)));
}

CKLButton::CKLButton(const CKLButton& other)
    : CTextButton(other), pressed(other.pressed), hover(other.hover), on(other.on)
{
}

void CKLButton::setValue(float value)
{
    if (value == value_)
        return;
    value_ = value;
    on = value > 0.5f;
    setDirty(true);
}

CMouseEventResult CKLButton::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    const CMouseEventResult result = CTextButton::onMouseDown(where, buttons);
    if (result == kMouseEventHandled) {
        pressed = true;
        invalid();
    }
    return result;
}

CMouseEventResult CKLButton::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    const CMouseEventResult result = CTextButton::onMouseUp(where, buttons);
    pressed = false;
    on = value_ > 0.5f;
    invalid();
    return result;
}

CMouseEventResult CKLButton::onMouseCancel()
{
    const CMouseEventResult result = CTextButton::onMouseCancel();
    pressed = false;
    on = value_ > 0.5f;
    invalid();
    return result;
}

CMouseEventResult CKLButton::onMouseEntered(CPoint&, const CButtonState&)
{
    hover = true;
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult CKLButton::onMouseExited(CPoint&, const CButtonState&)
{
    hover = false;
    invalid();
    return kMouseEventHandled;
}

void CKLButton::draw(CDrawContext* context)
{
    bounceValue();
    if (CBitmap* background = getBackground())
        background->draw(context, getViewSize(), CPoint(0, pressed ? background->getHeight() / 2 : 0), 1.f);
    if (CBitmap* icon = getIcon()) {
        const CCoord cw = icon->getWidth() / 2, ch = icon->getHeight() / 2;
        const CPoint source(hover ? cw : 0, on ? ch : 0);
        CRect cell(0, 0, cw, ch);
        cell.centerInside(getViewSize());
        cell = CRect(std::floor(cell.left + 0.5), std::floor(cell.top + 0.5), std::floor(cell.right + 0.5),
                     std::floor(cell.bottom + 0.5));
        icon->draw(context, cell, source, 1.f);
    }
    setDirty(false);
}

} // namespace kl1
