#pragma once

// An OpenGL context on a small pbuffer of EGL's surfaceless platform, current
// on the calling thread while the object lives.

#include <EGL/egl.h>

#include <array>

namespace platform::cg::test {

class GlContext {
public:
    GlContext();
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool ok() const { return context_ != EGL_NO_CONTEXT; }
    // Clears to opaque black, draws one triangle over the whole target with
    // glVertex and reads back the bottom-left pixel.
    std::array<float, 4> drawAndRead();

private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLSurface surface_ = EGL_NO_SURFACE;
    EGLContext context_ = EGL_NO_CONTEXT;
};

} // namespace platform::cg::test
