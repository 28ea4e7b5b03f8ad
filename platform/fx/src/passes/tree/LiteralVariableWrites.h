#pragma once

// The variables that stand for float literals (LiteralVariables.h) must stay
// values: a program that stores to one (`1.0 = x`, `(2.0)++`, a literal
// passed to an `out` parameter) wrote a literal where a variable belongs,
// which the languages refuse. Such a parse does not count; the text is
// parsed as written and refused in the program's own words.

#include <set>
#include <string>

namespace glslang {
class TIntermediate;
}

namespace fx {

// Whether the parsed tree stores to one of the variables named `names`: an
// assignment, an increment or decrement, or an `out`/`inout` argument of one
// of the program's functions or of modf/frexp.
bool storesToAnyOf(glslang::TIntermediate& intermediate, const std::set<std::string>& names);

} // namespace fx
