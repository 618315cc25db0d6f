// A horizontal slider with a plain track that grabs only at its handle, with
// an optional centre mark, a slider moved along with it (Control + drag), a
// reset on right click and the wheel left to the enclosing view unless asked.
#pragma once

#include "widgets/cslider.h"

namespace kl1 {

class CSimpleSlider : public VSTGUI::CHorizontalSlider {
public:
    CSimpleSlider(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, std::int32_t tag,
                  std::int32_t iMinPos, std::int32_t iMaxPos, VSTGUI::CBitmap* handle);
    CSimpleSlider(const CSimpleSlider& other) = default;

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    bool onWheel(const VSTGUI::CPoint& where, const float& distance, const VSTGUI::CButtonState& buttons) override;
    using VSTGUI::CHorizontalSlider::onWheel;
    VSTGUI::CView* newCopy() const override { return new CSimpleSlider(*this); }

    VSTGUI::CSlider* linked_slider = nullptr;   // not owned
    bool centre_mark = false;
    bool reset_on_right_click = false;
    bool wheel_enabled = false;

protected:
    bool linked_drag(const VSTGUI::CButtonState& buttons) const;
};

} // namespace kl1
