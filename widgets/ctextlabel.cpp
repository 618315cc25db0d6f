#include "widgets/ctextlabel.h"

namespace VSTGUI {

CTextLabel::CTextLabel(const CRect& size, UTF8StringPtr text, CBitmap* background, int32 style)
    : CParamDisplay(size, background, style), text_(text ? text : "")
{
}

void CTextLabel::setText(const UTF8String& text)
{
    if (text == text_)
        return;
    text_ = text;
    invalid();
}

bool CTextLabel::sizeToFit()
{
    if (!font_)
        return false;
    const CCoord width = font_->getStringWidth(text_);
    if (width <= 0)
        return false;
    CRect r = size_;
    r.setWidth(width + inset_.x * 2);
    setViewSize(r);
    setMouseableArea(r);
    return true;
}

} // namespace VSTGUI
