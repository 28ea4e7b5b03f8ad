#pragma once

// glslang folds an ordering comparison (<, >, <=, >=) of two constant
// vectors or matrices as if they were scalars: it compares the first
// components and spreads that one answer, so `all(float2(1, 5) < float2(2, 3))`
// comes out true; `==` and `!=` of two constant matrices give one bool for
// the whole matrix. Comparisons of values known only when the program runs
// are translated correctly, and `const` names are already kept out of the
// folding (ConstantUnfolding.h); what is left are operands written as
// constructors or calls of constants. Such an operand is passed through an
// identity function, which glslang does not fold, so the comparison is
// computed element by element when the program runs (the GL compiler folds
// it again, correctly).

#include <string>
#include <vector>

namespace fx {

// `text` with the constant-looking operand of each comparison (one
// holding a call or constructor and no variable) written `_fxKeep(...)`;
// false when nothing was changed. Lines stay where they are.
bool keepConstantComparisons(std::string& text);

// HLSL definitions of _fxKeep for every scalar, vector and float matrix
// type.
std::string keepFunctions();

// _fxKeep of int, uint and bool matrices, for a program that writes one of
// the names nonFloatMatrixNames() gives: without them, a comparison with
// such a constant (`all(p == int2x2(7, 10, 15, 22))`) made the whole
// rewrite fail to parse and be undone, every other comparison with it.
std::string keepNonFloatMatrixFunctions();
const std::vector<const char*>& nonFloatMatrixNames();

} // namespace fx
