#pragma once

#include <EGL/egl.h>

namespace platform {

// The EGL display on Mesa's surfaceless platform: no X, no Wayland, no GPU
// needed. Set up on first use and kept for the life of the process, since
// initialising EGL costs far more than one test. EGL_NO_DISPLAY when it
// cannot be had.
EGLDisplay surfacelessDisplay();

// An RGBA8 configuration with pbuffer support for desktop OpenGL, with a
// depth buffer as close as available to `depthBits` (0: none wanted).
// Returns false when the display has no such configuration.
bool chooseSurfacelessConfig(EGLDisplay display, int depthBits, EGLConfig* config);

} // namespace platform
