#include "widgets/ctextbutton.h"

#include "widgets/cdrawcontext.h"

namespace VSTGUI {

CTextButton::CTextButton(const CRect& size, IControlListener* listener, int32 tag, UTF8StringPtr title, Style style)
    : CControl(size, listener, tag), title_(title ? title : ""), font_(kSystemFont), style_(style)
{
}

CTextButton::CTextButton(const CTextButton& other)
    : CControl(other),
      title_(other.title_),
      font_(other.font_),
      icon_(other.icon_),
      text_color_(other.text_color_),
      frame_color_(other.frame_color_),
      fill_color_(other.fill_color_),
      fill_highlighted_(other.fill_highlighted_),
      style_(other.style_)
{
}

void CTextButton::setTitle(UTF8StringPtr title)
{
    title_ = title ? title : "";
    invalid();
}

void CTextButton::setFont(CFontDesc* font)
{
    if (font)
        font_ = font;
    invalid();
}

void CTextButton::setIcon(CBitmap* icon)
{
    icon_ = icon;
    invalid();
}

void CTextButton::draw(CDrawContext* context)
{
    const bool on = getValueNormalized() > 0.5f;
    context->setDrawMode(kAliasing);
    context->setFillColor(on ? fill_highlighted_ : fill_color_);
    context->setFrameColor(frame_color_);
    context->setLineWidth(1);
    context->drawRect(size_, kDrawFilledAndStroked);
    if (icon_) {
        CRect r(0, 0, icon_->getWidth(), icon_->getHeight());
        r.centerInside(size_);
        icon_->draw(context, r);
    }
    if (!title_.empty()) {
        context->setFont(font_.get());
        context->setFontColor(text_color_);
        context->drawString(title_, size_, kCenterText, true);
    }
    setDirty(false);
}

void CTextButton::change_to(float v)
{
    // Not through setValue: a subclass may tie its look to set values.
    if (v == value_)
        return;
    value_ = v;
    valueChanged();
    invalid();
}

CMouseEventResult CTextButton::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    SharedPointer<CControl> keep(this);
    entry_value_ = value_;
    beginEdit();
    if (style_ == kKickStyle)
        change_to(getMax());
    else
        change_to(getValueNormalized() < 0.5f ? getMax() : getMin());
    return kMouseEventHandled;
}

CMouseEventResult CTextButton::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!isEditing() || !buttons.isLeftButton())
        return kMouseEventHandled;
    const bool inside = hitTest(where, buttons);
    if (style_ == kKickStyle)
        change_to(inside ? getMax() : getMin());
    else {
        const float toggled = (entry_value_ - getMin()) / (getRange() ? getRange() : 1) < 0.5f ? getMax() : getMin();
        change_to(inside ? toggled : entry_value_);
    }
    return kMouseEventHandled;
}

CMouseEventResult CTextButton::onMouseUp(CPoint&, const CButtonState&)
{
    if (!isEditing())
        return kMouseEventHandled;
    SharedPointer<CControl> keep(this);
    if (style_ == kKickStyle)
        change_to(getMin());
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CTextButton::onMouseCancel()
{
    if (!isEditing())
        return kMouseEventHandled;
    SharedPointer<CControl> keep(this);
    change_to(entry_value_);
    endEdit();
    return kMouseEventHandled;
}

} // namespace VSTGUI
