#pragma once
// Failures across the COM boundary. Calling out: a failed HRESULT (and its
// EXCEPINFO) becomes the add-in's error, number, description and source, as
// VB itself reads them. Called in: nothing leaves an entry point but an
// HRESULT; the error travels as EXCEPINFO or as the thread's error info.
#include "com_api.h"

#include <string_view>

#include "errors/vb_error.h"

namespace com {

// The VB error number of a failed call: the code of a VB-style HRESULT
// (0x800A....), the run-time error a common HRESULT stands for, else the
// HRESULT itself, as VB reports it.
int32_t ErrorNumberOf(HRESULT hr);
// VB's HRESULT for an error number (the number itself when it is one already).
HRESULT HresultOf(int32_t number);

// Raises the add-in's error for a failed call of `member`. `info` (may be
// null) is DISP_E_EXCEPTION's EXCEPINFO, whose strings are freed here.
[[noreturn]] void RaiseFailure(HRESULT hr, EXCEPINFO* info, std::string_view member);

// Inside a catch block: the HRESULT for the exception being handled, its
// description and source in `info` when there is one, else as the thread's
// error info (what VB's Err reads after a failed vtable call).
HRESULT FailureFromException(EXCEPINFO* info = nullptr) noexcept;

// Runs `body` for an entry point: S_OK, or the failure's HRESULT.
template <class F> HRESULT Guarded(F&& body, EXCEPINFO* info = nullptr) noexcept {
    try {
        body();
        return S_OK;
    } catch (...) {
        return FailureFromException(info);
    }
}

} // namespace com
