#pragma once

// HLSL text glslang reads ahead of every program: our own definitions of the
// standard-library functions its HLSL front end gets wrong (it folds them
// with GLSL's meaning, or emits code no GLSL compiler takes), each called
// through a macro of the library function's name, and Cg's `fixed` types.

#include "fx/Effect.h"

#include <string>

namespace fx {

// The preamble for `program`, the text glslang is given after it: only the
// definitions whose names the program uses.
std::string languagePreamble(Dialect dialect, const std::string& program);

// `log` with the preamble's function names put back as the library's
// names the program wrote, so that messages speak of what the user wrote.
std::string withLibraryNames(std::string log);

} // namespace fx
