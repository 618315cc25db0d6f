// A minimal owning pointer for COM interfaces.
#pragma once

#include <unknwn.h>

#include <utility>

namespace VSTGUI::win32 {

template <class T>
class com_ptr {
public:
    com_ptr() = default;
    com_ptr(const com_ptr& o) : p_(o.p_) { if (p_) p_->AddRef(); }
    com_ptr(com_ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~com_ptr() { reset(); }
    com_ptr& operator=(com_ptr o) noexcept
    {
        std::swap(p_, o.p_);
        return *this;
    }
    void reset()
    {
        if (p_)
            std::exchange(p_, nullptr)->Release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For out-parameters: releases what is held first.
    T** put()
    {
        reset();
        return &p_;
    }
    template <class U>
    com_ptr<U> as() const
    {
        com_ptr<U> r;
        if (p_)
            p_->QueryInterface(__uuidof(U), reinterpret_cast<void**>(r.put()));
        return r;
    }

private:
    T* p_ = nullptr;
};

} // namespace VSTGUI::win32
