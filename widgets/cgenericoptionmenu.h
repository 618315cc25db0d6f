// The option menu's own popup, drawn by the widget layer inside the frame,
// and the theme that colours it.
#pragma once

#include <functional>

#include "widgets/ccolor.h"
#include "widgets/cfont.h"
#include "widgets/cview.h"

namespace VSTGUI {

class COptionMenu;

struct GenericOptionMenuTheme {
    SharedPointer<CFontDesc> font = SharedPointer<CFontDesc>(kNormalFont);
    CColor backgroundColor{64, 64, 64, 245};
    CColor textColor{220, 220, 220, 255};
    CColor selectedTextColor{255, 255, 255, 255};
    CColor selectedBackgroundColor{40, 90, 160, 255};
    CColor disabledTextColor{140, 140, 140, 255};
    CColor titleTextColor{170, 170, 170, 255};
    CColor separatorColor{120, 120, 120, 255};
    CCoord menuItemHeight = 18;
    CCoord textInset = 8;
};

// The list of a menu's entries below (or above) the menu. A click on an
// entry chooses it; a click elsewhere or Escape closes the list.
class CGenericOptionMenu : public CView {
public:
    // chosen(-1) when closed without a choice.
    CGenericOptionMenu(COptionMenu* menu, const GenericOptionMenuTheme& theme, const CRect& frameRect,
                       std::function<void(int32)> chosen);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    int32 onKeyDown(VstKeyCode& keyCode) override;
    bool hitTest(const CPoint&, const CButtonState&) override { return true; }
    CView* newCopy() const override { return nullptr; }

    // Index of the entry under the point (frame coordinates), or -1.
    int32 entryAt(const CPoint& where) const;
    CRect entryRect(int32 index) const;
    int32 getHighlighted() const { return highlighted_; }

private:
    void finish(int32 index);

    SharedPointer<COptionMenu> menu_;
    GenericOptionMenuTheme theme_;
    CRect list_;
    int32 highlighted_ = -1;
    std::function<void(int32)> chosen_;
};

} // namespace VSTGUI
