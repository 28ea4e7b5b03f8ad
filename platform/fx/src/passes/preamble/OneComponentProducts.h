#pragma once

// mul() of a one-component vector (`float1`, `int1`, ...) and a matrix, in
// either order, crashes glslang's HLSL front end: it narrows the matrix to
// the vector's size, a matrix of one column, which it cannot build. HLSL and
// Cg take a one-component vector as the scalar it holds, and mul() of a
// scalar and a matrix scales every element. Where a program may do this,
// each argument of mul() goes through an identity function whose scalar form
// also takes the one-component vectors (glslang names float1 and float
// alike), so glslang's mul() only ever sees scalars in their place.

#include <string>

namespace fx {

// True when `program` calls mul() and writes a one-component vector type,
// and does not define a function of its own named mul (the macro that routes
// the arguments would rewrite its definition too).
bool mayMultiplyOneComponentVector(const std::string& program);

// glslang takes `mul` followed by other than two arguments for a syntax
// error, even where the program defines a mul() of that many parameters.
// Where it does, every mul with another count, declared or called, goes by
// this name instead; messages name it mul again.
inline constexpr const char* kOtherCountMul = "_fxOwnMul";

// A program that defines its own mul() functions: those of other than two
// parameters and the calls with other than two arguments are renamed as
// above. It may still multiply a one-component vector by a matrix. Where
// each of its mul() functions of two parameters takes types the identity
// functions take, or structs the program defines, the name in each of their
// declarations is followed by `_fxOwn`, which the preamble defines as
// nothing: the macro is not applied to the declarations, and
// mayMultiplyOneComponentVector() no longer sees them. Its calls go through
// the identities as the library's do, and each struct such a function takes
// gets an identity function of its own just after the `;` that ends its
// definition. The lines grow by what is inserted; false when nothing
// changed.
bool guardOwnProductDeclarations(std::string& program);

// The identity functions and the macro routing mul()'s arguments through
// them; with `intMatrices`, identities of int and uint matrices too, for a
// program that multiplies those (the preamble's intMatrixProducts form).
std::string oneComponentProductFunctions(bool intMatrices = false);

} // namespace fx
