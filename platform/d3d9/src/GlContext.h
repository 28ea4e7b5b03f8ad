#pragma once

// The OpenGL context behind one Direct3D 9 device, on EGL's surfaceless
// display. The device renders only into framebuffer objects, so the context
// needs no surface of its own.

#include <EGL/egl.h>

namespace platform::d3d9 {

class GlContext {
public:
    GlContext() = default;
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;
    // Releases the context (and makes nothing current if it was).
    ~GlContext();

    // False when EGL has no display, configuration or context to give.
    bool create();
    // Makes the context current on this thread unless it is already; every
    // entry point that touches GL calls it first, since another device or an
    // OpenGL context of the program may have been current in between.
    bool makeCurrent();

private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE; // a 1x1 pbuffer, only when surfaceless binding is missing
};

} // namespace platform::d3d9
