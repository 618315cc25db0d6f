// The threads a stand-in host keeps for the work it splits, as the real
// hosts keep theirs: started once and woken for each run, since starting
// threads for every frame costs about a millisecond a thread under Wine.
// They wait on an address (WaitOnAddress), which wakes them several times
// faster under Wine than condition variables do.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace stand_in {

class worker_pool {
public:
    worker_pool() = default;
    worker_pool(const worker_pool&) = delete;
    worker_pool& operator=(const worker_pool&) = delete;
    ~worker_pool();

    // job(k) for k from 0 to threads - 1, 0 on the calling thread and the
    // others on the pool's threads; returns when every one has returned.
    // While another caller's run holds the pool, this run's jobs get
    // threads of their own.
    void run(unsigned threads, const std::function<void(unsigned)>& job);

    // Threads started so far (they stay until the pool ends).
    std::size_t started() const;

private:
    void serve(unsigned k);

    std::mutex owner_;   // held by the run that uses the pool
    std::vector<std::thread> threads_;   // threads_[k - 1] runs job k
    // Written before a run's generation is published, read after it.
    const std::function<void(unsigned)>* job_ = nullptr;
    unsigned wanted_ = 0;
    std::atomic<std::uint32_t> generation_{0};
    std::atomic<std::uint32_t> remaining_{0};
    std::atomic<bool> stopping_{false};
};

} // namespace stand_in
