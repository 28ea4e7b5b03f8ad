#pragma once

// Operators that Direct3D 9 and Cg targets do not have. The bitwise integer
// operators came with Shader Model 4; the HLSL front end we compile with
// takes them, so a test using them would pass here and fail with the real
// toolchains. They are refused with the dialect's message instead.

#include "ParsedEffect.h"

#include <vector>

namespace fx {

// Appends an error for each bitwise operator in the program text of
// `effect`; returns false when it found one.
bool rejectBitwiseOperators(const ParsedEffect& effect, std::vector<Diagnostic>& diagnostics);

} // namespace fx
