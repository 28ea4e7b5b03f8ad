#pragma once

// HLSL and Cg compute `float` in IEEE single precision, constants included:
// `16777216.0 + 1.0 == 16777216.0` and `0.1 + 0.2 == 0.3` are true. glslang
// folds constant expressions in double precision and rounds only the value
// it finally writes, so a comparison, a chain of operations or a conversion
// to int of constants could come out differently. Each float literal of the
// program's code is read from a private variable of its own instead, which
// glslang cannot fold; the GL compiler folds the operations again, in single
// precision.
//
// Every literal in a function body is read so, and those of a `static`
// global's initialiser where it computes something (an operator or a call
// between the literals). Left as written: parameters' initialisers (their
// values are read from the text), default arguments, literals a constant is
// needed for (the initialiser of a `const` integer or bool, which may size an
// array), literals written as if they could be stored to (`1.0 = x`, which
// is then refused as written), and `half` (`h`) and `double` (`l`) literals.
//
// Each variable's name is exactly as long as the literal it stands for and
// is used nowhere else in the text, so lines, columns and every other name
// stay as they are.

#include <string>
#include <vector>

namespace fx {

struct LiteralVariable {
    std::string name;
    std::string literal; // as written, suffix included
};

// `text` with its float literals read from variables, whose names and
// literals `variables` is set to; false when nothing was changed.
bool readLiteralsFromVariables(std::string& text, std::vector<LiteralVariable>& variables);

// The HLSL that declares those of `variables` that `text` names.
std::string literalVariableDeclarations(const std::vector<LiteralVariable>& variables, const std::string& text);

} // namespace fx
