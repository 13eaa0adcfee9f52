#pragma once
// Child processes for the Windows build's tests: the test program runs again
// with only one test selected and QZ_CHILD_ROLE telling that test what to do.
#include <gtest/gtest.h>

#include "platform/win32_api.h"

#include <chrono>
#include <string>

#include "platform/wide.h"

namespace qztest {

// The role this process was started for; "" in the test program itself.
inline std::string ChildRole() {
    wchar_t role[4096];
    const DWORD length = ::GetEnvironmentVariableW(L"QZ_CHILD_ROLE", role, 4096);
    return length > 0 && length < 4096 ? platform::Narrow(std::wstring_view(role, length)) : "";
}

class Child {
public:
    // Starts this program running `test` ("Suite.Name") in `role`.
    Child(const std::string& test, const std::string& role) {
        wchar_t self[MAX_PATH];
        ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=" + platform::Widen(test) +
                               L" --gtest_also_run_disabled_tests";
        ::SetEnvironmentVariableW(L"QZ_CHILD_ROLE", platform::Widen(role).c_str());
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        const BOOL started = ::CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                              &startup, &m_process);
        ::SetEnvironmentVariableW(L"QZ_CHILD_ROLE", nullptr);
        EXPECT_TRUE(started) << platform::SystemMessage(::GetLastError());
        if (started) ::CloseHandle(m_process.hThread);
        else m_process.hProcess = nullptr;
    }
    ~Child() {
        if (!m_process.hProcess) return;
        if (::WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT) ::TerminateProcess(m_process.hProcess, 1);
        ::CloseHandle(m_process.hProcess);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Its exit code once it ended, within `timeout`; STILL_ACTIVE when it runs on.
    DWORD Wait(std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
        if (!m_process.hProcess) return STILL_ACTIVE;
        ::WaitForSingleObject(m_process.hProcess, static_cast<DWORD>(timeout.count()));
        DWORD code = STILL_ACTIVE;
        ::GetExitCodeProcess(m_process.hProcess, &code);
        return code;
    }
    // Ends it at once, as the task manager does.
    void Kill() {
        if (!m_process.hProcess) return;
        ::TerminateProcess(m_process.hProcess, 9);
        ::WaitForSingleObject(m_process.hProcess, INFINITE);
    }

private:
    PROCESS_INFORMATION m_process{};
};

} // namespace qztest
