// Techniques, passes, their state assignments and programs, and applying a
// pass to OpenGL.

#include "CgEffect.h"

#include <string>

namespace {

using platform::cg::info;
using platform::cg::live;

// Strings handed out stay valid while the effect lives: they point into its
// model, which does not change after compiling.
const char* text(const std::string& value) { return value.c_str(); }

} // namespace

extern "C" {

CGtechnique cgGetNamedTechnique(CGeffect handle, const char* name) {
    CGeffectObject* effect = live(handle);
    if (!effect || !name) return nullptr;
    for (const auto& technique : effect->techniques)
        if (info(*technique).name == name) return technique.get();
    return nullptr;
}

const char* cgGetTechniqueName(CGtechnique handle) {
    CGtechniqueObject* technique = live(handle);
    return technique ? text(info(*technique).name) : nullptr;
}

CGbool cgValidateTechnique(CGtechnique handle) {
    CGtechniqueObject* technique = live(handle);
    if (!technique) return CG_FALSE;
    bool valid = true;
    for (const auto& pass : technique->passes)
        valid = technique->effect->compiled->validatePass(technique->index, pass->index, nullptr) && valid;
    return valid ? CG_TRUE : CG_FALSE;
}

CGpass cgGetFirstPass(CGtechnique handle) {
    CGtechniqueObject* technique = live(handle);
    if (!technique || technique->passes.empty()) return nullptr;
    return technique->passes.front().get();
}

CGpass cgGetNextPass(CGpass handle) {
    CGpassObject* pass = live(handle);
    if (!pass) return nullptr;
    size_t next = static_cast<size_t>(pass->index) + 1;
    auto& passes = pass->technique->passes;
    return next < passes.size() ? passes[next].get() : nullptr;
}

const char* cgGetPassName(CGpass handle) {
    CGpassObject* pass = live(handle);
    return pass ? text(info(*pass).name) : nullptr;
}

void cgSetPassState(CGpass handle) {
    CGpassObject* pass = live(handle);
    if (!pass) return;
    CGeffectObject* effect = pass->technique->effect;
    // Without registered states, no assignment has anything to act on.
    if (!effect->context->glStatesRegistered) return;
    if (effect->activePass) {
        effect->compiled->endPass();
        effect->activePass = nullptr;
    }
    if (effect->compiled->beginPass(pass->technique->index, pass->index)) effect->activePass = pass;
}

void cgResetPassState(CGpass handle) {
    CGpassObject* pass = live(handle);
    if (!pass) return;
    CGeffectObject* effect = pass->technique->effect;
    // Only the pass that is set has anything to restore.
    if (effect->activePass != pass) return;
    effect->compiled->endPass();
    effect->activePass = nullptr;
}

CGstateassignment cgGetNamedStateAssignment(CGpass handle, const char* name) {
    CGpassObject* pass = live(handle);
    if (!pass || !name) return nullptr;
    const fx::PassInfo& passInfo = info(*pass);
    for (const auto& assignment : pass->assignments)
        if (passInfo.states[static_cast<size_t>(assignment->index)].name == name) return assignment.get();
    return nullptr;
}

CGprogram cgGetProgramStateAssignmentValue(CGstateassignment handle) {
    CGstateassignmentObject* assignment = live(handle);
    return assignment ? assignment->program : nullptr;
}

const char* cgGetProgramString(CGprogram handle, CGenum what) {
    CGprogramObject* program = live(handle);
    if (!program) return nullptr;
    const fx::ProgramInfo& programInfo = program->effect->compiled->programs()[static_cast<size_t>(program->index)];
    switch (what) {
    case CG_PROGRAM_PROFILE: return text(programInfo.profile);
    case CG_PROGRAM_ENTRY: return text(programInfo.entry);
    case CG_COMPILED_PROGRAM: return text(programInfo.glsl);
    default: return nullptr;
    }
}

} // extern "C"
