// The host's suites and procedures as the adapter calls them: a suite
// acquired for a scope and released after it, and the filter record's
// handle procedures with their checks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/ps/ps_filter.h"

namespace kl1::photoshop {

// A suite acquired through the basic suite for the life of the object.
template <typename Suite>
class acquired_suite {
public:
    acquired_suite(const ps::SPBasicSuite* basic, const char* name, ps::int32 version)
        : basic_(basic), name_(name), version_(version)
    {
        if (basic_ == nullptr || basic_->AcquireSuite == nullptr) {
            error_ = ps::kSPSuiteNotFoundError;
            return;
        }
        const void* suite = nullptr;
        error_ = basic_->AcquireSuite(name_, version_, &suite);
        if (error_ == ps::kSPNoError && suite == nullptr)
            error_ = ps::kSPSuiteNotFoundError;
        if (error_ == ps::kSPNoError)
            suite_ = static_cast<const Suite*>(suite);
    }
    ~acquired_suite()
    {
        if (suite_ != nullptr && basic_->ReleaseSuite != nullptr)
            basic_->ReleaseSuite(name_, version_);
    }
    acquired_suite(const acquired_suite&) = delete;
    acquired_suite& operator=(const acquired_suite&) = delete;

    const Suite* get() const { return suite_; }
    const Suite* operator->() const { return suite_; }
    explicit operator bool() const { return suite_ != nullptr; }
    ps::SPErr error() const { return error_; }

private:
    const ps::SPBasicSuite* basic_;
    const char* name_;
    ps::int32 version_;
    const Suite* suite_ = nullptr;
    ps::SPErr error_ = ps::kSPNoError;
};

// The filter record's handle procedures, when the record offers every one
// the adapter calls.
class handle_procs {
public:
    explicit handle_procs(const ps::HandleProcs* procs);
    bool usable() const { return usable_; }

    // A new handle of size bytes; null when the host has none to give.
    ps::Handle make(ps::int32 size) const;
    void dispose(ps::Handle h) const;
    // The handle's size in bytes; negative for a handle the host does not know.
    ps::int32 size(ps::Handle h) const;
    bool resize(ps::Handle h, ps::int32 size) const;
    ps::Ptr lock(ps::Handle h) const;
    void unlock(ps::Handle h) const;

private:
    const ps::HandleProcs* procs_;
    bool usable_;
};

// A handle locked for the life of the object.
class locked_handle {
public:
    locked_handle(const handle_procs& procs, ps::Handle h) : procs_(procs), handle_(h), data_(procs.lock(h)) {}
    ~locked_handle()
    {
        if (data_ != nullptr)
            procs_.unlock(handle_);
    }
    locked_handle(const locked_handle&) = delete;
    locked_handle& operator=(const locked_handle&) = delete;
    ps::Ptr data() const { return data_; }

private:
    const handle_procs& procs_;
    ps::Handle handle_;
    ps::Ptr data_;
};

// A handle that is disposed of with the object, unless released.
class owned_handle {
public:
    owned_handle(const handle_procs& procs, ps::Handle h) : procs_(procs), handle_(h) {}
    ~owned_handle()
    {
        if (handle_ != nullptr)
            procs_.dispose(handle_);
    }
    owned_handle(const owned_handle&) = delete;
    owned_handle& operator=(const owned_handle&) = delete;
    ps::Handle get() const { return handle_; }
    ps::Handle release()
    {
        ps::Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    const handle_procs& procs_;
    ps::Handle handle_;
};

// A buffer of the host's buffer suite, disposed of with the object. Throws
// std::bad_alloc when the host has no buffer of that size to give.
class host_buffer {
public:
    host_buffer(const ps::PSBufferSuite2* suite, std::uint64_t size);
    ~host_buffer();
    host_buffer(const host_buffer&) = delete;
    host_buffer& operator=(const host_buffer&) = delete;
    std::uint8_t* data() const { return reinterpret_cast<std::uint8_t*>(data_); }
    std::uint64_t size() const { return size_; }

private:
    const ps::PSBufferSuite2* suite_;
    ps::Ptr data_ = nullptr;
    std::uint64_t size_ = 0;
};

} // namespace kl1::photoshop
