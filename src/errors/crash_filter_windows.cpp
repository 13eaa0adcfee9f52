// The crash filter on Windows: the system's unhandled-exception filter, with
// the exception codes the system raises.
#include "errors/crash_filter.h"

#include "platform/win32_api.h"

#include <csignal>
#include <cstdlib>

namespace modException {
namespace {

// The records of the chain, copied as the filter reads them.
constexpr size_t kMostRecords = 64;

// Room kept on a thread's stack for the filter, so that a stack overflow is reported too.
constexpr ULONG kStackReserve = 64 * 1024;

// An abort ends the program as msvcrt's abort does.
constexpr int kAbortExit = 3;

struct Installation {
    bool installed = false;
    LPTOP_LEVEL_EXCEPTION_FILTER previous = nullptr;
    void (*previousAbort)(int) = SIG_DFL;
};
Installation g_installation;

volatile LONG g_inFilter = 0;

DWORD WINAPI ShowBoxes(void* pointers) {
    MyExceptionFilter(*static_cast<const ExceptionPointers*>(pointers));
    return 0;
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* pointers) {
    if (::InterlockedExchange(&g_inFilter, 1) == 0 && pointers && pointers->ExceptionRecord) {
        static ExceptionRecord records[kMostRecords];
        size_t count = 0;
        for (const EXCEPTION_RECORD* r = pointers->ExceptionRecord; r && count < kMostRecords; r = r->ExceptionRecord)
            records[count++].ExceptionCode = static_cast<uint32_t>(r->ExceptionCode);
        for (size_t i = 0; i + 1 < count; ++i) records[i].NestedRecord = &records[i + 1];
        static ExceptionPointers chain{&records[0]};
        // An overflowed stack has only its guarantee left: the boxes go on a thread of their own.
        HANDLE helper = records[0].ExceptionCode == code::StackOverflow
                            ? ::CreateThread(nullptr, 256 * 1024, ShowBoxes, &chain, 0, nullptr)
                            : nullptr;
        if (helper) {
            ::WaitForSingleObject(helper, INFINITE);
            ::CloseHandle(helper);
        } else {
            MyExceptionFilter(chain);
        }
    }
    // The process ends with the exception's code, and no error-reporting dialog
    // waits for a click on a build agent.
    return EXCEPTION_EXECUTE_HANDLER;
}

void OnAbort(int) {
    if (::InterlockedExchange(&g_inFilter, 1) == 0) {
        const ExceptionRecord record{code::FatalAppExit, nullptr};
        MyExceptionFilter(ExceptionPointers{&record});
    }
    std::_Exit(kAbortExit);
}

} // namespace

void InstallExceptionFilter() {
    if (g_installation.installed) return;
    ULONG reserve = kStackReserve;
    ::SetThreadStackGuarantee(&reserve);
    g_installation.previous = ::SetUnhandledExceptionFilter(OnUnhandledException);
    g_installation.previousAbort = std::signal(SIGABRT, OnAbort);
    g_installation.installed = true;
}

void RemoveExceptionFilter() {
    if (!g_installation.installed) return;
    ::SetUnhandledExceptionFilter(g_installation.previous);
    std::signal(SIGABRT, g_installation.previousAbort == SIG_ERR ? SIG_DFL : g_installation.previousAbort);
    g_installation = Installation{};
}

bool ExceptionFilterInstalled() { return g_installation.installed; }

} // namespace modException
