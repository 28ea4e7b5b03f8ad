#pragma once

// A vector (or a scalar) passed to a parameter that is a matrix of one row
// or one column (`float sum(float1x3 m)` called with a float3). HLSL
// converts it as it converts an initialiser of that type; glslang sees the
// padded matrix, finds no overload taking the vector and refuses the call.
// Each argument given to such a parameter is then wrapped in our constructor
// of its shape, which takes the elements, a vector of them or the padded
// matrix itself, and the text parsed again. The other way round, a variable
// declared as such a matrix given to a vector or scalar parameter is
// converted as in an initialiser of that type (UnitMatrixConversions.h).

#include <string>

namespace fx {

// When glslang's `log` finds no overload for a function at a line of `text`
// (named `textName` there), wraps, in each call of it on that line, the
// arguments at the positions where every function of that name and
// argument count the text declares takes the same shape of one row or one
// column, and the variables of such a shape at the positions where they all
// take the same vector or scalar type. False when it does not apply or they
// are wrapped already.
bool rewriteUnitArguments(const std::string& log, const std::string& textName, std::string& text);

// `all(b)` and `any(b)` of a variable declared as a bool matrix of one row
// or one column, or of our constructor of one, with the argument wrapped in
// `_fxToVector(...)` (`_fxToVector1(...)` for one by one): the bool matrix
// forms of those functions that would take the padded shape make every
// comparison of matrices in them ambiguous, the vector forms do not. Before
// the parse; lines are kept. False when there is none.
bool reduceBoolUnitArguments(std::string& text);

} // namespace fx
