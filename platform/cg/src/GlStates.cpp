// The OpenGL layer's state registration.

#include "Cg/cgGL.h"
#include "CgContext.h"

extern "C" void cgGLRegisterStates(CGcontext handle) {
    // Effects compiled in the context read this flag when they apply their
    // passes: without it, state assignments have nothing to act on.
    if (CGcontextObject* context = platform::cg::findContext(handle)) context->glStatesRegistered = true;
}
