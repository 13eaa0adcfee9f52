#pragma once
// Text as the Windows API takes it (UTF-16) and as we hold it: UTF-8 for names
// and messages, a code page (the add-in's Windows-1252, the ANSI code page) for
// the add-in's texts. Windows build only.
#include <string>
#include <string_view>

namespace platform {

inline constexpr unsigned kCodePageUtf8 = 65001;
inline constexpr unsigned kCodePageWindows1252 = 1252;

std::wstring Widen(std::string_view text, unsigned codePage = kCodePageUtf8);
// Characters the code page lacks become its default character ("?").
std::string Narrow(std::wstring_view text, unsigned codePage = kCodePageUtf8);
// The text of a Win32 error code, without its line end.
std::string SystemMessage(unsigned long error);

} // namespace platform
