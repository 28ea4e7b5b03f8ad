#pragma once

// Matrix types with one row or one column (float1x3, half4x1, float1x1).
// SPIR-V and GLSL have no such matrices and glslang refuses to build them,
// so each runs as the matrix one row or one column larger, whose extra
// elements stay zero: elements, rows, swizzles such as _m02, the
// element-wise operators and mul() then give the values HLSL defines in the
// elements the type has.

#include <string>

namespace fx {

// The program text with every such type named by its padded type, and every
// constructor call of one turned into a call of a preamble function that
// pads its arguments. Lengths, lines and columns are unchanged.
std::string padUnitMatrixTypes(const std::string& text);

// HLSL definitions of those constructor functions.
std::string unitMatrixConstructors();

} // namespace fx
