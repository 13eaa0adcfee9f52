#pragma once
// The one failure shape of the add-in: VB's error (number, description,
// source chain, line), thrown as an exception, and the pending-error state
// ("Err") that handlers read and clear.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace vb {

// VB run-time error numbers that the add-in and our IDE raise.
namespace errnum {
inline constexpr int32_t InvalidCall = 5; // "Invalid procedure call or argument"
inline constexpr int32_t Overflow = 6;
inline constexpr int32_t OutOfMemory = 7;
inline constexpr int32_t SubscriptOutOfRange = 9;
inline constexpr int32_t DivisionByZero = 11;
inline constexpr int32_t TypeMismatch = 13;
inline constexpr int32_t SubNotDefined = 35; // "Sub or Function not defined"
inline constexpr int32_t InternalError = 51;
inline constexpr int32_t FileNotFound = 53;
inline constexpr int32_t FileAlreadyOpen = 55;
inline constexpr int32_t DiskFull = 61;
inline constexpr int32_t PermissionDenied = 70;
inline constexpr int32_t PathFileAccess = 75;
inline constexpr int32_t PathNotFound = 76;
inline constexpr int32_t ObjectNotSet = 91; // "Object variable or With block variable not set"
inline constexpr int32_t InvalidPropertyValue = 380;
inline constexpr int32_t ObjectDoesNotSupport = 438;
} // namespace errnum

// The text VB gives for a run-time error number ("" for numbers it has none for).
std::string DescriptionOf(int32_t number);

struct ErrorRecord {
    int32_t number = 0;
    std::string description;
    std::string source;
    int32_t line = 0;
};

class Error : public std::exception {
public:
    explicit Error(ErrorRecord record) : m_record(std::move(record)) {}
    const ErrorRecord& Record() const { return m_record; }
    int32_t Number() const { return m_record.number; }
    const std::string& Description() const { return m_record.description; }
    const std::string& Source() const { return m_record.source; }
    const char* what() const noexcept override { return m_record.description.c_str(); }

private:
    ErrorRecord m_record;
};

// Raises a new error. An empty description takes VB's text for the number.
[[noreturn]] void Raise(int32_t number, std::string description = {}, std::string source = {});

// The pending error, as VB's Err object: set when a handler catches, cleared
// by Clear, re-thrown by Raise.
class ErrObject {
public:
    int32_t Number() const { return m_rec.number; }
    const std::string& Description() const { return m_rec.description; }
    const std::string& Source() const { return m_rec.source; }
    int32_t Line() const { return m_rec.line; }
    const ErrorRecord& Record() const { return m_rec; }
    void Set(ErrorRecord rec) { m_rec = std::move(rec); }
    void SetNumber(int32_t n) { m_rec.number = n; }
    void SetDescription(std::string d) { m_rec.description = std::move(d); }
    void SetSource(std::string s) { m_rec.source = std::move(s); }
    void Clear() { m_rec = {}; }
    [[noreturn]] void Raise() const { throw Error(m_rec); }

private:
    ErrorRecord m_rec;
};
ErrObject& Err();

// An ordinary procedure's failure frame. Declare one at the top of a
// procedure and mark the steps where a failure can happen; when an exception
// leaves the procedure, "Module.Procedure(step):" is put in front of its
// source. The chain is gathered while the stack unwinds and joined to the
// error where it is caught (CatchError / ErrorFromException).
class Frame {
public:
    explicit Frame(const char* name) noexcept : m_name(name), m_unwinding(std::uncaught_exceptions()) {}
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    ~Frame();

    void Step(int32_t step) noexcept { m_step = step; }
    int32_t CurrentStep() const noexcept { return m_step; }

private:
    const char* m_name;
    int m_unwinding;
    int32_t m_step = 0;
};

// Inside a catch block: the error being handled, as a VB error record, with
// the source chain of the frames it left. C++ failures become the error
// numbers VB gives the same fault (out_of_range 9, overflow 6, bad_alloc 7,
// invalid_argument 5, file-system failures 53/61/70/75, anything else 51).
ErrorRecord ErrorFromException(std::exception_ptr error);

// Inside a catch block: makes the error being handled the pending error (Err),
// with `line` as the handler's last line reached. Returns the record.
const ErrorRecord& CatchError(int32_t line = 0);

// Forgets the source chain gathered by frames; for tests and for handlers
// that drop an error without reading it.
void ResetUnwindChain();

// Keeps the source chain of an error unwinding the stack while clean-up code
// (an object's end) raises and handles errors of its own, and puts it back
// when the clean-up is done.
class UnwindChainKeeper {
public:
    UnwindChainKeeper();
    ~UnwindChainKeeper();
    UnwindChainKeeper(const UnwindChainKeeper&) = delete;
    UnwindChainKeeper& operator=(const UnwindChainKeeper&) = delete;

private:
    std::string m_chain;
};

// Runs `body`, ignoring a failure of it (VB's "On Error Resume Next" for one
// statement). Returns false when it failed; the failure is left pending in Err.
template <class F> bool ResumeNext(F&& body) {
    try {
        body();
        return true;
    } catch (...) {
        CatchError();
        return false;
    }
}

// Calls on Nothing raise error 91, as in VB.
template <class T> T& Deref(T* object) {
    if (!object) Raise(errnum::ObjectNotSet);
    return *object;
}

} // namespace vb
