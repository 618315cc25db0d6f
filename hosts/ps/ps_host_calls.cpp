#include "hosts/ps/ps_host_calls.h"

#include <cstring>
#include <limits>
#include <new>

namespace kl1::photoshop {

handle_procs::handle_procs(const ps::HandleProcs* procs)
    : procs_(procs),
      usable_(procs != nullptr && procs->numHandleProcs >= 6 && procs->newProc != nullptr
              && procs->disposeProc != nullptr && procs->getSizeProc != nullptr && procs->setSizeProc != nullptr
              && procs->lockProc != nullptr && procs->unlockProc != nullptr)
{
}

ps::Handle handle_procs::make(ps::int32 size) const
{
    if (!usable_ || size < 0)
        return nullptr;
    return procs_->newProc(size);
}

void handle_procs::dispose(ps::Handle h) const
{
    if (usable_ && h != nullptr)
        procs_->disposeProc(h);
}

ps::int32 handle_procs::size(ps::Handle h) const
{
    if (!usable_ || h == nullptr)
        return -1;
    return procs_->getSizeProc(h);
}

bool handle_procs::resize(ps::Handle h, ps::int32 size) const
{
    return usable_ && h != nullptr && size >= 0 && procs_->setSizeProc(h, size) == ps::noErr;
}

ps::Ptr handle_procs::lock(ps::Handle h) const
{
    if (!usable_ || h == nullptr)
        return nullptr;
    return procs_->lockProc(h, false);
}

void handle_procs::unlock(ps::Handle h) const
{
    if (usable_ && h != nullptr)
        procs_->unlockProc(h);
}

host_buffer::host_buffer(const ps::PSBufferSuite2* suite, std::uint64_t size) : suite_(suite)
{
    if (suite_ == nullptr || suite_->New == nullptr || suite_->Dispose == nullptr)
        throw std::bad_alloc();
    // At least one byte, so an empty read still has a buffer of its own.
    const std::uint64_t wanted = size > 0 ? size : 1;
    if (suite_->New64 != nullptr) {
        std::uint64_t given = wanted;
        data_ = suite_->New64(&given, wanted);
        if (data_ != nullptr && given < wanted) {
            suite_->Dispose(&data_);
            data_ = nullptr;
        }
    } else if (wanted <= std::numeric_limits<ps::uint32>::max()) {
        ps::uint32 given = static_cast<ps::uint32>(wanted);
        data_ = suite_->New(&given, static_cast<ps::uint32>(wanted));
        if (data_ != nullptr && given < wanted) {
            suite_->Dispose(&data_);
            data_ = nullptr;
        }
    }
    if (data_ == nullptr)
        throw std::bad_alloc();
    size_ = size;
}

host_buffer::~host_buffer()
{
    if (data_ != nullptr)
        suite_->Dispose(&data_);
}

} // namespace kl1::photoshop
