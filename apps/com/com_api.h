#pragma once
// The COM and OLE Automation API (the build keeps <windows.h> lean, which leaves them out).
#include "platform/win32_api.h"

#include <ocidl.h>
#include <ole2.h>
#include <oleauto.h>
#include <olectl.h>
