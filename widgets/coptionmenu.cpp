#include "widgets/coptionmenu.h"

#include <algorithm>

#include "widgets/cframe.h"
#include "widgets/cgenericoptionmenu.h"

namespace VSTGUI {

COptionMenu::COptionMenu(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background,
                         CBitmap* bgWhenClick, int32 style)
    : CParamDisplay(size, background, style), bg_when_click_(bgWhenClick)
{
    setListener(listener);
    setTag(tag);
    setWantsFocus(true);
    setMin(0);
    setMax(0);
    setHoriAlign(kLeftText);
}

COptionMenu::COptionMenu(const COptionMenu& other)
    : CParamDisplay(other), bg_when_click_(other.bg_when_click_), current_(other.current_)
{
    for (const auto& item : other.items_)
        items_.push_back(makeOwned<CMenuItem>(*item));
}

CMenuItem* COptionMenu::addEntry(UTF8StringPtr title, int32 index, int32 itemFlags)
{
    auto item = makeOwned<CMenuItem>(title, itemFlags);
    if (index < 0 || index >= getNbEntries())
        items_.push_back(item);
    else
        items_.insert(items_.begin() + index, item);
    setMax(float(std::max(0, getNbEntries() - 1)));
    return item.get();
}

CMenuItem* COptionMenu::addSeparator(int32 index) { return addEntry("", index, CMenuItem::kSeparator); }

bool COptionMenu::removeEntry(int32 index)
{
    if (index < 0 || index >= getNbEntries())
        return false;
    items_.erase(items_.begin() + index);
    setMax(float(std::max(0, getNbEntries() - 1)));
    if (current_ >= getNbEntries())
        current_ = getNbEntries() - 1;
    invalid();
    return true;
}

bool COptionMenu::removeAllEntry()
{
    items_.clear();
    current_ = -1;
    setMax(0);
    value_ = 0;
    invalid();
    return true;
}

CMenuItem* COptionMenu::getEntry(int32 index) const
{
    return index >= 0 && index < getNbEntries() ? items_[std::size_t(index)].get() : nullptr;
}

int32 COptionMenu::getCurrentIndex(bool countSeparator) const
{
    if (countSeparator || current_ < 0)
        return current_;
    int32 index = 0;
    for (int32 i = 0; i < current_; ++i)
        if (!items_[std::size_t(i)]->isSeparator())
            ++index;
    return index;
}

bool COptionMenu::setCurrent(int32 index, bool countSeparator)
{
    if (!countSeparator) {
        int32 seen = -1;
        int32 found = -1;
        for (int32 i = 0; i < getNbEntries(); ++i) {
            if (items_[std::size_t(i)]->isSeparator())
                continue;
            if (++seen == index) {
                found = i;
                break;
            }
        }
        index = found;
    }
    if (index < 0 || index >= getNbEntries())
        return false;
    current_ = index;
    value_ = float(index);
    invalid();
    return true;
}

void COptionMenu::setValue(float value)
{
    const int32 index = static_cast<int32>(value);
    if (index >= 0 && index < getNbEntries()) {
        current_ = index;
        value_ = float(index);
    }
}

UTF8String COptionMenu::displayText() const
{
    const CMenuItem* item = getCurrent();
    return item ? item->getTitle() : UTF8String();
}

void COptionMenu::draw(CDrawContext* context)
{
    if (open_ && bg_when_click_)
        bg_when_click_->draw(context, size_);
    else
        drawBack(context);
    drawPlatformText(context, displayText());
    setDirty(false);
}

CMouseEventResult COptionMenu::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    popup();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool COptionMenu::popup()
{
    CFrame* frame = getFrame();
    if (!frame || open_ || items_.empty())
        return false;
    CPoint origin = size_.getTopLeft();
    localToFrame(origin);
    const CRect in_frame(origin, size_.getSize());
    SharedPointer<COptionMenu> self(this);
    auto* list = new CGenericOptionMenu(this, frame->getPlatformFrame()->getGenericOptionMenuTheme(), in_frame,
                                        [self](int32 chosen) { self->popup_closed(chosen); });
    open_ = true;
    beginEdit();
    invalid();
    if (!frame->setModalView(list)) {
        list->forget();
        open_ = false;
        endEdit();
        return false;
    }
    list->forget();
    return true;
}

void COptionMenu::popup_closed(int32 chosen)
{
    SharedPointer<COptionMenu> keep(this);
    open_ = false;
    if (chosen >= 0 && chosen < getNbEntries()) {
        setCurrent(chosen, true);
        valueChanged();
    }
    endEdit();
    invalid();
}

} // namespace VSTGUI
