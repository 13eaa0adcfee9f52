#include "registration.h"

#include <objbase.h>

#include "connection_object.h"

namespace dll {
namespace {

std::wstring ClsidText() {
    wchar_t text[64] = {};
    ::StringFromGUID2(kCLSID_ErrorHandle, text, 64);
    return text;
}

LONG SetText(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    return ::RegSetKeyValueW(root, key.c_str(), name, REG_SZ, value.c_str(),
                             static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

LONG SetNumber(HKEY root, const std::wstring& key, const wchar_t* name, DWORD value) {
    return ::RegSetKeyValueW(root, key.c_str(), name, REG_DWORD, &value, sizeof value);
}

LONG RemoveTree(HKEY root, const std::wstring& key) {
    const LONG result = ::RegDeleteTreeW(root, key.c_str());
    if (result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND) {
        ::RegDeleteKeyW(root, key.c_str());
        return ERROR_SUCCESS;
    }
    return result;
}

// Writes the class and its identifier under `root` + `classes`.
LONG WriteClass(HKEY root, const std::wstring& classes, const std::wstring& dllPath) {
    const std::wstring prefix = classes.empty() ? classes : classes + L"\\";
    const std::wstring clsid = prefix + L"CLSID\\" + ClsidText();
    const std::wstring progId = prefix + kProgIdW;
    LONG result = SetText(root, clsid, nullptr, L"qzAddIn2.ErrorHandle");
    if (result == ERROR_SUCCESS) result = SetText(root, clsid + L"\\InprocServer32", nullptr, dllPath);
    if (result == ERROR_SUCCESS)
        result = SetText(root, clsid + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
    if (result == ERROR_SUCCESS) result = SetText(root, clsid + L"\\ProgID", nullptr, kProgIdW);
    if (result == ERROR_SUCCESS) result = SetText(root, progId, nullptr, L"qzAddIn2.ErrorHandle");
    if (result == ERROR_SUCCESS) result = SetText(root, progId + L"\\CLSID", nullptr, ClsidText());
    return result;
}

// Whether COM finds the class by its identifier as registered now. Windows
// reads HKEY_CURRENT_USER\Software\Classes through HKEY_CLASSES_ROOT; some
// emulations of it do not.
bool FoundByProgId() {
    CLSID found{};
    return SUCCEEDED(::CLSIDFromProgID(kProgIdW, &found)) && found == kCLSID_ErrorHandle;
}

// Removes the identifier's key under HKEY_CLASSES_ROOT when it names our class.
void RemoveMachineProgId() {
    wchar_t value[64] = {};
    DWORD size = sizeof value;
    const std::wstring key = std::wstring(kProgIdW) + L"\\CLSID";
    if (::RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) ==
            ERROR_SUCCESS &&
        ClsidText() == value)
        RemoveTree(HKEY_CLASSES_ROOT, kProgIdW);
}

} // namespace

std::wstring ClassKey() {
    return L"Software\\Classes\\CLSID\\" + ClsidText();
}
std::wstring ProgIdKey() {
    return std::wstring(L"Software\\Classes\\") + kProgIdW;
}
std::wstring AddInKeyVB6() {
    return std::wstring(L"Software\\Microsoft\\Visual Basic\\6.0\\Addins\\") + kProgIdW;
}

HRESULT Register(const std::wstring& dllPath) {
    LONG result = WriteClass(HKEY_CURRENT_USER, L"Software\\Classes", dllPath);
    const std::wstring addIn = AddInKeyVB6();
    if (result == ERROR_SUCCESS) result = SetText(HKEY_CURRENT_USER, addIn, L"FriendlyName", kFriendlyName);
    if (result == ERROR_SUCCESS) result = SetText(HKEY_CURRENT_USER, addIn, L"Description", kDescription);
    // The Add-In Manager sets LoadBehavior when the user ticks "Loaded" or "Load on Startup".
    if (result == ERROR_SUCCESS) result = SetNumber(HKEY_CURRENT_USER, addIn, L"LoadBehavior", 0);
    // The add-in shows windows, so it is not for a command-line build.
    if (result == ERROR_SUCCESS) result = SetNumber(HKEY_CURRENT_USER, addIn, L"CommandLineSafe", 0);
    // Where the per-user class is not seen, the class goes where it is (this needs the right to write there).
    if (result == ERROR_SUCCESS && !FoundByProgId()) result = WriteClass(HKEY_CLASSES_ROOT, L"", dllPath);
    if (result != ERROR_SUCCESS) {
        Unregister();
        return HRESULT_FROM_WIN32(result);
    }
    return S_OK;
}

HRESULT Unregister() {
    LONG result = RemoveTree(HKEY_CURRENT_USER, ClassKey());
    if (const LONG r = RemoveTree(HKEY_CURRENT_USER, ProgIdKey()); result == ERROR_SUCCESS) result = r;
    if (const LONG r = RemoveTree(HKEY_CURRENT_USER, AddInKeyVB6()); result == ERROR_SUCCESS) result = r;
    // The copy under HKEY_CLASSES_ROOT that Register may have written: our own class's key, and the
    // identifier when it still names it.
    RemoveMachineProgId();
    RemoveTree(HKEY_CLASSES_ROOT, L"CLSID\\" + ClsidText());
    return result == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(result);
}

} // namespace dll
