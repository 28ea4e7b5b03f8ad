#pragma once

// Functions a program defines under the name of a library function that the
// compiler replaces with its own definitions (LanguagePreamble.h). Each of
// the program's own overloads takes the place of the library's of the same
// parameter types, as a user function does for any other library function;
// the replacements of the others stay.

#include <set>
#include <string>
#include <vector>

namespace fx {

// The parameter types of every function named `name` that `text` declares or
// defines, each list written as the types joined by commas, in the form that
// glslang tells apart (`half` and `float1` are `float`, qualifiers and names
// dropped): "float,float2".
std::set<std::string> declaredSignatures(const std::string& text, const std::string& name);

// The types of one such signature, in order ("float,S" gives float and S).
std::vector<std::string> signatureTypes(const std::string& signature);

// The offset of the name in each declaration or definition of `name` in
// `text`, in the order they appear.
std::vector<size_t> declarationNameOffsets(const std::string& text, const std::string& name);

// `text` (HLSL function definitions) without those of `name` whose parameter
// types are among `signatures`.
std::string withoutDefinitions(const std::string& text, const std::string& name,
                               const std::set<std::string>& signatures);

} // namespace fx
