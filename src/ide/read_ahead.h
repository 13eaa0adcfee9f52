#pragma once
// The module files of a project read and taken apart by a few threads at
// once, ahead of the loop that adds them to the project one after another:
// a large project's load is mostly reading and splitting its files, and no
// file depends on another. The loop takes each in its turn, with what reading
// it said and the error it met, so that a load tells and fails as reading the
// files one after another does.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ide/loader.h"

namespace ide {

class ReadAhead {
public:
    struct Wanted {
        std::filesystem::path path;
        FallbackName fallback;
    };
    // `threads` 1 or less: each file is read when it is taken, as it always was.
    ReadAhead(std::vector<Wanted> files, int tabWidth, int threads);
    // Files not taken are read no further.
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // File `index`'s module (ReadModuleFile), waiting for it; what reading it said goes to `warnings`.
    ParsedModule Take(size_t index, std::vector<std::string>& warnings);

private:
    struct Read {
        ParsedModule parsed;
        std::vector<std::string> warnings;
        std::exception_ptr error;
        bool done = false;
    };
    void Reader();

    std::vector<Wanted> m_files;
    int m_tabWidth;
    std::vector<Read> m_read;
    std::atomic<size_t> m_next{0};
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
};

} // namespace ide
