#pragma once

// The part of the Windows API that this program calls, implemented on EGL and
// Mesa so that it runs without a display server.

#include "windef.h"
#include "wingdi.h"
#include "winuser.h"
