#pragma once
// Independent tasks spread over a few threads, this one among them.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

// Runs task(0) .. task(count - 1), each once, on at most `threads` threads;
// returns when all are done. A task must not throw. When no thread can be
// started, this one does the rest.
template <class Task> void RunAtOnce(size_t count, size_t threads, const Task& task) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++) task(i);
    };
    std::vector<std::thread> helpers;
    for (size_t n = 1; n < std::min(threads, count); ++n) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    for (std::thread& helper : helpers) helper.join();
}

} // namespace platform
