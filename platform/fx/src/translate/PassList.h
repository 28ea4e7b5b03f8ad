#pragma once

// The passes that carry one program from its text to GLSL, by kind, each
// kind in the order it runs: program text, repairs, the parsed tree, the
// linked tree, SPIR-V, GLSL. The lists themselves are in PassList.cpp, the
// one place that says what runs and in which order; ProgramCompiler walks
// them. Every pass of a kind has the same signature and gets the same
// PassContext.

#include "CompiledProgram.h"
#include "LiteralVariables.h"
#include "ParsedEffect.h"
#include "TreeFault.h"

#include <cstdint>
#include <string>
#include <vector>

namespace glslang {
class TIntermediate;
}

namespace fx {

struct StageVariable;

// What a pass may know of the program it works on.
struct PassContext {
    const ParsedEffect& effect;    // dialect, parameters, where each line came from
    const ProgramRequest& request; // stage, entry, arguments
    const CompileOptions& options;
    // The name glslang gives the program text in its messages and in the
    // locations of its tree.
    const char* textName;
    // Once glslang has parsed: the text it parsed (after the text passes
    // and repairs), for passes that look at what the source wrote.
    const std::string* parsedText = nullptr;
    // Once SPIRV-Cross has read the program: its stage inputs and outputs.
    const std::vector<StageVariable>* stageVariables = nullptr;
    // Of an explaining compile (options.explainFunction named): where the
    // tree pass that records the verdict leaves its record's layout, for
    // the GLSL pass that carries the record out.
    VerdictLayout* verdict = nullptr;
    // The variables the text passes made to stand for the program's float
    // literals (LiteralVariables.h), declared ahead of a text that names
    // them.
    std::vector<LiteralVariable>* literalVariables = nullptr;

    Dialect dialect() const { return effect.dialect; }
    Stage stage() const { return request.stage; }
};

// HLSL definitions glslang reads ahead of the program (LanguagePreamble.h)
// because a pass's rewrites call them. Read only when the program text holds
// one of `words` (the names the rewrites write), so that a program that
// needs none parses nothing more.
struct PreambleSection {
    std::vector<const char*> words;
    std::string (*text)();
};

// ---- Program text: rewrites of the text glslang parses, lines and columns
// kept, run in order before the first parse.

// What happens when glslang refuses the text a rewrite has changed.
enum class WhenRefused {
    // The rewrite stays; the refusal is the program's own.
    Report,
    // Everything after the rewrite (later text passes, the parse and its
    // repairs) runs again on the text without it.
    Undo,
    // The rewritten text (after the later text passes) is parsed once,
    // without repairs; refused, everything after the rewrite runs again on
    // the text without it.
    UndoUnrepaired,
};

struct TextPass {
    const char* name;
    // True when it changed `text`.
    bool (*rewrite)(std::string& text, const PassContext& context);
    WhenRefused whenRefused;
    std::vector<PreambleSection> preamble;
    // Optional, for a pass that may be undone: true when the parsed tree of
    // its rewritten text must count as a refusal (the rewrite would change
    // what that program means).
    bool (*refusesParse)(glslang::TIntermediate& tree, const PassContext& context) = nullptr;
};

// ---- Repairs: each mends one thing glslang's log says it refused, and the
// text is parsed again; the first repair that applies to a log mends it.

// A text that needs more mends than this is not worth parsing again.
constexpr int kMaxRepairs = 64;

struct RepairPass {
    const char* name;
    // Mends what glslang's `log` refused in `text`; false when the log is
    // not about what this repair mends.
    bool (*mend)(const std::string& log, std::string& text, const PassContext& context);
    // Once it has mended, a log naming one of these means the mend itself
    // was refused (the rewritten expression is no such case after all): the
    // refusal reported is then the one before the mend, as the source
    // wrote it.
    std::vector<const char*> ownNames;
    std::vector<PreambleSection> preamble;
};

// ---- Tree passes: corrections and checks of glslang's tree. The walk stops
// at the first pass that reports faults; they are the program's errors and
// it goes no further. Faults marked as warnings are reported and the walk
// goes on.
struct TreePass {
    const char* name;
    std::vector<TreeFault> (*run)(glslang::TIntermediate& intermediate, const PassContext& context);
};

// ---- SPIR-V passes, on glslang's SPIR-V before SPIRV-Cross reads it.
struct SpirvPass {
    const char* name;
    void (*run)(std::vector<std::uint32_t>& spirv, const PassContext& context);
};

// ---- GLSL passes, on the GLSL SPIRV-Cross wrote (`program.glsl`), with the
// uniforms and samplers already named in `program`.
struct GlslPass {
    const char* name;
    // False, with `error` set, when the program cannot run as written.
    bool (*run)(CompiledProgram& program, const PassContext& context, std::string& error);
};

const std::vector<TextPass>& textPasses();
const std::vector<RepairPass>& repairPasses();
// On the parsed shader, before glslang links it.
const std::vector<TreePass>& parsedTreePasses();
// On the linked program, before SPIR-V.
const std::vector<TreePass>& linkedTreePasses();
const std::vector<SpirvPass>& spirvPasses();
const std::vector<GlslPass>& glslPasses();

// The preamble sections of every text pass and repair, in the order of the
// lists.
std::vector<PreambleSection> passPreambleSections();

// The declarations the text passes made for this program that `text` needs,
// read after the preamble.
std::string passDeclarations(const PassContext& context, const std::string& text);

} // namespace fx
