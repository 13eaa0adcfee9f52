#pragma once
// Answers the message boxes that appear on a thread's windows, as a person at
// the screen would: each box's title and text are noted, then one of its
// buttons is pressed.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "com_api.h"

namespace host {

class BoxAnswerer {
public:
    // `answer`: "yes", "no", "ok", "default" (the box's default button), or
    // "wait" (the boxes stay until another answer is set).
    // `note` receives "TITLE: TEXT" of every box, on the watching thread.
    BoxAnswerer(DWORD thread, std::string answer, std::function<void(const std::string&)> note);
    ~BoxAnswerer();
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    // How the boxes from now on are answered.
    void SetAnswer(std::string answer);
    bool Waiting();

private:
    void Watch();
    DWORD m_thread;
    std::mutex m_answerLock;
    std::string m_answer;
    std::function<void(const std::string&)> m_note;
    std::atomic<bool> m_stop{false};
    std::thread m_watcher;
};

} // namespace host
