// Mouse buttons and modifier keys of an event, and the key code of a key event.
#pragma once

#include "widgets/vstguibase.h"

namespace VSTGUI {

enum CButton : int32 {
    kLButton = 1 << 1,
    kMButton = 1 << 2,
    kRButton = 1 << 3,
    kShift = 1 << 4,
    kControl = 1 << 5,
    kAlt = 1 << 6,
    kApple = 1 << 7,
    kButton4 = 1 << 8,
    kButton5 = 1 << 9,
    kDoubleClick = 1 << 10,
};

inline constexpr int32 kAllMouseButtons = kLButton | kMButton | kRButton | kButton4 | kButton5;
inline constexpr int32 kAllModifiers = kShift | kControl | kAlt | kApple;

class CButtonState {
public:
    constexpr CButtonState(int32 state = 0) : state_(state) {}

    int32 getButtonState() const { return state_ & kAllMouseButtons; }
    int32 getModifierState() const { return state_ & kAllModifiers; }
    bool isLeftButton() const { return (state_ & kLButton) != 0; }
    bool isRightButton() const { return (state_ & kRButton) != 0; }
    bool isDoubleClick() const { return (state_ & kDoubleClick) != 0; }
    constexpr operator int32() const { return state_; }
    CButtonState operator&(int32 mask) const { return CButtonState(state_ & mask); }
    CButtonState& operator|=(int32 bits)
    {
        state_ |= bits;
        return *this;
    }
    bool operator==(const CButtonState& o) const { return state_ == o.state_; }

private:
    int32 state_;
};

// Modifier flags of a key code.
enum VstModifierKey : unsigned char {
    MODIFIER_SHIFT = 1 << 0,
    MODIFIER_ALTERNATE = 1 << 1,
    MODIFIER_COMMAND = 1 << 2,
    MODIFIER_CONTROL = 1 << 3,
};

// Virtual keys that have no character.
enum VirtualKey : unsigned char {
    VKEY_BACK = 1,
    VKEY_TAB,
    VKEY_RETURN,
    VKEY_ESCAPE,
    VKEY_SPACE,
    VKEY_END,
    VKEY_HOME,
    VKEY_LEFT,
    VKEY_UP,
    VKEY_RIGHT,
    VKEY_DOWN,
    VKEY_PAGEUP,
    VKEY_PAGEDOWN,
    VKEY_DELETE,
    VKEY_ENTER,
};

struct VstKeyCode {
    int32 character = 0;   // lower-case character, 0 for a virtual key
    unsigned char virt = 0;
    unsigned char modifier = 0;
};

} // namespace VSTGUI
