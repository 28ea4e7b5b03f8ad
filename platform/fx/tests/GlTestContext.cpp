#include "GlTestContext.h"

#include "GlApi.h"
#include "SurfacelessDisplay.h"

namespace fx::test {

GlTestContext::GlTestContext(int size) : size_(size) {
    display_ = platform::surfacelessDisplay();
    if (display_ == EGL_NO_DISPLAY) return;
    EGLConfig config;
    if (!platform::chooseSurfacelessConfig(display_, 24, &config)) return;
    const EGLint surfaceAttributes[] = {EGL_WIDTH, size, EGL_HEIGHT, size, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config, surfaceAttributes);
    if (surface_ == EGL_NO_SURFACE) return;
    eglBindAPI(EGL_OPENGL_API);
    EGLContext context = eglCreateContext(display_, config, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT) return;
    if (!eglMakeCurrent(display_, surface_, surface_, context)) {
        eglDestroyContext(display_, context);
        return;
    }
    context_ = context;
    glViewport(0, 0, size, size);
}

GlTestContext::~GlTestContext() {
    if (display_ == EGL_NO_DISPLAY) return;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
}

std::array<float, 4> GlTestContext::drawAndRead(int x, int y) {
    clearAndDraw(fullTarget());
    return read(x, y);
}

GlTestContext::Triangle GlTestContext::fullTarget() {
    return {{{-1, -1, 0.5f, 1}, {3, -1, 0.5f, 1}, {-1, 3, 0.5f, 1}}};
}

void GlTestContext::clearAndDraw(const Triangle& triangle) {
    clear();
    draw(triangle);
}

void GlTestContext::clear() {
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlTestContext::draw(const Triangle& triangle) {
    glBegin(GL_TRIANGLES);
    for (const auto& vertex : triangle) glVertex4f(vertex[0], vertex[1], vertex[2], vertex[3]);
    glEnd();
}

float GlTestContext::readDepth(int x, int y) {
    glFinish();
    float depth = -1;
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    return depth;
}

std::array<float, 4> GlTestContext::read(int x, int y) {
    glFinish();
    unsigned char pixel[4] = {0, 0, 0, 0};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return {pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f, pixel[3] / 255.0f};
}

} // namespace fx::test
