#pragma once
// A few helper threads, started once and kept for the life of the pool, that
// run the jobs posted to them: work that waits on the disk, handed over while
// the caller goes on.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/run_at_once.h"

namespace platform {

class HelperPool {
public:
    // `threads` helpers at most, each started when a job finds none free.
    explicit HelperPool(size_t threads) : m_most(threads) {}
    ~HelperPool() {
        Wait();
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_ending = true;
        }
        m_work.notify_all();
        for (std::thread& helper : m_helpers) helper.join();
    }
    HelperPool(const HelperPool&) = delete;
    HelperPool& operator=(const HelperPool&) = delete;

    // Runs `job` on a helper; on this thread, at once, when no helper could be
    // started. A job must not throw. A StartGuard stands while the helpers are
    // started (one that sets what they inherit, such as the signal mask).
    template <class StartGuard = int> void Post(std::function<void()> job) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // One more helper only when none is free for this job: a lone job starts one thread, not all.
        if (m_jobs.size() >= m_idle && m_helpers.size() < m_most) {
            const StartGuard guard{};
            std::thread helper = TryStartThread([this] { Serve(); });
            if (helper.joinable()) m_helpers.push_back(std::move(helper));
        }
        if (m_helpers.empty()) {
            lock.unlock();
            job();
            return;
        }
        m_jobs.push_back(std::move(job));
        ++m_unfinished;
        lock.unlock();
        m_work.notify_one();
    }

    // Returns when every job posted so far is done; what they wrote is then seen here.
    void Wait() { WaitUntilAtMost(0); }
    // Returns when no more than `pending` jobs are left undone.
    void WaitUntilAtMost(size_t pending) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [this, pending] { return m_unfinished <= pending; });
    }

private:
    void Serve() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            ++m_idle;
            m_work.wait(lock, [this] { return m_ending || !m_jobs.empty(); });
            --m_idle;
            if (m_jobs.empty()) return;
            std::function<void()> job = std::move(m_jobs.front());
            m_jobs.pop_front();
            lock.unlock();
            job();
            lock.lock();
            --m_unfinished;
            m_done.notify_all();
        }
    }

    size_t m_most;
    size_t m_idle = 0; // helpers waiting for a job
    std::vector<std::thread> m_helpers;
    std::mutex m_mutex;
    std::condition_variable m_work, m_done;
    std::deque<std::function<void()>> m_jobs;
    size_t m_unfinished = 0;
    bool m_ending = false;
};

} // namespace platform
