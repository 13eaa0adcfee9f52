/*
 * Translates failures in both directions between HRESULTs and VB errors. For calls going out,
 * RaiseFailure turns a failed HRESULT and its EXCEPINFO into a raised error. For calls coming in,
 * Guarded catches whatever the body throws and FailureFromException packs it for the caller.
 * ErrorNumberOf and HresultOf are the number mapping both directions share.
 */
#include "errors.h"

#include <exception>
#include <string>

#include "com_ptr.h"
#include "text.h"

namespace com {
namespace {

constexpr unsigned kFacilityControl = 10; // VB's run-time errors as HRESULTs

} // namespace

int32_t ErrorNumberOf(HRESULT hr) {
    // 0x800A01C1 has facility 10 and code 0x1C1, so it gives 449; HresultOf(449) builds the same
    // HRESULT again.
    if (HRESULT_FACILITY(hr) == kFacilityControl) return HRESULT_CODE(hr);
    switch (hr) {
    case DISP_E_MEMBERNOTFOUND:
    case DISP_E_UNKNOWNNAME:
        return vb::errnum::ObjectDoesNotSupport;
    case DISP_E_TYPEMISMATCH:
        return vb::errnum::TypeMismatch;
    case DISP_E_BADINDEX:
        return vb::errnum::SubscriptOutOfRange;
    case DISP_E_OVERFLOW:
        return vb::errnum::Overflow;
    case DISP_E_BADPARAMCOUNT:
    case DISP_E_PARAMNOTOPTIONAL:
    case E_INVALIDARG:
        return vb::errnum::InvalidCall;
    case E_OUTOFMEMORY:
        return vb::errnum::OutOfMemory;
    default:
        return static_cast<int32_t>(hr);
    }
}

HRESULT HresultOf(int32_t number) {
    // A negative number is an HRESULT that ErrorNumberOf passed through, so it goes back
    // unchanged.
    if (number < 0) return static_cast<HRESULT>(number);
    return MAKE_HRESULT(SEVERITY_ERROR, kFacilityControl, static_cast<unsigned>(number) & 0xFFFF);
}

void RaiseFailure(HRESULT hr, EXCEPINFO* info, std::string_view member) {
    std::string description;
    std::string source;
    if (hr == DISP_E_EXCEPTION && info) {
        // The callee may postpone filling in the record; this has to run before any field is read.
        if (info->pfnDeferredFillIn) info->pfnDeferredFillIn(info);
        // The scode is a full HRESULT and wins; wCode is a bare error number and must be wrapped
        // first.
        if (info->scode)
            hr = info->scode;
        else if (info->wCode)
            hr = HresultOf(info->wCode);
        // The texts are copied before the BSTRs are freed, as the callee left their ownership to
        // us.
        description = FromBstr(info->bstrDescription);
        source = FromBstr(info->bstrSource);
        ::SysFreeString(info->bstrDescription);
        ::SysFreeString(info->bstrSource);
        ::SysFreeString(info->bstrHelpFile);
    }
    const int32_t number = ErrorNumberOf(hr);
    if (description.empty()) description = vb::DescriptionOf(number);
    if (description.empty()) description = "Method '" + std::string(member) + "' failed";
    vb::Raise(number, std::move(description), std::move(source));
}

HRESULT FailureFromException(EXCEPINFO* info) noexcept {
    try {
        const vb::ErrorRecord error = vb::ErrorFromException(std::current_exception());
        const HRESULT hr = HresultOf(error.number);
        if (info) {
            *info = EXCEPINFO{};
            // The return value only says that there is an exception record, so the real code
            // travels in scode. Detach passes the strings to the caller, who frees them.
            info->scode = hr;
            info->bstrDescription = Bstr(error.description).Detach();
            info->bstrSource = Bstr(error.source).Detach();
            return DISP_E_EXCEPTION;
        }
        Ref<ICreateErrorInfo> create;
        if (SUCCEEDED(::CreateErrorInfo(create.Put()))) {
            create->SetDescription(Bstr(error.description).Get());
            create->SetSource(Bstr(error.source).Get());
            if (auto errorInfo = create.As<IErrorInfo>(IID_IErrorInfo)) ::SetErrorInfo(0, errorInfo.Get());
        }
        return hr;
    } catch (...) {
        // Packing the error can itself throw, for instance when memory runs out, and an exception
        // leaving a noexcept function would end the process.
        return E_UNEXPECTED;
    }
}

} // namespace com
