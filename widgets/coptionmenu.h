// A control that shows the current one of a list of entries and lets the
// user pick another from a popup list (the generic menu of the frame).
#pragma once

#include <vector>

#include "widgets/cparamdisplay.h"

namespace VSTGUI {

class CMenuItem : public CBaseObject {
public:
    enum Flags : int32 { kNoFlags = 0, kDisabled = 1 << 0, kTitle = 1 << 1, kChecked = 1 << 2, kSeparator = 1 << 3 };

    explicit CMenuItem(UTF8StringPtr title, int32 flags = kNoFlags) : title_(title ? title : ""), flags_(flags) {}
    const UTF8String& getTitle() const { return title_; }
    void setTitle(UTF8StringPtr title) { title_ = title ? title : ""; }
    bool isSeparator() const { return (flags_ & kSeparator) != 0; }
    bool isEnabled() const { return (flags_ & kDisabled) == 0; }
    bool isTitle() const { return (flags_ & kTitle) != 0; }
    bool isChecked() const { return (flags_ & kChecked) != 0; }
    void setEnabled(bool state) { flags_ = state ? (flags_ & ~kDisabled) : (flags_ | kDisabled); }

private:
    UTF8String title_;
    int32 flags_;
};

class COptionMenu : public CParamDisplay {
public:
    COptionMenu(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background = nullptr,
                CBitmap* bgWhenClick = nullptr, int32 style = 0);
    COptionMenu(const COptionMenu& other);

    CMenuItem* addEntry(UTF8StringPtr title, int32 index = -1, int32 itemFlags = CMenuItem::kNoFlags);
    CMenuItem* addSeparator(int32 index = -1);
    bool removeEntry(int32 index);
    bool removeAllEntry();
    int32 getNbEntries() const { return static_cast<int32>(items_.size()); }
    CMenuItem* getEntry(int32 index) const;
    // The current entry's index, counting separators or not.
    int32 getCurrentIndex(bool countSeparator = false) const;
    CMenuItem* getCurrent() const { return getEntry(current_); }
    bool setCurrent(int32 index, bool countSeparator = true);
    // The value is the current index, separators counted.
    void setValue(float value) override;

    // Opens the popup list; a chosen entry becomes current and is reported.
    bool popup();
    bool isPopupOpen() const { return open_; }
    CBitmap* getBackgroundWhenClick() const { return bg_when_click_.get(); }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CView* newCopy() const override { return new COptionMenu(*this); }

protected:
    UTF8String displayText() const override;

private:
    friend class CGenericOptionMenu;
    void popup_closed(int32 chosen);

    std::vector<SharedPointer<CMenuItem>> items_;
    SharedPointer<CBitmap> bg_when_click_;
    int32 current_ = -1;
    bool open_ = false;
};

} // namespace VSTGUI
