#include "widgets/cvstguitimer.h"

#include <windows.h>

#include <map>
#include <mutex>

namespace VSTGUI {

const IdStringPtr CVSTGUITimer::kMsgTimer = "timer fired";

namespace {

std::mutex timers_lock;
std::map<UINT_PTR, CVSTGUITimer*>& timers()
{
    static std::map<UINT_PTR, CVSTGUITimer*> m;
    return m;
}

void CALLBACK timer_proc(HWND, UINT, UINT_PTR id, DWORD)
{
    CVSTGUITimer* timer = nullptr;
    {
        std::lock_guard<std::mutex> guard(timers_lock);
        auto it = timers().find(id);
        if (it == timers().end())
            return;
        timer = it->second;
        timer->remember();
    }
    timer->fire();
    timer->forget();
}

} // namespace

CVSTGUITimer::CVSTGUITimer(CBaseObject* target, uint32 fireTime, bool doStart) : target_(target), fire_time_(fireTime)
{
    if (doStart)
        start();
}

CVSTGUITimer::CVSTGUITimer(CallbackFunc callback, uint32 fireTime, bool doStart)
    : callback_(std::move(callback)), fire_time_(fireTime)
{
    if (doStart)
        start();
}

CVSTGUITimer::~CVSTGUITimer() { stop(); }

bool CVSTGUITimer::start()
{
    if (id_)
        return false;
    std::lock_guard<std::mutex> guard(timers_lock);
    id_ = SetTimer(nullptr, 0, fire_time_, timer_proc);
    if (id_)
        timers()[id_] = this;
    return id_ != 0;
}

bool CVSTGUITimer::stop()
{
    if (!id_)
        return false;
    std::lock_guard<std::mutex> guard(timers_lock);
    KillTimer(nullptr, id_);
    timers().erase(id_);
    id_ = 0;
    return true;
}

bool CVSTGUITimer::setFireTime(uint32 ms)
{
    fire_time_ = ms;
    if (id_) {
        stop();
        start();
    }
    return true;
}

void CVSTGUITimer::fire()
{
    if (!id_)
        return;
    if (callback_)
        callback_(this);
    else if (target_)
        target_->notify(this, kMsgTimer);
}

} // namespace VSTGUI
