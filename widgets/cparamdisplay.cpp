/*
 * Draws a text control in two layers, the background first and then the string that the virtual
 * displayText() returns, so a subclass can change the words by overriding that one method. The
 * setters store a value and call invalid(), which leaves the painting to a later draw(). That
 * draw() reads the stored members afresh and clears the dirty flag last.
 */
#include "widgets/cparamdisplay.h"

#include <cstdio>

namespace VSTGUI {

CParamDisplay::CParamDisplay(const CRect& size, CBitmap* background, int32 style)
    : CControl(size, nullptr, -1, background), font_(kNormalFont), style_(style)
{
    setWantsFocus(false);
}

CParamDisplay::CParamDisplay(const CParamDisplay& other)
    : CControl(other),
      font_(other.font_),
      font_color_(other.font_color_),
      back_color_(other.back_color_),
      frame_color_(other.frame_color_),
      align_(other.align_),
      inset_(other.inset_),
      antialias_(other.antialias_),
      style_(other.style_)
{
}

void CParamDisplay::setFont(CFontDesc* font)
{
    // A null font leaves the current one in place, so the text can still be drawn.
    if (font)
        font_ = font;
    invalid();
}

void CParamDisplay::setFontColor(const CColor& c)
{
    font_color_ = c;
    invalid();
}

void CParamDisplay::setBackColor(const CColor& c)
{
    back_color_ = c;
    invalid();
}

void CParamDisplay::setFrameColor(const CColor& c)
{
    frame_color_ = c;
    invalid();
}

void CParamDisplay::setHoriAlign(CHoriTxtAlign align)
{
    align_ = align;
    invalid();
}

void CParamDisplay::setTextInset(const CPoint& inset)
{
    inset_ = inset;
    invalid();
}

UTF8String CParamDisplay::displayText() const
{
    // A value of 0.756 reads "0.76". A very large float is cut to 31 characters, since snprintf
    // keeps room for the terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", double(value_));
    return text;
}

void CParamDisplay::drawBack(CDrawContext* context)
{
    // A bitmap replaces both fill and frame, and kNoDrawStyle does not hold it back.
    if (CBitmap* bg = getBackground()) {
        bg->draw(context, size_);
        return;
    }
    if (style_ & kNoDrawStyle)
        return;
    context->setDrawMode(kAliasing);
    context->setLineWidth(1);
    context->setFillColor(back_color_);
    context->drawRect(size_, kDrawFilled);
    // Stroked after the fill, which would otherwise paint over it.
    if (!(style_ & kNoFrame) && frame_color_.alpha > 0) {
        context->setFrameColor(frame_color_);
        context->drawRect(size_, kDrawStroked);
    }
}

void CParamDisplay::drawPlatformText(CDrawContext* context, const UTF8String& text)
{
    if ((style_ & kNoTextStyle) || text.empty() || font_color_.alpha == 0)
        return;
    CRect r = size_;
    r.inset(inset_.x, inset_.y);
    context->setFont(font_.get());
    context->setFontColor(font_color_);
    context->drawString(text, r, align_, antialias_);
}

void CParamDisplay::draw(CDrawContext* context)
{
    drawBack(context);
    drawPlatformText(context, displayText());
    setDirty(false);
}

} // namespace VSTGUI
