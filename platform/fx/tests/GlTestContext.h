#pragma once

// A GL context for tests that run programs: a pbuffer on EGL's surfaceless
// platform, current on the calling thread for the object's life.

#include <EGL/egl.h>

#include <array>

namespace fx::test {

class GlTestContext {
public:
    explicit GlTestContext(int size = 16);
    ~GlTestContext();
    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

    bool ok() const { return context_ != EGL_NO_CONTEXT; }
    int size() const { return size_; }

    // Clears to opaque black, draws a triangle covering the whole target
    // through glVertex (attribute 0) and reads the pixel at (x, y), counted
    // from the bottom left.
    std::array<float, 4> drawAndRead(int x = 0, int y = 0);
    std::array<float, 4> read(int x, int y);

    using Triangle = std::array<std::array<float, 4>, 3>;
    // Clears colour to opaque black and depth to 1, then draws `triangle`.
    void clearAndDraw(const Triangle& triangle);
    void clear();
    void draw(const Triangle& triangle);
    // The triangle drawAndRead draws, covering the whole target.
    static Triangle fullTarget();
    float readDepth(int x, int y);

private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLSurface surface_ = EGL_NO_SURFACE;
    EGLContext context_ = EGL_NO_CONTEXT;
    int size_;
};

} // namespace fx::test
