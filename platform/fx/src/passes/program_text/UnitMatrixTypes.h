#pragma once

// Matrix types with one row or one column (float1x3, half4x1, float1x1,
// int1x3, bool2x1).
// SPIR-V and GLSL have no such matrices and glslang refuses to build them,
// so each runs as the matrix one row or one column larger, whose extra
// elements stay zero: elements, rows, swizzles such as _m02, the
// element-wise operators and mul() then give the values HLSL defines in the
// elements the type has.

#include <string>

namespace fx {

// The program text with every such type named by a marker name of the
// padded type (isUnitMatrixMarker), and every
// constructor call of one turned into a call of a preamble function that
// pads its arguments. Lengths, lines and columns are unchanged. With
// `fixedTypes` (Cg) the `fixed` forms are padded too.
std::string padUnitMatrixTypes(const std::string& text, bool fixedTypes = false);

// The text padUnitMatrixTypes wrote with each brace list initialising such
// a matrix (`_Fl1x2__ r = {1, 2};`, each element's list of an array of them)
// written as a call of our constructor of its shape: glslang would take the
// list's items for the padded matrix's columns, each a scalar spread over
// one, and a row of one or two elements would run wrong. Lines are kept,
// columns on those lines are not.
std::string constructUnitInitializerLists(const std::string& text);

// Whether `word` is the name padUnitMatrixTypes writes for such a type
// where it is declared or cast to (`_Fl1x3__`); `rows` and `columns` get its
// shape.
bool isUnitMatrixMarker(const std::string& word, int& rows, int& columns);

// Preamble macros that make those names the padded types.
std::string unitMatrixMarkerMacros();

// Whether glslang's name of a called function ("_fl1x3__(f1;f1;f1;") is
// the constructor of such a type; `rows` and `columns` get its shape.
bool isUnitMatrixConstructor(const std::string& mangledName, int& rows, int& columns);

// The name of the float constructor function of that shape (`_fl1x3__`).
std::string unitMatrixConstructorName(int rows, int columns);

// The constructor function of the shape a marker name stands for, of its
// element type (`_I1x3_` gives `_i1x3_`).
std::string unitMatrixConstructorOfMarker(const std::string& marker);

// HLSL definitions of those constructor functions (`fixed` is float, as Cg
// runs it here).
std::string unitMatrixConstructors();

// The same for the int, uint and bool shapes (`_i1x3_`, `_u3x1__`,
// `_b1x1__`), apart so that a program of float ones parses none of them.
std::string nonFloatUnitMatrixConstructors();

} // namespace fx
