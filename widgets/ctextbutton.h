// A push button (kick: on while pressed) or toggle (on/off) with a title and
// an optional icon.
#pragma once

#include "widgets/ccolor.h"
#include "widgets/ccontrol.h"
#include "widgets/cfont.h"

namespace VSTGUI {

class CTextButton : public CControl {
public:
    enum Style { kKickStyle = 0, kOnOffStyle = 1 };

    CTextButton(const CRect& size, IControlListener* listener = nullptr, int32 tag = -1, UTF8StringPtr title = nullptr,
                Style style = kKickStyle);
    CTextButton(const CTextButton& other);

    void setTitle(UTF8StringPtr title);
    const UTF8String& getTitle() const { return title_; }
    void setFont(CFontDesc* font);
    CFontDesc* getFont() const { return font_.get(); }
    void setTextColor(const CColor& c) { text_color_ = c; invalid(); }
    CColor getTextColor() const { return text_color_; }
    void setFrameColor(const CColor& c) { frame_color_ = c; invalid(); }
    void setFillColor(const CColor& c) { fill_color_ = c; invalid(); }
    void setFillColorHighlighted(const CColor& c) { fill_highlighted_ = c; invalid(); }
    virtual void setIcon(CBitmap* icon);
    CBitmap* getIcon() const { return icon_.get(); }
    void setStyle(Style style) { style_ = style; }
    Style getStyle() const { return style_; }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    CView* newCopy() const override { return new CTextButton(*this); }

private:
    void change_to(float v);

    UTF8String title_;
    SharedPointer<CFontDesc> font_;
    SharedPointer<CBitmap> icon_;
    CColor text_color_ = kBlackCColor;
    CColor frame_color_ = kBlackCColor;
    CColor fill_color_{200, 200, 200, 255};
    CColor fill_highlighted_{150, 150, 150, 255};
    Style style_;
    float entry_value_ = 0;
};

} // namespace VSTGUI
