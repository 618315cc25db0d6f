// A text button drawn from bitmaps only: a background of two states stacked
// vertically (normal above, pressed below) and a 2 × 2 icon whose column is
// normal or hover and whose row is off or on.
#pragma once

#include "widgets/ctextbutton.h"

namespace kl1 {

class CKLButton : public VSTGUI::CTextButton {
public:
    // style 0 kick, 1 on/off; background_name a PNG resource or null.
    CKLButton(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, std::int32_t tag, std::int32_t style,
              const char* background_name);
    CKLButton(const CKLButton& other);

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseCancel() override;
    VSTGUI::CMouseEventResult onMouseEntered(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    void setValue(float value) override;
    VSTGUI::CView* newCopy() const override { return new CKLButton(*this); }

    bool isPressed() const { return pressed; }
    bool isHover() const { return hover; }
    bool isOn() const { return on; }

protected:
    bool pressed = false;
    bool hover = false;
    bool on = false;
};

} // namespace kl1
