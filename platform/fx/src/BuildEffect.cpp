#include "BackEnd.h"

#include "CompilerMessages.h"
#include "ConstantUnfolding.h"
#include "GlEffect.h"
#include "ProgramCompiler.h"

namespace fx {

std::unique_ptr<Effect> buildEffect(const ParsedEffect& parsed, const CompileOptions& options,
                                    std::vector<Diagnostic>& diagnostics) {
    bool ok = true;
    ParsedEffect effect = parsed;
    effect.hlsl = unfoldVectorConstants(parsed.hlsl);
    std::vector<CompiledProgram> programs(effect.programs.size());
    for (size_t i = 0; i < effect.programs.size(); ++i) {
        // Techniques often compile the same entry again, for another
        // profile; profiles are labels here, so the translation is shared.
        const ProgramRequest& request = effect.programs[i];
        size_t same = 0;
        while (same < i && !(effect.programs[same].stage == request.stage &&
                             effect.programs[same].entry == request.entry &&
                             effect.programs[same].arguments == request.arguments))
            ++same;
        if (same < i) {
            if (programs[same].glsl.empty()) continue; // failed, and said so
            programs[i] = programs[same];
            programs[i].profile = request.profile;
            continue;
        }
        ok = compileProgram(effect, static_cast<int>(i), options, programs[i], diagnostics) && ok;
    }

    std::vector<std::vector<PassStates>> states(effect.techniques.size());
    for (size_t t = 0; t < effect.techniques.size(); ++t) {
        const TechniqueInfo& technique = effect.techniques[t];
        states[t].resize(technique.passes.size());
        for (size_t p = 0; p < technique.passes.size(); ++p) {
            std::string error;
            int line = 0;
            if (!translatePassStates(technique.passes[p], effect.dialect, states[t][p], error, line)) {
                MessageMapper messages(effect.dialect, effect.lineOrigins, options.sourceName, line);
                messages.addError(error, diagnostics);
                ok = false;
            }
        }
    }
    if (!ok) return nullptr;
    return std::unique_ptr<Effect>(new GlEffect(effect.parameters, effect.parameterDefaults, effect.techniques,
                                                std::move(programs), std::move(states), options.d3dClipSpace));
}

} // namespace fx
