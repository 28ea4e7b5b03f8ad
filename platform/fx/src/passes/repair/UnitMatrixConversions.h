#pragma once

// Implicit conversions between a vector and a matrix of one row or one
// column (`float3 v = m1x3;`, `float1x3 m = v;`, `return v;` from a function
// returning float3x1), which HLSL makes where the element counts match.
// glslang sees the padded matrix, whose element count is larger, and
// refuses them; the refused expression is then wrapped in a conversion and
// the text parsed again. So are the arguments of a call refused for one
// given to such a parameter (UnitMatrixArguments.h).

#include <string>

namespace fx {

// When glslang's `log` refuses an initialiser, assignment or return at a
// place of `text` (parsed under `textName`) where the expression or its
// target may be such a matrix, wraps the expression: in the constructor of
// the target's shape when the target is one, in `_fxToVector1(...)`, its
// first element, when the target is a one-component vector, else in
// `_fxToVector(...)`, which the tree pass turns into the elements of the
// matrix's one row or column (and refuses for any other matrix). False when
// it does not apply.
bool rewriteUnitConversion(const std::string& log, const std::string& textName, std::string& text);

// Preamble definitions of `_fxToVector` and `_fxToVector1` for each padded
// type, so that glslang takes the call; the tree pass replaces every call of
// the first.
std::string unitConversionFunctions();

} // namespace fx
