#pragma once
// Loads an add-in as the VB6 IDE does: its key in the IDE's add-in list, the
// class by its programmatic identifier, an in-process instance, and the add-in
// interface's calls in the IDE's order.
#include <string>

#include "com_api.h"
#include "com_ptr.h"
#include "extensibility.h"

namespace host {

class LoadedAddIn {
public:
    // Fails (std::runtime_error naming the step and the HRESULT) when the
    // add-in is not registered or does not answer the add-in interface.
    explicit LoadedAddIn(const std::wstring& progId);
    ~LoadedAddIn();
    LoadedAddIn(const LoadedAddIn&) = delete;
    LoadedAddIn& operator=(const LoadedAddIn&) = delete;

    // OnConnection(VBE, mode, AddIn, empty array) then, after a start-up
    // connection, OnStartupComplete; the HRESULT of the first call that failed.
    HRESULT Connect(IDispatch* vbe, int mode);
    HRESULT Disconnect(int removeMode);
    // Late bound, as a macro or another add-in would call it: Show or Hide.
    HRESULT CallByName(const wchar_t* method);
    // The add-in's connection object, while loaded.
    com::IDTExtensibility2* Object() const { return m_addIn.Get(); }
    // The description of the last failure the add-in reported.
    const std::string& LastError() const { return m_lastError; }

private:
    HRESULT Checked(HRESULT hr);
    com::Ref<com::IDTExtensibility2> m_addIn;
    std::string m_lastError;
};

} // namespace host
