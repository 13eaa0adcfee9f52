// TEST HOOK: a stop on Windows is a wait for the test. The run makes the file
// that QZADDIN_TEST_STOP_FILE names (default "qzaddin-stopped" in the working
// folder), holding its pid, to say it has stopped, and goes on once the test has removed it.
#include "platform/win32_api.h"

#include <string>

#include "test_stops.h"

namespace cli {

void StopForTest() {
    wchar_t name[1024];
    const DWORD length = ::GetEnvironmentVariableW(L"QZADDIN_TEST_STOP_FILE", name, 1024);
    const std::wstring file = length > 0 && length < 1024 ? std::wstring(name, length) : L"qzaddin-stopped";
    const HANDLE made = ::CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (made == INVALID_HANDLE_VALUE) return;
    // The run's own pid, which the test cannot know otherwise.
    const std::string pid = std::to_string(::GetCurrentProcessId());
    DWORD written = 0;
    ::WriteFile(made, pid.data(), static_cast<DWORD>(pid.size()), &written, nullptr);
    ::CloseHandle(made);
    while (::GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES) ::Sleep(5);
}

} // namespace cli
