#pragma once
// Functions of system DLLs looked up at their first use. A program that never
// opens the shell or the clipboard then does not load those DLLs, whose
// start-up costs every run (notably under Wine). Windows build only.
#include "platform/win32_api.h"

namespace platform {

// The function `name` of the system DLL `dll`; nullptr when it cannot be had.
template <class Function> Function* LateBound(const wchar_t* dll, const char* name) {
    HMODULE module = ::LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module) return nullptr;
    // FARPROC is a placeholder type: the real one is the caller's.
    return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

} // namespace platform
