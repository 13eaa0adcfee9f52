#include "errors/vb_error.h"

#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>

namespace vb {
namespace {

// Places of the frames left by the exception now unwinding, outermost first.
thread_local std::string t_unwindChain;

int32_t NumberOfSystemError(const std::error_code& code) {
    if (code == std::errc::no_such_file_or_directory) return errnum::FileNotFound;
    if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted ||
        code == std::errc::read_only_file_system)
        return errnum::PermissionDenied;
    if (code == std::errc::not_a_directory) return errnum::PathNotFound;
    if (code == std::errc::no_space_on_device || code == std::errc::file_too_large) return errnum::DiskFull;
    return errnum::PathFileAccess;
}

} // namespace

std::string DescriptionOf(int32_t number) {
    switch (number) {
    case 3:
        return "Return without GoSub";
    case errnum::InvalidCall:
        return "Invalid procedure call or argument";
    case errnum::Overflow:
        return "Overflow";
    case errnum::OutOfMemory:
        return "Out of memory";
    case errnum::SubscriptOutOfRange:
        return "Subscript out of range";
    case 10:
        return "This array is fixed or temporarily locked";
    case errnum::DivisionByZero:
        return "Division by zero";
    case errnum::TypeMismatch:
        return "Type mismatch";
    case 28:
        return "Out of stack space";
    case errnum::SubNotDefined:
        return "Sub or Function not defined";
    case errnum::InternalError:
        return "Internal error";
    case 52:
        return "Bad file name or number";
    case errnum::FileNotFound:
        return "File not found";
    case errnum::FileAlreadyOpen:
        return "File already open";
    case 57:
        return "Device I/O error";
    case 58:
        return "File already exists";
    case errnum::DiskFull:
        return "Disk full";
    case 62:
        return "Input past end of file";
    case 68:
        return "Device unavailable";
    case errnum::PermissionDenied:
        return "Permission denied";
    case errnum::PathFileAccess:
        return "Path/File access error";
    case errnum::PathNotFound:
        return "Path not found";
    case errnum::ObjectNotSet:
        return "Object variable or With block variable not set";
    case 94:
        return "Invalid use of Null";
    case errnum::InvalidPropertyValue:
        return "Invalid property value";
    case errnum::ObjectDoesNotSupport:
        return "Object doesn't support this property or method";
    default:
        return {};
    }
}

void Raise(int32_t number, std::string description, std::string source) {
    t_unwindChain.clear(); // a new error starts a new chain
    if (description.empty()) description = DescriptionOf(number);
    // Reached when the number has no text of its own: 11 becomes "Division by zero" above, while
    // 1000 ends up here.
    if (description.empty()) description = "Application-defined or object-defined error";
    throw Error(ErrorRecord{number, std::move(description), std::move(source), 0});
}

ErrObject& Err() {
    static ErrObject err;
    return err;
}

Frame::~Frame() {
    // The count is compared with the one at construction, not with zero: a frame built by clean-up
    // code during another unwinding starts at 1, and leaving it normally (1 > 1) adds nothing.
    if (std::uncaught_exceptions() > m_unwinding) {
        // Destructors run innermost first, so each frame goes in front.
        std::string place = m_name;
        place += '(';
        place += std::to_string(m_step);
        place += "):";
        t_unwindChain.insert(0, place);
    }
}

ErrorRecord ErrorFromException(std::exception_ptr error) {
    ErrorRecord rec;
    try {
        // Needs a non-null pointer. The handlers below run from derived to base: filesystem_error
        // is a system_error, and std::exception would swallow all the named types if it came
        // earlier.
        std::rethrow_exception(error);
    } catch (const Error& e) {
        rec = e.Record();
    } catch (const std::filesystem::filesystem_error& e) {
        rec.number = NumberOfSystemError(e.code());
        rec.description = DescriptionOf(rec.number);
        rec.source = e.path1().string();
    } catch (const std::system_error& e) {
        rec.number = NumberOfSystemError(e.code());
        rec.description = DescriptionOf(rec.number);
        rec.source = e.what();
    } catch (const std::bad_alloc&) {
        rec.number = errnum::OutOfMemory;
    } catch (const std::length_error&) {
        rec.number = errnum::OutOfMemory;
    } catch (const std::out_of_range&) {
        rec.number = errnum::SubscriptOutOfRange;
    } catch (const std::overflow_error&) {
        rec.number = errnum::Overflow;
    } catch (const std::underflow_error&) {
        rec.number = errnum::Overflow;
    } catch (const std::invalid_argument&) {
        rec.number = errnum::InvalidCall;
    } catch (const std::domain_error&) {
        rec.number = errnum::InvalidCall;
    } catch (const std::exception& e) {
        rec.number = errnum::InternalError;
        rec.description = e.what();
    } catch (...) {
        rec.number = errnum::InternalError;
    }
    if (rec.description.empty()) rec.description = DescriptionOf(rec.number);
    // Error 5 with source "x", raised in A.Inner at step 2 and called from A.Outer at step 3,
    // gives "A.Outer(3):A.Inner(2):x". A record thrown again keeps this text, and outer frames go
    // in front of it.
    rec.source.insert(0, t_unwindChain);
    t_unwindChain.clear();
    return rec;
}

const ErrorRecord& CatchError(int32_t line) {
    ErrorRecord rec = ErrorFromException(std::current_exception());
    // Replaces a line the record brought from an earlier handler. The reference returned below is
    // to Err's own record, so the next Set or Clear changes what the caller sees.
    rec.line = line;
    Err().Set(std::move(rec));
    return Err().Record();
}

void ResetUnwindChain() {
    t_unwindChain.clear();
}

UnwindChainKeeper::UnwindChainKeeper() : m_chain(std::move(t_unwindChain)) {
    // A moved-from string has no promised content, so it is emptied explicitly before the
    // clean-up's own errors use it.
    t_unwindChain.clear();
}
UnwindChainKeeper::~UnwindChainKeeper() {
    t_unwindChain = std::move(m_chain);
}

} // namespace vb
