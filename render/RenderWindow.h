#pragma once

#include <windows.h>

namespace nimbra {

// The hidden window that a device owns: its device context carries the
// OpenGL context, or it is handed to the Direct3D 9 device.
struct RenderWindow {
    int width;  // as requested; the outer size, so the client area is smaller
    int height; // as requested
    HWND hwnd;
};

// Registers the window class (a later registration fails harmlessly: the
// first one stays in use) and creates a window of outer size width x height
// that is never shown. Null when the window cannot be created; writes nothing.
RenderWindow* createRenderWindow(int width, int height);

// Destroys the window on WM_CLOSE, posts the quit on WM_DESTROY and answers
// paint requests by validating without drawing.
LRESULT CALLBACK renderWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Closes the window and frees the record; null does nothing.
void destroyRenderWindow(RenderWindow* window);

} // namespace nimbra
