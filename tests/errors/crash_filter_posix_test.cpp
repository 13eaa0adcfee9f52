/*
 * Tests the crash handling in three stages: plain lookups from codes and signals to names, the
 * filter called directly with hand-built records, and real crashes in forked children. The direct
 * calls read the boxes from a message box that stands in for the screen. A child instead swaps the
 * process-wide message box for one that writes to a pipe, and the parent reads that pipe to its
 * end before it collects the exit status. Installing and removing the handlers is checked in the
 * test process itself, so that test has to put back what it changed.
 */
#include "errors/crash_filter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfenv>
#include <cstdlib>
#include <functional>
#include <stdexcept>

#include "test_support.h"

namespace {

using modException::ExceptionName;
using modException::ExceptionPointers;
using modException::ExceptionRecord;

class CrashFilterTest : public qztest::AddInTest {};

TEST_F(CrashFilterTest, ExceptionNames) {
    // The last three rows fix the fallback: a code without a name is shown in upper-case hex
    // padded to eight digits, so 0x1 gives "&H00000001".
    const struct {
        uint32_t code;
        const char* name;
    } cases[] = {
        {0xC0000005, "Access Violation"},     {0xC0000094, "Integer Divide By Zero"},
        {0xC000008E, "Divide By Zero"},       {0xC000008F, "Floating Point Inexact Result"},
        {0xC000001D, "Illegal Instruction"},  {0xC00000FD, "Stack Overflow"},
        {0x80000001, "Guard Page Violation"}, {0xC000013A, "Control-C Exit"},
        {0xE06D7363, "Unknown (&HE06D7363)"}, {0x1, "Unknown (&H00000001)"},
        {0x0, "Unknown (&H00000000)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExceptionName(c.code), c.name) << std::hex << c.code;
}

TEST_F(CrashFilterTest, SignalsMapToExceptionCodes) {
    namespace code = modException::code;
    // Both SIGSEGV rows are needed because a stack overflow arrives as the same signal as a bad
    // pointer; the guard flag marks the overflow row.
    const struct {
        int sig, sigCode;
        bool inGuard;
        uint32_t expected;
    } cases[] = {
        {SIGSEGV, SEGV_MAPERR, false, code::AccessViolation},
        {SIGSEGV, SEGV_ACCERR, true, code::StackOverflow},
        {SIGFPE, FPE_INTDIV, false, code::IntegerDivideByZero},
        {SIGFPE, FPE_INTOVF, false, code::IntegerOverflow},
        {SIGFPE, FPE_FLTDIV, false, code::FloatDivideByZero},
        {SIGFPE, FPE_FLTINV, false, code::FloatInvalidOperation},
        {SIGILL, ILL_ILLOPN, false, code::IllegalInstruction},
        {SIGILL, ILL_PRVOPC, false, code::PrivilegedInstruction},
        {SIGBUS, BUS_ADRALN, false, code::DatatypeMisalignment},
        {SIGBUS, BUS_ADRERR, false, code::InPageError},
        {SIGTRAP, TRAP_BRKPT, false, code::Breakpoint},
        {SIGTRAP, TRAP_TRACE, false, code::SingleStep},
        {SIGABRT, SI_TKILL, false, code::FatalAppExit},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modException::ExceptionCodeOfSignal(c.sig, c.sigCode, c.inGuard), c.expected)
            << "signal " << c.sig << " code " << c.sigCode;
}

TEST_F(CrashFilterTest, ShowsThreeBoxesNamingTheInnermostRecord) {
    // Each record holds a pointer to the one nested in it, so they are built from the inside out
    // and must all outlive the call. The filter is handed the outer one and has to follow two
    // links: the boxes name 0xC0000094, not 0xE06D7363.
    const ExceptionRecord inner{0xC0000094, nullptr};
    const ExceptionRecord middle{0xC0000005, &inner};
    const ExceptionRecord outer{0xE06D7363, &middle};
    EXPECT_EQ(modException::MyExceptionFilter(ExceptionPointers{&outer}), 0);

    const auto& shown = platform.box.shown;
    // A fatal check, because the lines below index three entries.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "An EXCEPTION has been encountered\r\n"
                             "\tthere is every chance that something will will crash:\r\n"
                             "\t\tif you are running the DLL version then it will be VB,\r\n"
                             "\t\tif you are running the EXE version then it should only be the add-in");
    EXPECT_EQ(shown[0].style, 4096);
    EXPECT_EQ(shown[1].text, "Exception: Integer Divide By Zero");
    EXPECT_EQ(shown[1].style, 16 + 4096);
    EXPECT_EQ(shown[2].text,
              "10000\r\nmodException.MyExceptionFilter:10\r\nMyExceptionFilter\r\nInteger Divide By Zero");
    EXPECT_EQ(shown[2].style, 0);
    for (const auto& box : shown)
        EXPECT_EQ(box.title, platform::App().title);
}

TEST_F(CrashFilterTest, AFailingBoxIsReportedByTheFiltersHandler) {
    // Throws on its first call and records the text of later ones. The failed call leaves no text,
    // so the size of texts counts just the boxes that got through.
    struct FailingOnce : platform::MessageBox {
        int calls = 0;
        std::vector<std::string> texts;
        int32_t Show(std::string_view text, int32_t, std::string_view) override {
            if (calls++ == 0) throw std::out_of_range("box");
            texts.emplace_back(text);
            return 1;
        }
    } box;
    // Everything but the message box stays the fixture's own.
    platform::ScopedServices services(
        {&platform.settings, &box, &platform.clipboard, &platform.system, platform::App()});
    const ExceptionRecord record{0xC0000005, nullptr};
    EXPECT_EQ(modException::MyExceptionFilter(ExceptionPointers{&record}), 0);
    ASSERT_EQ(box.texts.size(), 1u);
    // The C++ out_of_range comes out as error 9. The number after the filter's name is the step it
    // had reached: 1 here, while the first box was being shown.
    EXPECT_EQ(box.texts[0], "9\r\nmodException.MyExceptionFilter:1\r\n\r\nSubscript out of range");

    // With calls at 1 the test for 0 fails and nothing is thrown. The first box is then shown as
    // texts[0], and reading the null record fails at step 2, which gives error 91 as texts[1].
    box.calls = 1;
    box.texts.clear();
    EXPECT_EQ(modException::MyExceptionFilter(ExceptionPointers{nullptr}), 0);
    ASSERT_EQ(box.texts.size(), 2u);
    EXPECT_EQ(box.texts[1], "91\r\nmodException.MyExceptionFilter:2\r\n\r\n"
                            "Object variable or With block variable not set");
}

TEST_F(CrashFilterTest, RemovingPutsThePreviousHandlersBack) {
    // A null new action makes sigaction a pure query. The handler is compared as a bare address,
    // so it doesn't matter which kind of function it points to.
    auto handlerOf = [](int sig) {
        struct sigaction now = {};
        sigaction(sig, nullptr, &now);
        return reinterpret_cast<void*>(now.sa_handler);
    };
    void* before = handlerOf(SIGSEGV);
    modException::InstallExceptionFilter();
    EXPECT_TRUE(modException::ExceptionFilterInstalled());
    EXPECT_NE(handlerOf(SIGSEGV), before);
    // SIGUSR1 is the yardstick here: a fault signal must end up with a different handler from it.
    EXPECT_NE(handlerOf(SIGFPE), handlerOf(SIGUSR1));
    modException::InstallExceptionFilter(); // a second installation must not save our own handler
    // One removal has to undo both installations, so they are not counted.
    modException::RemoveExceptionFilter();
    EXPECT_FALSE(modException::ExceptionFilterInstalled());
    EXPECT_EQ(handlerOf(SIGSEGV), before);
}

// ---- real crashes, in a child process whose boxes go down a pipe ----

// Writes every box as "style<US>text<RS>" with write(2) only.
class PipeBox : public platform::MessageBox {
public:
    // The descriptor is borrowed; the box doesn't close it.
    explicit PipeBox(int fd) : m_fd(fd) {}
    int32_t Show(std::string_view text, int32_t style, std::string_view) override {
        std::string record = std::to_string(style) + '\x1f' + std::string(text) + '\x1e';
        // A pipe may take part of a record at a time, so the loop goes on from the bytes already
        // written. On an error it gives up, and the parent drops the record because its end mark
        // is missing.
        for (size_t done = 0; done < record.size();) {
            const ssize_t n = ::write(m_fd, record.data() + done, record.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        return platform::mb::AnswerOk;
    }

private:
    int m_fd;
};

struct ChildOutcome {
    int signal = 0; // 0 when the child was not ended by a signal
    // In the order shown, without their styles.
    std::vector<std::string> boxTexts;
};

// Forks, lets the child crash with the filter installed, and returns the boxes it showed and the
// signal that ended it. The fork keeps the crash, the handlers and the swapped message box out of
// the test process.
ChildOutcome RunCrashingChild(const std::function<void()>& crash) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // The crashes are intended, so no core files are wanted.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        // Static, because the services hold a plain pointer to it and it must still exist when the
        // signal handler runs.
        static PipeBox box(fds[1]);
        platform::Services().messageBox = &box;
        modException::InstallExceptionFilter();
        // Not expected to return. If it does, _exit leaves without running the test program's own
        // clean-up, and the parent sees signal 0.
        crash();
        ::_exit(0);
    }
    ::close(fds[1]);
    // The parent has closed its own write end by now, otherwise the read would wait for ever for
    // the end of the pipe. Reading comes before waitpid so that a child with more output than the
    // pipe holds isn't left blocked.
    std::string all;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        all.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);

    ChildOutcome outcome;
    if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
    // Text after the last end mark is an unfinished record and is left out.
    for (size_t start = 0, end; (end = all.find('\x1e', start)) != std::string::npos; start = end + 1) {
        const std::string box = all.substr(start, end - start);
        // Drops the style: "4112<US>Exception: ..." becomes "Exception: ...". Without a separator,
        // find gives npos, npos + 1 wraps to 0, and the whole record is kept.
        outcome.boxTexts.push_back(box.substr(box.find('\x1f') + 1));
    }
    return outcome;
}

// Volatile, so the compiler can't treat the recursion as endless and reshape it.
volatile bool g_keepRecursing = true;
int Recurse(int depth) {
    // Makes each call use at least 512 bytes of stack, so a stack of 8 MiB is gone after 16384
    // calls at the latest.
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (!g_keepRecursing) return frame[0];
    // The addition after the call keeps this from being a tail call, which could be turned into a
    // loop that uses no stack.
    return Recurse(depth + 1) + frame[0];
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true; // the sanitizers report some faults themselves and end the process
#else
constexpr bool kSanitized = false;
#endif

TEST_F(CrashFilterTest, ARealCrashShowsTheBoxesThenEndsByItsSignal) {
    const struct {
        const char* what;
        std::function<void()> crash;
        int signal;
        const char* name;
        // Rows that leave this out run under the sanitizer too.
        bool sanitizerCatches = false;
    } cases[] = {
        {"null write",
         [] {
             volatile int* volatile target = nullptr; // a volatile store, so no optimiser drops it
             *target = 1;
         },
         SIGSEGV, "Access Violation", true},
        {"integer division by zero",
         [] {
             volatile int numerator = 7, zero = 0; // 1 / x compiles to a comparison
             volatile int result = numerator / zero;
             (void)result;
         },
         SIGFPE, "Integer Divide By Zero", true},
        {"float division by zero",
         [] {
             // By default the division would quietly give infinity. This unmasks the trap, and it
             // does so in the child, leaving the parent's floating-point state alone.
             feenableexcept(FE_DIVBYZERO);
             volatile double zero = 0.0;
             volatile double result = 1.0 / zero;
             (void)result;
         },
         SIGFPE, "Divide By Zero"},
        {"illegal instruction", [] { __builtin_trap(); }, SIGILL, "Illegal Instruction"},
        {"stack overflow", [] { (void)Recurse(0); }, SIGSEGV, "Stack Overflow"},
        {"abort", [] { std::abort(); }, SIGABRT, "Unknown (&H40000015)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (kSanitized && c.sanitizerCatches) continue;
        const ChildOutcome outcome = RunCrashingChild(c.crash);
        // The filter must not swallow the crash: after the boxes the process still dies of the
        // original signal.
        EXPECT_EQ(outcome.signal, c.signal);
        ASSERT_EQ(outcome.boxTexts.size(), 3u);
        // rfind from position 0 matches at the very start or not at all, so this is a "starts
        // with" test.
        EXPECT_EQ(outcome.boxTexts[0].rfind("An EXCEPTION has been encountered\r\n", 0), 0u);
        EXPECT_EQ(outcome.boxTexts[1], std::string("Exception: ") + c.name);
        EXPECT_EQ(outcome.boxTexts[2],
                  std::string("10000\r\nmodException.MyExceptionFilter:10\r\nMyExceptionFilter\r\n") +
                      c.name);
    }
}

} // namespace
