#pragma once

// The Cg runtime, as this program uses it. Handles are pointers to distinct
// incomplete types.

typedef int CGbool;
#define CG_FALSE ((CGbool)0)
#define CG_TRUE ((CGbool)1)

typedef struct CGcontextObject* CGcontext;

#ifdef __cplusplus
extern "C" {
#endif

// A new, empty context; null when it cannot be made.
CGcontext cgCreateContext(void);
// Destroys the context and everything made in it. A handle that names no
// live context is ignored.
void cgDestroyContext(CGcontext context);
CGbool cgIsContext(CGcontext context);

#ifdef __cplusplus
}
#endif
