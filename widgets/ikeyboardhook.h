// Sees every key of a frame before its focus view does.
#pragma once

#include "widgets/cbuttonstate.h"

namespace VSTGUI {

class CFrame;

class IKeyboardHook {
public:
    virtual ~IKeyboardHook() = default;
    // 1 when handled (the key goes no further), -1 otherwise.
    virtual int32 onKeyDown(const VstKeyCode& code, CFrame* frame) = 0;
    virtual int32 onKeyUp(const VstKeyCode& code, CFrame* frame) = 0;
};

} // namespace VSTGUI
