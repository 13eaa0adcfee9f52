/*
 * Brings up one add-in class in-process and keeps its add-in interface for the life of the object.
 * The constructor goes step by step and throws at the first that fails, so a LoadedAddIn that
 * exists has a non-null m_addIn, which Connect, Disconnect and CallByName use without a check.
 * Those calls return the HRESULT and leave any error text in m_lastError until the next one.
 */
#include "addin_loader.h"

#include <stdexcept>

#include "platform/wide.h"
#include "text.h"

namespace host {
namespace {

std::string Hex(HRESULT hr) {
    char text[16];
    snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(hr));
    return text;
}

[[noreturn]] void Fail(const std::string& step, HRESULT hr) {
    throw std::runtime_error(step + " failed (" + Hex(hr) + ")");
}

// An empty one-dimensional array of variants: the `custom` argument the IDE passes.
struct EmptyCustom {
    EmptyCustom() : array(::SafeArrayCreateVector(VT_VARIANT, 0, 0)) {}
    ~EmptyCustom() { ::SafeArrayDestroy(array); }
    SAFEARRAY* array;
};

} // namespace

LoadedAddIn::LoadedAddIn(const std::wstring& progId) {
    const std::wstring key = L"Software\\Microsoft\\Visual Basic\\6.0\\Addins\\" + progId;
    HKEY opened = nullptr;
    const LONG found = ::RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &opened);
    // The key is opened just to prove that it exists, and closed unread. A missing one gives
    // ERROR_FILE_NOT_FOUND (2), reported as 0x80070002.
    if (found != ERROR_SUCCESS)
        Fail("the add-in key HKCU\\" + platform::Narrow(key), HRESULT_FROM_WIN32(found));
    ::RegCloseKey(opened);
    CLSID clsid{};
    HRESULT hr = ::CLSIDFromProgID(progId.c_str(), &clsid);
    if (FAILED(hr)) Fail("CLSIDFromProgID(" + platform::Narrow(progId) + ")", hr);
    com::Ref<IUnknown> object;
    hr = ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                            reinterpret_cast<void**>(object.Put()));
    if (FAILED(hr)) Fail("CoCreateInstance", hr);
    m_addIn = object.As<com::IDTExtensibility2>(com::kIID_IDTExtensibility2);
    if (!m_addIn) Fail("QueryInterface(IDTExtensibility2)", E_NOINTERFACE);
}

LoadedAddIn::~LoadedAddIn() = default;

HRESULT LoadedAddIn::Checked(HRESULT hr) {
    // Cleared first, so a success leaves no old text. GetErrorInfo takes the thread's error
    // object, so it has to be asked right after the failed call; without one, the HRESULT's digits
    // serve.
    m_lastError.clear();
    if (FAILED(hr)) {
        com::Ref<IErrorInfo> info;
        if (::GetErrorInfo(0, info.Put()) == S_OK && info) {
            com::Bstr description;
            com::Bstr source;
            info->GetDescription(description.Put());
            info->GetSource(source.Put());
            m_lastError = com::FromBstr(description.Get()) + " (" + com::FromBstr(source.Get()) + ")";
        }
        if (m_lastError.empty()) m_lastError = Hex(hr);
    }
    return hr;
}

HRESULT LoadedAddIn::Connect(IDispatch* vbe, int mode) {
    EmptyCustom custom;
    HRESULT hr = Checked(m_addIn->OnConnection(vbe, mode, nullptr, &custom.array));
    // With mode 1, a failed OnConnection skips OnStartupComplete; with another mode the first
    // call's result is final.
    if (SUCCEEDED(hr) && mode == 1) hr = Checked(m_addIn->OnStartupComplete(&custom.array));
    return hr;
}

HRESULT LoadedAddIn::Disconnect(int removeMode) {
    EmptyCustom custom;
    return Checked(m_addIn->OnDisconnection(removeMode, &custom.array));
}

HRESULT LoadedAddIn::CallByName(const wchar_t* method) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(method)};
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = m_addIn->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return Checked(hr);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXCEPINFO info{};
    hr = m_addIn->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr, &info, nullptr);
    m_lastError.clear();
    // Invoke reports the add-in's own error in EXCEPINFO, and the strings in it are the caller's
    // to free.
    if (hr == DISP_E_EXCEPTION) {
        m_lastError = com::FromBstr(info.bstrDescription) + " (" + com::FromBstr(info.bstrSource) + ")";
        ::SysFreeString(info.bstrDescription);
        ::SysFreeString(info.bstrSource);
        ::SysFreeString(info.bstrHelpFile);
    }
    return hr;
}

} // namespace host
