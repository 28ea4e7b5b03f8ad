#pragma once

// The Cg runtime's OpenGL layer.

#include <Cg/cg.h>

#ifdef __cplusplus
extern "C" {
#endif

// Makes effect state assignments made in `context` (among them
// "VertexProgram" and "FragmentProgram") act on the current OpenGL context.
void cgGLRegisterStates(CGcontext context);

#ifdef __cplusplus
}
#endif
