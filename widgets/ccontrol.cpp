#include "widgets/ccontrol.h"

#include <algorithm>

namespace VSTGUI {

int32 CControl::kDefaultValueModifier = kControl;

CControl::CControl(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background)
    : CView(size), tag_(tag), listener_(listener)
{
    if (background)
        setBackground(background);
    setWantsFocus(true);
}

CControl::CControl(const CControl& other)
    : CView(other),
      value_(other.value_),
      old_value_(other.old_value_),
      min_(other.min_),
      max_(other.max_),
      default_(other.default_),
      tag_(other.tag_),
      listener_(other.listener_)
{
}

void CControl::setValue(float value)
{
    value = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    if (value != value_)
        value_ = value;
}

void CControl::setValueNormalized(float normalized)
{
    normalized = std::clamp(normalized, 0.f, 1.f);
    setValue(min_ + normalized * getRange());
}

float CControl::getValueNormalized() const
{
    const float range = getRange();
    return range == 0.f ? 0.f : (value_ - min_) / range;
}

void CControl::changeValue(float value)
{
    const float before = value_;
    setValue(value);
    if (value_ != before) {
        valueChanged();
        invalid();
    }
}

void CControl::changeValueNormalized(float normalized)
{
    changeValue(getMin() + std::clamp(normalized, 0.f, 1.f) * getRange());
}

void CControl::bounceValue()
{
    if (value_ > max_)
        value_ = max_;
    else if (value_ < min_)
        value_ = min_;
}

void CControl::valueChanged()
{
    if (listener_)
        listener_->valueChanged(this);
}

void CControl::beginEdit()
{
    if (++editing_ == 1 && listener_)
        listener_->controlBeginEdit(this);
}

void CControl::endEdit()
{
    if (editing_ <= 0)
        return;
    if (--editing_ == 0 && listener_)
        listener_->controlEndEdit(this);
}

bool CControl::checkDefaultValue(CButtonState buttons)
{
    if (!buttons.isLeftButton() || buttons.getModifierState() != kDefaultValueModifier)
        return false;
    SharedPointer<CControl> keep(this);
    beginEdit();
    setValue(getDefaultValue());
    valueChanged();
    invalid();
    endEdit();
    return true;
}

bool CControl::removed(CView* parent)
{
    // A control taken away in the middle of an edit still ends it.
    while (editing_ > 0)
        endEdit();
    return CView::removed(parent);
}

} // namespace VSTGUI
