#pragma once
// What regsvr32 writes and removes, per user (no administrator needed): the
// class and its programmatic identifier, and the add-in key through which the
// IDE's Add-In Manager lists the add-in.
#include "com_api.h"

#include <string>

namespace dll {

inline constexpr const wchar_t* kProgIdW = L"qzAddIn2.ErrorHandle";
inline constexpr const wchar_t* kFriendlyName = L"qzAddIn2 Error Handling";
inline constexpr const wchar_t* kDescription =
    L"Standard error handling, line numbers, tidy code, an error-handling status report and line statistics";

// The keys, under HKEY_CURRENT_USER, relative to it.
std::wstring ClassKey();    // Software\Classes\CLSID\{...}
std::wstring ProgIdKey();   // Software\Classes\qzAddIn2.ErrorHandle
std::wstring AddInKeyVB6(); // Software\Microsoft\Visual Basic\6.0\Addins\qzAddIn2.ErrorHandle

// `dllPath`: where the class's server is.
HRESULT Register(const std::wstring& dllPath);
// Removes exactly the keys Register wrote; keys not there are no failure.
HRESULT Unregister();

} // namespace dll
