// A view with a value in [min, max], a tag and a listener that hears of
// every change and of the edits around them.
#pragma once

#include "widgets/cview.h"
#include "widgets/icontrollistener.h"

namespace VSTGUI {

class CControl : public CView {
public:
    CControl(const CRect& size, IControlListener* listener = nullptr, int32 tag = 0, CBitmap* background = nullptr);
    CControl(const CControl& other);

    virtual void setValue(float value);
    float getValue() const { return value_; }
    virtual void setValueNormalized(float normalized);
    float getValueNormalized() const;
    virtual void setMin(float v) { min_ = v; }
    float getMin() const { return min_; }
    virtual void setMax(float v) { max_ = v; }
    float getMax() const { return max_; }
    float getRange() const { return max_ - min_; }
    virtual void setDefaultValue(float v) { default_ = v; }
    float getDefaultValue() const { return default_; }
    // Brings the value into [min, max].
    virtual void bounceValue();

    virtual void setTag(int32 tag) { tag_ = tag; }
    int32 getTag() const { return tag_; }
    virtual void setListener(IControlListener* listener) { listener_ = listener; }
    IControlListener* getListener() const { return listener_; }

    // Tells the listener of the current value.
    virtual void valueChanged();
    // Nested edits count; the listener hears of the outermost only.
    virtual void beginEdit();
    virtual void endEdit();
    bool isEditing() const { return editing_ > 0; }
    int32 getEditing() const { return editing_; }

    // With the left button and exactly the default-value modifier held:
    // sets the default value as one edit and answers true.
    virtual bool checkDefaultValue(CButtonState buttons);

    // The modifier keys that, with a left click, reset any control to its
    // default value.
    static int32 kDefaultValueModifier;

    bool removed(CView* parent) override;
    CView* newCopy() const override = 0;

protected:
    // Sets the value; when it changed, tells the listener and redraws.
    void changeValue(float value);
    void changeValueNormalized(float normalized);

    float value_ = 0.f;
    float old_value_ = 1.f;
    float min_ = 0.f;
    float max_ = 1.f;
    float default_ = 0.5f;
    int32 tag_ = 0;
    int32 editing_ = 0;
    IControlListener* listener_ = nullptr;
};

} // namespace VSTGUI
