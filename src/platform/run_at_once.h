#pragma once
// Independent tasks spread over a few threads, this one among them.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <new>
#include <thread>
#include <vector>

namespace platform {

// A thread that runs a copy of `task`; when none can be started (a limit on
// processes, or no memory left for a stack), one that is not joinable, and
// the caller runs the task itself: `task` is left as it was either way.
template <class Task> std::thread TryStartThread(const Task& task) {
    try {
        return std::thread(task);
    } catch (const std::exception&) { // std::system_error, or std::bad_alloc for the thread's state
        return {};
    }
}

// Runs task(0) .. task(count - 1), each once, on at most `threads` threads;
// returns when all are done. A task must not throw. When no thread can be
// started, this one does the rest.
template <class Task> void RunAtOnce(size_t count, size_t threads, const Task& task) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++) task(i);
    };
    std::vector<std::thread> helpers;
    try {
        helpers.reserve(std::min(threads, count));
    } catch (const std::bad_alloc&) {
        threads = 1;
    }
    for (size_t n = 1; n < std::min(threads, count); ++n) {
        std::thread helper = TryStartThread(work);
        if (!helper.joinable()) break;
        helpers.push_back(std::move(helper));
    }
    work();
    for (std::thread& helper : helpers) helper.join();
}

} // namespace platform
