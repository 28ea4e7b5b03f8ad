#include "GlContext.h"

#include "SurfacelessDisplay.h"

#include <GL/gl.h>

namespace platform::cg::test {

namespace {
constexpr int kSize = 8;
}

GlContext::GlContext() {
    display_ = surfacelessDisplay();
    EGLConfig config;
    if (display_ == EGL_NO_DISPLAY || !chooseSurfacelessConfig(display_, 0, &config)) return;
    const EGLint size[] = {EGL_WIDTH, kSize, EGL_HEIGHT, kSize, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config, size);
    if (surface_ == EGL_NO_SURFACE) return;
    eglBindAPI(EGL_OPENGL_API);
    EGLContext context = eglCreateContext(display_, config, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT) return;
    if (!eglMakeCurrent(display_, surface_, surface_, context)) {
        eglDestroyContext(display_, context);
        return;
    }
    context_ = context;
    glViewport(0, 0, kSize, kSize);
}

GlContext::~GlContext() {
    if (display_ == EGL_NO_DISPLAY) return;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
}

std::array<float, 4> GlContext::drawAndRead() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_TRIANGLES);
    glVertex4f(-1, -1, 0, 1);
    glVertex4f(3, -1, 0, 1);
    glVertex4f(-1, 3, 0, 1);
    glEnd();
    glFinish();
    std::array<float, 4> pixel{};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_FLOAT, pixel.data());
    return pixel;
}

} // namespace platform::cg::test
