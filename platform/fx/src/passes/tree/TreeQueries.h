#pragma once

// Questions the tree passes ask of glslang's intermediate tree.

#include <glslang/Include/intermediate.h>

#include <map>
#include <set>
#include <string>

namespace fx {

// Evaluating `node` twice gives the same value and changes nothing, so a
// rewrite may use it more than once.
bool isPure(TIntermNode* node);

// A call (by glslang's mangled name) of one of the identity functions the
// preamble routes values through: as pure as its argument.
bool isPreambleIdentity(const std::string& mangledName);

// For each function the program defines (by glslang's mangled name), which
// of its parameters are `out` or `inout`: what a call writes back.
std::map<glslang::TString, std::vector<bool>> writtenParameters(TIntermNode* root);

// ==, !=, <, >, <=, >= in any of glslang's forms.
bool isComparison(glslang::TOperator op);

// The operator a compound assignment applies (`+=` adds, `*=` of two
// matrices multiplies element by element, as HLSL and Cg mean it); EOpNull
// for any other operator.
glslang::TOperator arithmeticOf(glslang::TOperator op);

// The functions `entry` calls, directly or through others, and `entry`
// itself, from the callees of each caller (plain names, as the caller's map
// keys them).
std::set<std::string> reachedFunctions(const std::map<std::string, std::set<std::string>>& callsByCaller,
                                       const std::string& entry);

} // namespace fx
