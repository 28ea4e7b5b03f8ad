#pragma once

// Lets the WGL layer free what it keeps for a window when the window goes,
// without the window manager depending on it.

#include <windows.h>

namespace platform::win {

using WindowGoneHook = void (*)(HWND hwnd);

// Installs the one hook that DestroyWindow calls for each window it removes.
void setWindowGoneHook(WindowGoneHook hook);
void notifyWindowGone(HWND hwnd);

} // namespace platform::win
