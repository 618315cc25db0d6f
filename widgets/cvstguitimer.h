// A repeating timer. Ticks arrive on the thread that started it, while that
// thread runs its message loop; each tick notifies the target (message
// kMsgTimer) or calls the callback.
#pragma once

#include <functional>

#include "widgets/vstguibase.h"

namespace VSTGUI {

class CVSTGUITimer : public CBaseObject {
public:
    using CallbackFunc = std::function<void(CVSTGUITimer*)>;
    static const IdStringPtr kMsgTimer;

    CVSTGUITimer(CBaseObject* target, uint32 fireTime = 100, bool doStart = false);
    CVSTGUITimer(CallbackFunc callback, uint32 fireTime = 100, bool doStart = false);
    ~CVSTGUITimer() override;

    bool start();
    bool stop();
    bool isRunning() const { return id_ != 0; }
    bool setFireTime(uint32 ms);
    uint32 getFireTime() const { return fire_time_; }

    // Called by the system's timer.
    void fire();

private:
    CBaseObject* target_ = nullptr;
    CallbackFunc callback_;
    uint32 fire_time_;
    std::uintptr_t id_ = 0;
};

} // namespace VSTGUI
