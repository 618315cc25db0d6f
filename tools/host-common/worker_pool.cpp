#include "tools/host-common/worker_pool.h"

namespace stand_in {

worker_pool::~worker_pool()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_)
        t.join();
}

std::size_t worker_pool::started() const
{
    std::lock_guard lock(mutex_);
    return threads_.size();
}

void worker_pool::serve(unsigned k)
{
    std::uint64_t seen = 0;
    for (;;) {
        const std::function<void(unsigned)>* job = nullptr;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_)
                return;
            seen = generation_;
            if (k >= wanted_)
                continue;
            job = job_;
        }
        (*job)(k);
        std::lock_guard lock(mutex_);
        if (--remaining_ == 0)
            done_.notify_all();
    }
}

void worker_pool::run(unsigned threads, const std::function<void(unsigned)>& job)
{
    if (threads <= 1) {
        job(0);
        return;
    }
    std::unique_lock own(owner_, std::try_to_lock);
    if (!own.owns_lock()) {
        std::vector<std::thread> own_threads;
        for (unsigned k = 1; k < threads; ++k)
            own_threads.emplace_back(job, k);
        job(0);
        for (auto& t : own_threads)
            t.join();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        while (threads_.size() + 1 < threads)
            threads_.emplace_back(&worker_pool::serve, this, static_cast<unsigned>(threads_.size() + 1));
        job_ = &job;
        wanted_ = threads;
        remaining_ = threads - 1;
        ++generation_;
    }
    wake_.notify_all();
    job(0);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return remaining_ == 0; });
    job_ = nullptr;
}

} // namespace stand_in
