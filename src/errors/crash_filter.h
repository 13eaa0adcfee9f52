#pragma once
// Module modException: the last word on a crash. While the connection object
// lives, the fatal signals reach MyExceptionFilter, which warns the user,
// names the exception and lets the signal's own action end the process.
#include <cstdint>
#include <string>

namespace modException {

// Exception codes as the add-in names them.
namespace code {
inline constexpr uint32_t AccessViolation = 0xC0000005;
inline constexpr uint32_t DatatypeMisalignment = 0x80000002;
inline constexpr uint32_t Breakpoint = 0x80000003;
inline constexpr uint32_t SingleStep = 0x80000004;
inline constexpr uint32_t ArrayBoundsExceeded = 0xC000008C;
inline constexpr uint32_t FloatDenormalOperand = 0xC000008D;
inline constexpr uint32_t FloatDivideByZero = 0xC000008E;
inline constexpr uint32_t FloatInexactResult = 0xC000008F;
inline constexpr uint32_t FloatInvalidOperation = 0xC0000090;
inline constexpr uint32_t FloatOverflow = 0xC0000091;
inline constexpr uint32_t FloatStackCheck = 0xC0000092;
inline constexpr uint32_t FloatUnderflow = 0xC0000093;
inline constexpr uint32_t IntegerDivideByZero = 0xC0000094;
inline constexpr uint32_t IntegerOverflow = 0xC0000095;
inline constexpr uint32_t PrivilegedInstruction = 0xC0000096;
inline constexpr uint32_t InPageError = 0xC0000006;
inline constexpr uint32_t IllegalInstruction = 0xC000001D;
inline constexpr uint32_t NoncontinuableException = 0xC0000025;
inline constexpr uint32_t StackOverflow = 0xC00000FD;
inline constexpr uint32_t InvalidDisposition = 0xC0000026;
inline constexpr uint32_t GuardPageViolation = 0x80000001;
inline constexpr uint32_t InvalidHandle = 0xC0000008;
inline constexpr uint32_t ControlCExit = 0xC000013A;
// An abort (a failed check, an exception nobody caught) ends the program the
// way a fatal application exit does.
inline constexpr uint32_t FatalAppExit = 0x40000015;
} // namespace code

// One exception, and the one it was raised while handling (nullptr when none).
struct ExceptionRecord {
    uint32_t ExceptionCode = 0;
    const ExceptionRecord* NestedRecord = nullptr;
};

struct ExceptionPointers {
    const ExceptionRecord* Record = nullptr;
};

// The exception's name, or "Unknown (&H" + eight hex digits + ")". Never fails.
std::string ExceptionName(uint32_t exceptionCode);

// Shows the three boxes for the innermost record of the chain and returns 0:
// the platform's own handling goes on. Never fails.
int32_t MyExceptionFilter(const ExceptionPointers& pointers);

// The exception code of a fatal signal: `sig` with its si_code, and whether
// the faulting address lies in the guard zone below the stack.
uint32_t ExceptionCodeOfSignal(int sig, int sigCode, bool inStackGuard);

// Makes MyExceptionFilter the handler of SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGTRAP and SIGABRT of the process, on an alternate stack of the calling
// thread so that a stack overflow is reported too. Installing twice keeps
// the first installation.
void InstallExceptionFilter();
// Puts back the handlers that were there before: no filter afterwards.
void RemoveExceptionFilter();
bool ExceptionFilterInstalled();

} // namespace modException
