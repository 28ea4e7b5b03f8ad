#include "GlContext.h"

#include "RecycledContexts.h"
#include "SurfacelessDisplay.h"

#include <cstring>

namespace platform::d3d9 {

namespace {

bool hasExtension(EGLDisplay display, const char* name) {
    const char* all = eglQueryString(display, EGL_EXTENSIONS);
    if (!all) return false;
    size_t length = std::strlen(name);
    for (const char* at = std::strstr(all, name); at; at = std::strstr(at + 1, name)) {
        bool startsWord = at == all || at[-1] == ' ';
        bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord) return true;
    }
    return false;
}

} // namespace

GlContext::~GlContext() {
    if (context_ == EGL_NO_CONTEXT) return;
    if (eglGetCurrentContext() == context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    egl::releaseContext(context_);
}

bool GlContext::create() {
    EGLDisplay display = surfacelessDisplay();
    if (display == EGL_NO_DISPLAY) return false;
    EGLConfig config;
    if (!chooseSurfacelessConfig(display, 0, &config)) return false;
    // A compatibility context: the effect compiler's programs use generic
    // attributes and need nothing newer than what Mesa gives by default.
    EGLContext context = egl::obtainContext(config, egl::ContextProfile::Default);
    if (context == EGL_NO_CONTEXT) return false;
    display_ = display;
    context_ = context;
    if (!hasExtension(display, "EGL_KHR_surfaceless_context")) {
        const EGLint size[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface_ = eglCreatePbufferSurface(display, config, size);
        if (surface_ == EGL_NO_SURFACE) return false;
    }
    return makeCurrent();
}

bool GlContext::makeCurrent() {
    if (context_ == EGL_NO_CONTEXT) return false;
    if (eglGetCurrentContext() == context_) return true;
    eglBindAPI(EGL_OPENGL_API);
    return egl::makeContextCurrent(surface_, surface_, context_) == EGL_TRUE;
}

} // namespace platform::d3d9
