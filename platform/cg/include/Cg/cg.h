#pragma once

// The Cg runtime, as this program uses it. Handles are pointers to distinct
// incomplete types. Every call accepts any handle: one that names nothing
// live (null, destroyed, or never made here) makes the call do nothing and
// give null, false or an empty result.

typedef int CGbool;
#define CG_FALSE ((CGbool)0)
#define CG_TRUE ((CGbool)1)

typedef int CGenum;
// What cgGetProgramString gives.
#define CG_PROGRAM_ENTRY ((CGenum)4105)
#define CG_COMPILED_PROGRAM ((CGenum)4106)
#define CG_PROGRAM_PROFILE ((CGenum)4107)

typedef struct CGcontextObject* CGcontext;
typedef struct CGeffectObject* CGeffect;
typedef struct CGparameterObject* CGparameter;
typedef struct CGtechniqueObject* CGtechnique;
typedef struct CGpassObject* CGpass;
typedef struct CGstateassignmentObject* CGstateassignment;
typedef struct CGprogramObject* CGprogram;

#ifdef __cplusplus
extern "C" {
#endif

// A new, empty context; null when it cannot be made.
CGcontext cgCreateContext(void);
// Destroys the context and everything made in it. A handle that names no
// live context is ignored.
void cgDestroyContext(CGcontext context);
CGbool cgIsContext(CGcontext context);

// The messages of the last effect compile in the context, one per line, each
// ended by a line feed; null when that compile gave none.
const char* cgGetLastListing(CGcontext context);

// Compiles effect source text. `args` is a null-terminated list of compiler
// arguments (it may itself be null): "-DNAME" and "-DNAME=VALUE" define
// macros, "-IDIR" adds an include directory. A quoted #include is looked up
// beside the including file (the working directory for the effect text
// itself), then in each include directory in argument order; an <angled> one
// in the include directories only; an absolute name is used as it is.
// Null when the effect does not compile; cgGetLastListing says why.
CGeffect cgCreateEffect(CGcontext context, const char* code, const char** args);
// Destroys the effect and every handle that it gave out.
void cgDestroyEffect(CGeffect effect);
CGbool cgIsEffect(CGeffect effect);

CGparameter cgGetNamedEffectParameter(CGeffect effect, const char* name);
// Values are stored in the effect and reach the programs when a pass is set.
// A value that does not fit the parameter's type is ignored.
void cgSetParameter4fv(CGparameter parameter, const float* values);
// Sixteen floats: row by row (fr) or column by column (fc).
void cgSetMatrixParameterfr(CGparameter parameter, const float* values);
void cgSetMatrixParameterfc(CGparameter parameter, const float* values);

CGtechnique cgGetNamedTechnique(CGeffect effect, const char* name);
const char* cgGetTechniqueName(CGtechnique technique);
// True when every pass's programs link on the current OpenGL context.
CGbool cgValidateTechnique(CGtechnique technique);

CGpass cgGetFirstPass(CGtechnique technique);
CGpass cgGetNextPass(CGpass pass);
const char* cgGetPassName(CGpass pass);
// Binds the pass's programs, uploads the effect's parameter values and
// applies its states on the current OpenGL context. Needs the context's
// states registered (cgGLRegisterStates); otherwise nothing happens.
void cgSetPassState(CGpass pass);
// Restores what cgSetPassState of this pass changed.
void cgResetPassState(CGpass pass);

CGstateassignment cgGetNamedStateAssignment(CGpass pass, const char* name);
// The program that a compile statement assigns; null for any other value.
CGprogram cgGetProgramStateAssignmentValue(CGstateassignment assignment);
// CG_PROGRAM_PROFILE, CG_PROGRAM_ENTRY, or CG_COMPILED_PROGRAM (the GLSL
// that runs); null for anything else.
const char* cgGetProgramString(CGprogram program, CGenum what);

#ifdef __cplusplus
}
#endif
