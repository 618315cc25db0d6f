#include "tools/host-common/worker_pool.h"

#include <windows.h>

namespace stand_in {

namespace {

// Waits while *value holds `seen`; false wake-ups are the caller's to check.
void wait_while(std::atomic<std::uint32_t>& value, std::uint32_t seen)
{
    while (value.load() == seen)
        WaitOnAddress(&value, &seen, sizeof seen, INFINITE);
}

} // namespace

worker_pool::~worker_pool()
{
    stopping_ = true;
    ++generation_;
    WakeByAddressAll(&generation_);
    for (auto& t : threads_)
        t.join();
}

std::size_t worker_pool::started() const { return threads_.size(); }

// Every thread of the pool answers every run, those beyond its count
// without a job: so no run starts before each thread has seen the last.
void worker_pool::serve(unsigned k)
{
    std::uint32_t seen = 0;
    for (;;) {
        wait_while(generation_, seen);
        seen = generation_.load();
        if (stopping_)
            return;
        if (k < wanted_)
            (*job_)(k);
        if (--remaining_ == 0)
            WakeByAddressSingle(&remaining_);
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
    while (threads_.size() + 1 < threads)
        threads_.emplace_back(&worker_pool::serve, this, static_cast<unsigned>(threads_.size() + 1));
    job_ = &job;
    wanted_ = threads;
    remaining_ = static_cast<std::uint32_t>(threads_.size());
    ++generation_;
    WakeByAddressAll(&generation_);
    job(0);
    for (std::uint32_t left = remaining_.load(); left != 0; left = remaining_.load())
        wait_while(remaining_, left);
    job_ = nullptr;
}

} // namespace stand_in
