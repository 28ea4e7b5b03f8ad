#pragma once

// The back end of the effect compiler: a parsed effect's programs to GLSL,
// wrapped in an Effect that links, uploads and applies them on GL.

#include "ParsedEffect.h"

#include <memory>
#include <vector>

namespace fx {

// Null after appending at least one error.
std::unique_ptr<Effect> buildEffect(const ParsedEffect& effect, const CompileOptions& options,
                                    std::vector<Diagnostic>& diagnostics);

} // namespace fx
