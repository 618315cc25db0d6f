#include "editor/ckltextedit.h"

namespace kl1 {

using namespace VSTGUI;

CKLTextEdit::CKLTextEdit(const CRect& size, IControlListener* listener, std::int32_t tag, const char* text,
                         CBitmap* background, std::int32_t style)
    : CTextEdit(size, listener, tag, text, background, style)
{
}

void CKLTextEdit::takeFocus()
{
    if (read_only)
        return;
    CTextEdit::takeFocus();
}

void CKLTextEdit::setText(const UTF8String& text)
{
    if (text == getText())
        return;
    CTextEdit::setText(text);
    invalid();
}

} // namespace kl1
