#include "GlEffect.h"

#include "BackEnd.h"
#include "CompilerMessages.h"
#include "ConstantUnfolding.h"
#include "ProgramCompiler.h"

namespace fx {

GlEffect::GlEffect(std::vector<ParameterInfo> parameters, const std::vector<std::vector<double>>& defaults,
                   std::vector<TechniqueInfo> techniques, std::vector<CompiledProgram> programs,
                   std::vector<std::vector<PassStates>> states, bool d3dClipSpace)
    : parameters_(std::move(parameters)), techniques_(std::move(techniques)), compiled_(std::move(programs)),
      states_(std::move(states)), d3dClipSpace_(d3dClipSpace), store_(parameters_, defaults) {
    for (const CompiledProgram& program : compiled_) {
        ProgramInfo info;
        info.stage = program.stage;
        info.profile = program.profile;
        info.entry = program.entry;
        info.glsl = program.glsl;
        info.log = program.log;
        programInfos_.push_back(info);
    }
}

GlEffect::~GlEffect() {
    if (inPass_) endPass();
}

int GlEffect::findParameter(const std::string& name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Inside a pass a change reaches the running program at once, as the Cg
// runtime does it; D3DX's CommitChanges then has nothing left to do.
bool GlEffect::changed(bool ok) {
    if (ok && inPass_ && current_) current_->upload(store_);
    return ok;
}

bool GlEffect::setFloats(int parameter, const float* values, int count) {
    return changed(store_.setFloats(parameter, values, count));
}
bool GlEffect::setMatrix(int parameter, const float* values, bool transpose) {
    return changed(store_.setMatrix(parameter, values, transpose));
}
bool GlEffect::setInts(int parameter, const int* values, int count) {
    return changed(store_.setInts(parameter, values, count));
}
bool GlEffect::setBools(int parameter, const bool* values, int count) {
    return changed(store_.setBools(parameter, values, count));
}

const PassInfo* GlEffect::findPass(int technique, int pass) const {
    if (technique < 0 || static_cast<size_t>(technique) >= techniques_.size()) return nullptr;
    const std::vector<PassInfo>& passes = techniques_[static_cast<size_t>(technique)].passes;
    if (pass < 0 || static_cast<size_t>(pass) >= passes.size()) return nullptr;
    return &passes[static_cast<size_t>(pass)];
}

GlProgram* GlEffect::programFor(const PassInfo& pass, std::string* log) {
    auto valid = [&](int index) { return index >= 0 && static_cast<size_t>(index) < compiled_.size(); };
    const int vertex = valid(pass.vertexProgram) ? pass.vertexProgram : -1;
    const int pixel = valid(pass.pixelProgram) ? pass.pixelProgram : -1;
    auto key = std::make_pair(vertex, pixel);
    auto found = linked_.find(key);
    if (found == linked_.end()) {
        Linked entry;
        entry.program = GlProgram::link(vertex >= 0 ? &compiled_[static_cast<size_t>(vertex)] : nullptr,
                                        pixel >= 0 ? &compiled_[static_cast<size_t>(pixel)] : nullptr, d3dClipSpace_,
                                        entry.log);
        found = linked_.emplace(key, std::move(entry)).first;
    }
    if (!found->second.program && log) *log = found->second.log;
    return found->second.program.get();
}

bool GlEffect::validatePass(int technique, int pass, std::string* log) {
    const PassInfo* info = findPass(technique, pass);
    if (!info) {
        if (log) *log = "no such pass";
        return false;
    }
    return programFor(*info, log) != nullptr;
}

bool GlEffect::beginPass(int technique, int pass) {
    if (inPass_) endPass();
    const PassInfo* info = findPass(technique, pass);
    if (!info) return false;
    GlProgram* program = programFor(*info, nullptr);
    if (!program) return false;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram_);
    glUseProgram(program->id());
    current_ = program;
    program->upload(store_);
    if (d3dClipSpace_) program->setPositionFixup(fixup_);
    const PassStates& states = states_[static_cast<size_t>(technique)][static_cast<size_t>(pass)];
    snapshot_.capture(states);
    // A negative vertical scale draws the picture upside down relative to
    // Direct3D's view, which reverses every triangle's winding.
    applyPassStates(states, d3dClipSpace_ && fixup_[3] < 0.0f);
    inPass_ = true;
    return true;
}

void GlEffect::endPass() {
    if (!inPass_) return;
    snapshot_.restore();
    glUseProgram(static_cast<GLuint>(previousProgram_));
    inPass_ = false;
    current_ = nullptr;
}

void GlEffect::setPositionFixup(const float fixup[4]) {
    for (int i = 0; i < 4; ++i) fixup_[i] = fixup[i];
    if (inPass_ && current_ && d3dClipSpace_) current_->setPositionFixup(fixup_);
}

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
