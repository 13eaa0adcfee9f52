#include "errors/crash_filter.h"

#if !defined(_WIN32)
#include <pthread.h>
#include <signal.h>
#endif

#include <cstdio>
#include <exception>

#include "errors/vb_error.h"
#include "platform/services.h"

namespace modException {
namespace {

constexpr const char* kWarning = "An EXCEPTION has been encountered\r\n"
                                 "\tthere is every chance that something will will crash:\r\n"
                                 "\t\tif you are running the DLL version then it will be VB,\r\n"
                                 "\t\tif you are running the EXE version then it should only be the add-in";

// The fatal signals of POSIX; on Windows the filter is the system's own (crash_filter_windows.cpp).
#if !defined(_WIN32)
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};
constexpr size_t kSignalCount = sizeof kFatalSignals / sizeof kFatalSignals[0];

// A fault this far below the lowest stack address counts as a stack overflow
// (a routine with a large frame jumps well past the guard page).
constexpr uintptr_t kGuardZoneBelow = uintptr_t{1} << 20;
constexpr uintptr_t kGuardZoneAbove = 4096;

// What was there before the filter, put back when it goes.
struct Installation {
    bool installed = false;
    bool ownAltStack = false;
    struct sigaction previous[kSignalCount] = {};
    uintptr_t stackLow = 0; // lowest address of the installing thread's stack
};
Installation g_installation;

// The boxes need room: a static stack, so that an overflowed stack can still report.
alignas(16) char g_altStack[256 * 1024];

volatile sig_atomic_t g_inFilter = 0;

uintptr_t LowestStackAddress() {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
    void* address = nullptr;
    size_t size = 0;
    const bool known = pthread_attr_getstack(&attr, &address, &size) == 0;
    pthread_attr_destroy(&attr);
    return known ? reinterpret_cast<uintptr_t>(address) : 0;
}

bool InStackGuard(const void* faultAddress) {
    const uintptr_t low = g_installation.stackLow;
    const auto a = reinterpret_cast<uintptr_t>(faultAddress);
    return low != 0 && a < low + kGuardZoneAbove && a + kGuardZoneBelow >= low;
}

// The handler of every fatal signal. Beyond the boxes themselves it does only
// what is safe in a signal handler: it builds the record on its own stack,
// and hands the signal back to its default action.
void OnFatalSignal(int sig, siginfo_t* info, void*) {
    if (!g_inFilter) {
        g_inFilter = 1;
        const bool fault = sig == SIGSEGV || sig == SIGBUS;
        const ExceptionRecord record{ExceptionCodeOfSignal(sig, info ? info->si_code : 0,
                                                           fault && info && InStackGuard(info->si_addr)),
                                     nullptr};
        MyExceptionFilter(ExceptionPointers{&record});
    }
    // The platform's own handling: the signal is blocked while we run, so it
    // is delivered with its default action (the end of the process) on return.
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(sig, &byDefault, nullptr);
    raise(sig);
}
#endif // !_WIN32

} // namespace

std::string ExceptionName(uint32_t exceptionCode) {
    switch (exceptionCode) {
    case code::AccessViolation:
        return "Access Violation";
    case code::DatatypeMisalignment:
        return "Data Type Misalignment";
    case code::Breakpoint:
        return "Breakpoint";
    case code::SingleStep:
        return "Single Step";
    case code::ArrayBoundsExceeded:
        return "Array Bounds Exceeded";
    case code::FloatDenormalOperand:
        return "Float Denormal Operand";
    case code::FloatDivideByZero:
        return "Divide By Zero";
    case code::FloatInexactResult:
        return "Floating Point Inexact Result";
    case code::FloatInvalidOperation:
        return "Invalid Operation";
    case code::FloatOverflow:
        return "Float Overflow";
    case code::FloatStackCheck:
        return "Float Stack Check";
    case code::FloatUnderflow:
        return "Float Underflow";
    case code::IntegerDivideByZero:
        return "Integer Divide By Zero";
    case code::IntegerOverflow:
        return "Integer Overflow";
    case code::PrivilegedInstruction:
        return "Privileged Instruction";
    case code::InPageError:
        return "In Page Error";
    case code::IllegalInstruction:
        return "Illegal Instruction";
    case code::NoncontinuableException:
        return "Non Continuable Exception";
    case code::StackOverflow:
        return "Stack Overflow";
    case code::InvalidDisposition:
        return "Invalid Disposition";
    case code::GuardPageViolation:
        return "Guard Page Violation";
    case code::InvalidHandle:
        return "Invalid Handle";
    case code::ControlCExit:
        return "Control-C Exit";
    default: {
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(exceptionCode));
        return std::string("Unknown (&H") + hex + ")";
    }
    }
}

int32_t MyExceptionFilter(const ExceptionPointers& pointers) {
    using namespace platform::mb;
    int32_t line = 0;
    vb::ErrorRecord error;
    try {
        line = 1;
        platform::Box().Show(kWarning, OkOnly + SystemModal, platform::App().title);
        line = 2;
        const ExceptionRecord* record = &vb::Deref(pointers.Record);
        line = 3;
        // The innermost record names the exception; a chain is never this long
        // unless it loops.
        for (int depth = 0; record->NestedRecord && depth < 4096; ++depth)
            record = record->NestedRecord;
        line = 4;
        const std::string name = ExceptionName(record->ExceptionCode);
        line = 5;
        platform::Box().Show("Exception: " + name, Critical + SystemModal, platform::App().title);
        // The filter's own error, reported by its handler below.
        line = 10;
        error = vb::ErrorRecord{10000, name, "MyExceptionFilter", line};
    } catch (...) {
        error = vb::ErrorFromException(std::current_exception());
    }
    try {
        platform::Box().Show(std::to_string(error.number) + "\r\nmodException.MyExceptionFilter:" +
                                 std::to_string(line) + "\r\n" + error.source + "\r\n" + error.description,
                             OkOnly, platform::App().title);
    } catch (...) {
    }
    return 0;
}

#if !defined(_WIN32)
uint32_t ExceptionCodeOfSignal(int sig, int sigCode, bool inStackGuard) {
    switch (sig) {
    case SIGSEGV:
        return inStackGuard ? code::StackOverflow : code::AccessViolation;
    case SIGBUS:
        return sigCode == BUS_ADRALN ? code::DatatypeMisalignment : code::InPageError;
    case SIGFPE:
        switch (sigCode) {
        case FPE_INTDIV:
            return code::IntegerDivideByZero;
        case FPE_INTOVF:
            return code::IntegerOverflow;
        case FPE_FLTDIV:
            return code::FloatDivideByZero;
        case FPE_FLTOVF:
            return code::FloatOverflow;
        case FPE_FLTUND:
            return code::FloatUnderflow;
        case FPE_FLTRES:
            return code::FloatInexactResult;
        case FPE_FLTSUB:
            return code::ArrayBoundsExceeded;
        default:
            return code::FloatInvalidOperation;
        }
    case SIGILL:
        return sigCode == ILL_PRVOPC || sigCode == ILL_PRVREG ? code::PrivilegedInstruction
                                                              : code::IllegalInstruction;
    case SIGTRAP:
        return sigCode == TRAP_TRACE ? code::SingleStep : code::Breakpoint;
    case SIGABRT:
        return code::FatalAppExit;
    default:
        return 0xE0000000u | static_cast<uint32_t>(sig);
    }
}

void InstallExceptionFilter() {
    if (g_installation.installed) return;
    Installation& inst = g_installation;
    inst.stackLow = LowestStackAddress();

    stack_t current = {};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t own = {};
        own.ss_sp = g_altStack;
        own.ss_size = sizeof g_altStack;
        inst.ownAltStack = sigaltstack(&own, nullptr) == 0;
    }

    struct sigaction action = {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < kSignalCount; ++i)
        sigaction(kFatalSignals[i], &action, &inst.previous[i]);
    inst.installed = true;
}

void RemoveExceptionFilter() {
    Installation& inst = g_installation;
    if (!inst.installed) return;
    for (size_t i = 0; i < kSignalCount; ++i)
        sigaction(kFatalSignals[i], &inst.previous[i], nullptr);
    if (inst.ownAltStack) {
        stack_t off = {};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
    }
    inst = Installation{};
}

bool ExceptionFilterInstalled() {
    return g_installation.installed;
}
#endif // !_WIN32

} // namespace modException
