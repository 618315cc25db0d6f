#include "widgets/cgenericoptionmenu.h"

#include <algorithm>

#include "widgets/cdrawcontext.h"
#include "widgets/cframe.h"
#include "widgets/coptionmenu.h"

namespace VSTGUI {

CGenericOptionMenu::CGenericOptionMenu(COptionMenu* menu, const GenericOptionMenuTheme& theme,
                                       const CRect& frameRect, std::function<void(int32)> chosen)
    : CView(CRect()), menu_(menu), theme_(theme), chosen_(std::move(chosen))
{
    CFrame* frame = menu->getFrame();
    const CRect bounds = frame ? frame->getViewSize() : CRect(0, 0, 10000, 10000);
    CCoord width = frameRect.getWidth(), height = 0;
    const CFontDesc* font = theme_.font ? theme_.font.get() : kNormalFont;
    for (int32 i = 0; i < menu->getNbEntries(); ++i) {
        const CMenuItem* item = menu->getEntry(i);
        height += item->isSeparator() ? theme_.menuItemHeight / 2 : theme_.menuItemHeight;
        width = std::max(width, font->getStringWidth(item->getTitle()) + 2 * theme_.textInset);
    }
    list_ = CRect(frameRect.left, frameRect.bottom, frameRect.left + width, frameRect.bottom + height);
    // Above the menu when there is no room below; never outside the frame.
    if (list_.bottom > bounds.bottom && frameRect.top - height >= bounds.top)
        list_.moveTo(list_.left, frameRect.top - height);
    if (list_.right > bounds.right)
        list_.offset(bounds.right - list_.right, 0);
    if (list_.left < bounds.left)
        list_.offset(bounds.left - list_.left, 0);
    size_ = mouseable_ = list_;
    highlighted_ = menu->getCurrentIndex(true);
}

CRect CGenericOptionMenu::entryRect(int32 index) const
{
    CCoord y = list_.top;
    for (int32 i = 0; i < menu_->getNbEntries(); ++i) {
        const CCoord h = menu_->getEntry(i)->isSeparator() ? theme_.menuItemHeight / 2 : theme_.menuItemHeight;
        if (i == index)
            return CRect(list_.left, y, list_.right, y + h);
        y += h;
    }
    return CRect();
}

int32 CGenericOptionMenu::entryAt(const CPoint& where) const
{
    if (!list_.pointInside(where))
        return -1;
    for (int32 i = 0; i < menu_->getNbEntries(); ++i)
        if (entryRect(i).pointInside(where))
            return i;
    return -1;
}

void CGenericOptionMenu::draw(CDrawContext* context)
{
    context->setDrawMode(kAliasing);
    context->setFillColor(theme_.backgroundColor);
    context->drawRect(list_, kDrawFilled);
    context->setFont(theme_.font ? theme_.font.get() : kNormalFont);
    for (int32 i = 0; i < menu_->getNbEntries(); ++i) {
        const CMenuItem* item = menu_->getEntry(i);
        const CRect r = entryRect(i);
        if (item->isSeparator()) {
            context->setFrameColor(theme_.separatorColor);
            context->setLineWidth(1);
            const CCoord y = std::floor(r.top + r.getHeight() / 2);
            context->drawLine(CPoint(r.left + 4, y), CPoint(r.right - 4, y));
            continue;
        }
        const bool selected = i == highlighted_ && item->isEnabled() && !item->isTitle();
        if (selected) {
            context->setFillColor(theme_.selectedBackgroundColor);
            context->drawRect(r, kDrawFilled);
        }
        context->setFontColor(!item->isEnabled() ? theme_.disabledTextColor
                              : item->isTitle()  ? theme_.titleTextColor
                              : selected         ? theme_.selectedTextColor
                                                 : theme_.textColor);
        CRect text = r;
        text.inset(theme_.textInset, 0);
        context->drawString(item->getTitle(), text, kLeftText, true);
    }
    // A thin edge keeps the list apart from a background of its own colour.
    context->setFrameColor(theme_.separatorColor);
    context->setLineWidth(1);
    context->drawRect(list_, kDrawStroked);
    setDirty(false);
}

CMouseEventResult CGenericOptionMenu::onMouseDown(CPoint& where, const CButtonState&)
{
    const int32 index = entryAt(where);
    if (!list_.pointInside(where)) {
        finish(-1);
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    highlighted_ = index;
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult CGenericOptionMenu::onMouseMoved(CPoint& where, const CButtonState&)
{
    const int32 index = entryAt(where);
    if (index != highlighted_ && index >= 0) {
        highlighted_ = index;
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CGenericOptionMenu::onMouseUp(CPoint& where, const CButtonState&)
{
    const int32 index = entryAt(where);
    const CMenuItem* item = menu_->getEntry(index);
    if (item && !item->isSeparator() && item->isEnabled() && !item->isTitle())
        finish(index);
    return kMouseEventHandled;
}

int32 CGenericOptionMenu::onKeyDown(VstKeyCode& key)
{
    const auto step = [&](int32 dir) {
        for (int32 i = highlighted_ + dir; i >= 0 && i < menu_->getNbEntries(); i += dir) {
            const CMenuItem* item = menu_->getEntry(i);
            if (!item->isSeparator() && item->isEnabled() && !item->isTitle()) {
                highlighted_ = i;
                invalid();
                return;
            }
        }
    };
    switch (key.virt) {
    case VKEY_ESCAPE: finish(-1); return 1;
    case VKEY_RETURN:
    case VKEY_ENTER: finish(highlighted_); return 1;
    case VKEY_UP: step(-1); return 1;
    case VKEY_DOWN: step(1); return 1;
    default: return 1;   // the list takes every key while it is open
    }
}

void CGenericOptionMenu::finish(int32 index)
{
    SharedPointer<CView> keep(this);
    auto chosen = std::move(chosen_);
    chosen_ = nullptr;
    if (CFrame* frame = getFrame(); frame && frame->getModalView() == this)
        frame->setModalView(nullptr);
    if (chosen)
        chosen(index);
}

} // namespace VSTGUI
