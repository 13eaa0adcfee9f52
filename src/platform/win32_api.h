#pragma once
// <windows.h> without the macros that rename our own names (MessageBox, FatalAppExit,
// WritePrivateProfileString are members of the platform's interfaces).
#include <windows.h>

#undef MessageBox
#undef WritePrivateProfileString
#undef FatalAppExit
