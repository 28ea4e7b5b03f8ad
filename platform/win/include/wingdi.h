#pragma once

// GDI pixel formats and the OpenGL binding (WGL).

#include "windef.h"

typedef struct tagPIXELFORMATDESCRIPTOR {
    WORD nSize; // must be sizeof(PIXELFORMATDESCRIPTOR)
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
} PIXELFORMATDESCRIPTOR, *LPPIXELFORMATDESCRIPTOR;

#define PFD_DOUBLEBUFFER 0x00000001
#define PFD_DRAW_TO_WINDOW 0x00000004
#define PFD_SUPPORT_OPENGL 0x00000020

#define PFD_TYPE_RGBA 0
#define PFD_TYPE_COLORINDEX 1

#define PFD_MAIN_PLANE 0

#define WGL_SWAP_MAIN_PLANE 0x00000001

#ifdef __cplusplus
extern "C" {
#endif

// The 1-based index of the format closest to `descriptor`: RGBA with 8 bits
// a channel and the depth buffer nearest the request. 0 when none fits.
int WINAPI ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor);
// A window's pixel format can be set once; later calls fail.
BOOL WINAPI SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor);
// 0 while the window has none.
int WINAPI GetPixelFormat(HDC dc);
// Fills `descriptor` (when given) for format `format`; returns the number of
// formats, 0 on a bad argument.
int WINAPI DescribePixelFormat(HDC dc, int format, UINT bytes, LPPIXELFORMATDESCRIPTOR descriptor);

// A compatibility-profile context for the window's pixel format, so fixed
// function, immediate mode and generic attribute 0 all work.
HGLRC WINAPI wglCreateContext(HDC dc);
// Deleting the calling thread's current context first makes none current.
BOOL WINAPI wglDeleteContext(HGLRC context);
// Binds `context` to the window of `dc`; a null context makes none current.
BOOL WINAPI wglMakeCurrent(HDC dc, HGLRC context);
HDC WINAPI wglGetCurrentDC(void);
HGLRC WINAPI wglGetCurrentContext(void);
// Ends the frame on the main plane: afterwards a read of the current read
// buffer returns what was drawn.
BOOL WINAPI wglSwapLayerBuffers(HDC dc, UINT planes);
BOOL WINAPI SwapBuffers(HDC dc);

#ifdef __cplusplus
}
#endif
