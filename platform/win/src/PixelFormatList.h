#pragma once

// The pixel formats that windows can have: the EGL configurations of the
// surfaceless display that give desktop OpenGL on an off-screen surface with
// 8-bit red, green, blue and alpha. A format's index is its 1-based position.

#include <EGL/egl.h>

namespace platform::win {

int pixelFormatCount();
// EGL_NO_CONFIG_KHR-like null when `format` is out of range.
EGLConfig pixelFormatConfig(int format);
// 0 when `config` is not among the formats.
int pixelFormatOf(EGLConfig config);

} // namespace platform::win
