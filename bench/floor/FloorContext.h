#pragma once

#include "FloorDisplay.h"

namespace nimbra::bench {

// One test's OpenGL context on its own width x height pbuffer, current from
// construction to destruction. The program makes a fresh context per test
// file, so the floor does too.
class FloorContext {
public:
    FloorContext(const FloorDisplay& display, int width, int height);
    ~FloorContext();
    FloorContext(const FloorContext&) = delete;
    FloorContext& operator=(const FloorContext&) = delete;

    bool isCurrent() const { return current_; }

private:
    EGLDisplay display_;
    EGLSurface surface_ = EGL_NO_SURFACE;
    EGLContext context_ = EGL_NO_CONTEXT;
    bool current_ = false;
};

} // namespace nimbra::bench
