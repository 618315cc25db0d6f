// A control that shows text: font, colours, alignment and inset.
#pragma once

#include "widgets/ccolor.h"
#include "widgets/ccontrol.h"
#include "widgets/cdrawcontext.h"
#include "widgets/cfont.h"

namespace VSTGUI {

class CParamDisplay : public CControl {
public:
    // Bits to be combined with OR. Each one switches a part off, so style 0 draws fill, frame and
    // text.
    enum Style : int32 { kNoTextStyle = 1 << 11, kNoDrawStyle = 1 << 12, kNoFrame = 1 << 15 };

    CParamDisplay(const CRect& size, CBitmap* background = nullptr, int32 style = 0);
    CParamDisplay(const CParamDisplay& other);

    virtual void setFont(CFontDesc* font);
    // The display keeps its own reference; a caller that needs the font beyond the next setFont()
    // must hold one too.
    CFontDesc* getFont() const { return font_.get(); }
    virtual void setFontColor(const CColor& c);
    CColor getFontColor() const { return font_color_; }
    virtual void setBackColor(const CColor& c);
    CColor getBackColor() const { return back_color_; }
    virtual void setFrameColor(const CColor& c);
    CColor getFrameColor() const { return frame_color_; }
    virtual void setHoriAlign(CHoriTxtAlign align);
    CHoriTxtAlign getHoriAlign() const { return align_; }
    virtual void setTextInset(const CPoint& inset);
    CPoint getTextInset() const { return inset_; }
    void setAntialias(bool state) { antialias_ = state; invalid(); }
    bool getAntialias() const { return antialias_; }
    // Replaces the whole mask; to add one bit, pass getStyle() combined with it.
    void setStyle(int32 style) { style_ = style; invalid(); }
    int32 getStyle() const { return style_; }

    void draw(CDrawContext* context) override;
    CView* newCopy() const override { return new CParamDisplay(*this); }

protected:
    // The text this control shows (the value, unless a subclass says else).
    virtual UTF8String displayText() const;
    void drawBack(CDrawContext* context);
    void drawPlatformText(CDrawContext* context, const UTF8String& text);

    SharedPointer<CFontDesc> font_;
    CColor font_color_ = kWhiteCColor;
    CColor back_color_ = kBlackCColor;
    // Same colour as the default fill, so the frame shows only once one of the two is changed.
    CColor frame_color_ = kBlackCColor;
    CHoriTxtAlign align_ = kCenterText;
    // Taken off on both sides: an inset of (4, 2) leaves 92 x 16 of a 100 x 20 control for the
    // text.
    CPoint inset_;
    bool antialias_ = true;
    // Has no default here, so each constructor must set it.
    int32 style_;
};

} // namespace VSTGUI
