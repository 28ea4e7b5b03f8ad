// Effect parameters: lookup by name and the setters the program uses.

#include "CgEffect.h"

namespace {

using platform::cg::live;

// Row by row, element [r][c] is values[r * columns + c]; column by column it
// is values[c * rows + r], which is how the effect reads a transposed array.
void setMatrix(CGparameter handle, const float* values, bool columnMajor) {
    CGparameterObject* parameter = live(handle);
    if (!parameter || !values) return;
    parameter->effect->compiled->setMatrix(parameter->index, values, columnMajor);
}

} // namespace

extern "C" {

CGparameter cgGetNamedEffectParameter(CGeffect handle, const char* name) {
    CGeffectObject* effect = live(handle);
    if (!effect || !name) return nullptr;
    int index = effect->compiled->findParameter(name);
    if (index < 0 || static_cast<size_t>(index) >= effect->parameters.size()) return nullptr;
    return effect->parameters[static_cast<size_t>(index)].get();
}

void cgSetParameter4fv(CGparameter handle, const float* values) {
    CGparameterObject* parameter = live(handle);
    if (!parameter || !values) return;
    parameter->effect->compiled->setFloats(parameter->index, values, 4);
}

void cgSetMatrixParameterfr(CGparameter handle, const float* values) { setMatrix(handle, values, false); }

void cgSetMatrixParameterfc(CGparameter handle, const float* values) { setMatrix(handle, values, true); }

} // extern "C"
