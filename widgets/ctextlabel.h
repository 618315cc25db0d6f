// A text shown in a control's look; its value plays no part.
#pragma once

#include "widgets/cparamdisplay.h"

namespace VSTGUI {

class CTextLabel : public CParamDisplay {
public:
    CTextLabel(const CRect& size, UTF8StringPtr text = nullptr, CBitmap* background = nullptr, int32 style = 0);
    CTextLabel(const CTextLabel& other) = default;

    virtual void setText(const UTF8String& text);
    const UTF8String& getText() const { return text_; }
    // Makes the width that of the text plus the insets; false when the text
    // cannot be measured.
    virtual bool sizeToFit();

    CView* newCopy() const override { return new CTextLabel(*this); }

protected:
    UTF8String displayText() const override { return text_; }

    UTF8String text_;
};

} // namespace VSTGUI
