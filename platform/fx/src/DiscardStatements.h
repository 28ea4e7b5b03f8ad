#pragma once

// `discard` ends the invocation, so SPIR-V makes it a block terminator and
// drops every statement after it in the same block. A function whose only
// `return` follows an unconditional `discard` (`discard; return true;`, valid
// HLSL and Cg) then reaches the GL driver without a return statement, which
// GLSL refuses for a non-void function.

namespace glslang {
class TIntermediate;
}

namespace fx {

// Each `discard` that statements follow in its block becomes
// `if (true) discard;`, so what follows stays in the program (never run).
void keepStatementsAfterDiscard(glslang::TIntermediate& intermediate);

} // namespace fx
