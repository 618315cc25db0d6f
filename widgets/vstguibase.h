// Base types of the widget layer: reference-counted objects the VSTGUI way
// (remember/forget, SharedPointer), message results and string aliases.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace VSTGUI {

using int32 = std::int32_t;
using uint32 = std::uint32_t;
using CCoord = double;
using UTF8String = std::string;
using UTF8StringPtr = const char*;
using IdStringPtr = const char*;

enum CMessageResult { kMessageUnknown = 0, kMessageNotified = 1 };

// An object that lives as long as someone remembers it. Created with one
// reference; the last forget deletes it (after beforeDelete).
class CBaseObject {
public:
    CBaseObject() = default;
    CBaseObject(const CBaseObject&) : refs_(1) {}
    CBaseObject& operator=(const CBaseObject&) { return *this; }
    virtual ~CBaseObject() = default;

    virtual void remember() { ++refs_; }
    virtual void forget()
    {
        if (--refs_ == 0) {
            beforeDelete();
            delete this;
        }
    }
    int32 getNbReference() const { return refs_; }

    virtual CMessageResult notify(CBaseObject* /*sender*/, IdStringPtr /*message*/) { return kMessageUnknown; }

protected:
    virtual void beforeDelete() {}

private:
    int32 refs_ = 1;
};

// Holds one reference to a CBaseObject (or anything with remember/forget).
template <class T>
class SharedPointer {
public:
    SharedPointer() = default;
    SharedPointer(std::nullptr_t) {}
    // Takes a new reference; use adopt/makeOwned to take over the creator's.
    SharedPointer(T* p) : p_(p) { if (p_) p_->remember(); }
    SharedPointer(T* p, bool remember) : p_(p) { if (p_ && remember) p_->remember(); }
    SharedPointer(const SharedPointer& o) : p_(o.p_) { if (p_) p_->remember(); }
    template <class U>
    SharedPointer(const SharedPointer<U>& o) : p_(o.get()) { if (p_) p_->remember(); }
    SharedPointer(SharedPointer&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    SharedPointer(SharedPointer<U>&& o) noexcept : p_(o.take()) {}
    ~SharedPointer() { if (p_) p_->forget(); }

    SharedPointer& operator=(SharedPointer o) noexcept
    {
        std::swap(p_, o.p_);
        return *this;
    }
    SharedPointer& operator=(T* p)
    {
        return *this = SharedPointer(p);
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    operator T*() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

    // Gives the held reference away without forgetting it.
    T* take() { return std::exchange(p_, nullptr); }

    template <class U>
    SharedPointer<U> cast() const { return SharedPointer<U>(dynamic_cast<U*>(p_)); }

    static SharedPointer adopt(T* p) { return SharedPointer(p, false); }

private:
    T* p_ = nullptr;
};

// A new object whose creation reference the pointer takes over.
template <class T, class... Args>
SharedPointer<T> makeOwned(Args&&... args)
{
    return SharedPointer<T>::adopt(new T(std::forward<Args>(args)...));
}

template <class T>
SharedPointer<T> owned(T* p)
{
    return SharedPointer<T>::adopt(p);
}

} // namespace VSTGUI
