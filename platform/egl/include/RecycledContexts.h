#pragma once

// Desktop OpenGL contexts on the surfaceless display, recycled.
//
// Creating a context costs llvmpipe far more than a whole test: each new
// context compiles its own machine code for setup, blending and the fixed
// function stages again. A released context is therefore kept, reset until
// nothing tells it apart from a new one (no object of any kind survives,
// every state is at its default), and handed to the next request for the
// same configuration. Setting LUMENPROBE_NO_CONTEXT_REUSE=1 in the
// environment turns recycling off: every context is then created and
// destroyed for real.

#include <EGL/egl.h>

namespace platform::egl {

enum class ContextProfile {
    Default,       // whatever EGL gives without attributes
    Compatibility, // asks for the compatibility profile explicitly
};

// A context for `config`: a recycled one when the pool has one, otherwise a
// new one. EGL_NO_CONTEXT when EGL cannot give one. The context must be made
// current through makeContextCurrent, at least the first time.
EGLContext obtainContext(EGLConfig config, ContextProfile profile);

// eglMakeCurrent, plus what a new context does on its first binding: a
// recycled context gets its viewport and scissor box set to the drawable's
// size, as GL sets them for a context bound for the first time.
EGLBoolean makeContextCurrent(EGLSurface draw, EGLSurface read, EGLContext context);

// Gives a context back. It is reset and kept, or destroyed when recycling is
// off, the pool is full or the reset cannot be trusted. Whatever was current
// on the calling thread stays current, unless it was this context.
void releaseContext(EGLContext context);

// False when LUMENPROBE_NO_CONTEXT_REUSE is set to anything but "0" or "".
bool recyclingEnabled();

} // namespace platform::egl
