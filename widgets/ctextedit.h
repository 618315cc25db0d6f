// A text label that the user can edit: a click opens the system's editing
// field over it; Return or a click elsewhere takes the text, Escape drops it.
#pragma once

#include "widgets/ctextlabel.h"

namespace VSTGUI {

class CTextEdit : public CTextLabel {
public:
    CTextEdit(const CRect& size, IControlListener* listener, int32 tag, UTF8StringPtr text = nullptr,
              CBitmap* background = nullptr, int32 style = 0);
    CTextEdit(const CTextEdit& other);
    ~CTextEdit() override;

    void setText(const UTF8String& text) override;

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    // Opens the editing field (the frame calls it when the field gets the focus).
    void takeFocus() override;
    // Closes the editing field and takes over its text.
    void looseFocus() override;
    bool removed(CView* parent) override;
    void draw(CDrawContext* context) override;

    // The open editing field (an HWND), or null.
    void* getPlatformTextEdit() const { return field_; }
    // Ends editing at the next turn of the message loop; with cancel the
    // typed text is dropped.
    void requestEnd(bool cancel);

    CView* newCopy() const override { return new CTextEdit(*this); }

private:
    void close_field(bool take_text);

    void* field_ = nullptr;
    void* field_font_ = nullptr;
    void* field_brush_ = nullptr;
    bool cancel_ = false;
};

} // namespace VSTGUI
