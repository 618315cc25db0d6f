// A text field that can be made read-only: then it never opens its editing
// field.
#pragma once

#include "widgets/ctextedit.h"

namespace kl1 {

class CKLTextEdit : public VSTGUI::CTextEdit {
public:
    CKLTextEdit(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, std::int32_t tag,
                const char* text = nullptr, VSTGUI::CBitmap* background = nullptr, std::int32_t style = 0);
    CKLTextEdit(const CKLTextEdit& other) = default;

    void takeFocus() override;
    void setText(const VSTGUI::UTF8String& text) override;
    VSTGUI::CView* newCopy() const override { return new CKLTextEdit(*this); }

    virtual void setReadOnly(bool state) { read_only = state; }
    virtual bool isReadOnly() const { return read_only; }

protected:
    bool read_only = false;
};

} // namespace kl1
