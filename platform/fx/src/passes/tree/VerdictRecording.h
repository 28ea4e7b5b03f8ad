#pragma once

// The instrumentation of an explaining compile: the function whose verdict
// is to be explained (a `bool f()` such as a test's runTest) records, in a
// private array of words, which of its returns ended it with what value and,
// for the condition that led to that return, the truth of each operand of
// its top-level && or || chain with the values of comparison sides, call
// arguments and variables named in it. The array is carried out of the
// program by passes/glsl/VerdictExport.h.

#include "ParsedEffect.h"
#include "VerdictLayout.h"

#include <set>
#include <string>

namespace glslang {
class TIntermediate;
}

namespace fx {

// The name of the private array in the program.
extern const char* const kVerdictRecordName;

// Instruments `function` in the tree. `text` is the program text as written
// (lines as glslang saw them, so its lines and keywords are where the tree
// says), `origins` maps its lines to the source. `literals` names the
// variables that stand for float literals: they are shown as the literals.
// Returns an empty layout (no function) when the program has no such
// function or it returns no bool.
VerdictLayout recordVerdicts(glslang::TIntermediate& intermediate, const std::string& function, const std::string& text,
                             const std::vector<SourceLocation>& origins, const std::set<std::string>& literals);

} // namespace fx
