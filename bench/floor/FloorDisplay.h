#pragma once

#include <EGL/egl.h>

namespace nimbra::bench {

// The EGL display and configuration every floor test renders with: Mesa's
// surfaceless platform (no X, no GPU), an RGBA8 pbuffer-capable desktop GL
// configuration with the deepest depth buffer on offer, as the program's own
// pixel format asks for. Opened once per process, like the program's display.
struct FloorDisplay {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
};

// Null display when EGL, the surfaceless platform or a fitting configuration
// is missing; `why` then says which.
FloorDisplay openFloorDisplay(const char** why);

} // namespace nimbra::bench
