#include "ProgramCompiler.h"

#include "CompileArguments.h"
#include "FunctionLines.h"
#include "GlslangProcess.h"
#include "GlslangWording.h"
#include "LanguagePreamble.h"
#include "MessageMapper.h"
#include "PassList.h"
#include "PreciseGlslWriter.h"
#include "ProgramCache.h"
#include "ProgramTranslation.h"
#include "StageIo.h"

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>
#include <spirv_cross/spirv_glsl.hpp>

#include <exception>
#include <map>
#include <memory>
#include <new>

namespace fx {

namespace {

// The text of a log without its surrounding blanks, or `otherwise` if empty.
std::string trimmed(const std::string& text, const char* otherwise) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return otherwise;
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

const char* stageLetter(Stage stage) { return stage == Stage::Vertex ? "v" : "p"; }

int findParameter(const ParsedEffect& effect, const std::string& name) {
    for (size_t i = 0; i < effect.parameters.size(); ++i)
        if (effect.parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int arrayLength(const spirv_cross::SPIRType& type) {
    int length = 1;
    for (uint32_t size : type.array) length *= size == 0 ? 1 : static_cast<int>(size);
    return length;
}

UniformKind uniformKind(const spirv_cross::SPIRType& type) {
    switch (type.basetype) {
    case spirv_cross::SPIRType::Int: return UniformKind::Int;
    case spirv_cross::SPIRType::UInt:
    case spirv_cross::SPIRType::Boolean: return UniformKind::UInt;
    default: return UniformKind::Float;
    }
}

ScalarKind scalarKind(const spirv_cross::SPIRType& type) {
    switch (type.basetype) {
    case spirv_cross::SPIRType::Int: return ScalarKind::Int;
    case spirv_cross::SPIRType::UInt: return ScalarKind::UInt;
    case spirv_cross::SPIRType::Boolean: return ScalarKind::Bool;
    default: return ScalarKind::Float;
    }
}

class Translator {
public:
    Translator(const ParsedEffect& effect, const ProgramRequest& request, const CompileOptions& options,
               MessageMapper& messages, std::vector<Diagnostic>& diagnostics)
        : context_{effect, request, options, MessageMapper::textName()}, effect_(effect), request_(request),
          messages_(messages), diagnostics_(diagnostics) {
        context_.verdict = &verdict_;
        context_.literalVariables = &literalVariables_;
    }

    bool toSpirv(const std::string& programText, std::vector<uint32_t>& spirv, std::string& log) {
        ensureGlslangProcess();
        const EShLanguage language = request_.stage == Stage::Vertex ? EShLangVertex : EShLangFragment;
        std::unique_ptr<glslang::TShader> parsed = parseAfterTextPasses(0, programText, true, language);
        // A shortened text that glslang refuses is parsed again whole, so
        // that its messages are exactly those of the text as written.
        if (!parsed && &programText != &effect_.hlsl) parsed = parseAfterTextPasses(0, effect_.hlsl, true, language);
        if (!parsed) {
            messages_.addGlslangLog(withLibraryNames(lastLog_), diagnostics_);
            return false;
        }
        glslang::TShader& shader = *parsed;
        // Messages without a line of their own, from here on, are placed by
        // the functions of the parsed program.
        functions_.collect(*shader.getIntermediate());
        messages_.setFunctions(&functions_, request_.entry);
        // Warnings of a good compile are the user's to see, as with fxc.
        log += shader.getInfoLog();
        messages_.addGlslangLog(shader.getInfoLog(), diagnostics_);
        context_.parsedText = &source_;
        if (!runTreePasses(parsedTreePasses(), *shader.getIntermediate())) return false;
        glslang::TProgram program;
        program.addShader(&shader);
        bool linked = program.link(hlslMessages());
        std::string linkLog = program.getInfoLog();
        const bool noEntry = linkLog.find(glslang_wording::kEntryPointNotFound) != std::string::npos;
        if (!linked || noEntry) {
            if (noEntry)
                messages_.addError(effect_.dialect == Dialect::D3D9
                                       ? "'" + request_.entry + "': entrypoint not found"
                                       : "no program defined: entry function \"" + request_.entry + "\" not found",
                                   diagnostics_);
            else
                messages_.addGlslangLog(linkLog, diagnostics_);
            return false;
        }
        log += linkLog;
        messages_.addGlslangLog(linkLog, diagnostics_);
        if (!runTreePasses(linkedTreePasses(), *program.getIntermediate(language))) return false;
        spv::SpvBuildLogger logger;
        glslang::SpvOptions spvOptions;
        // OpLine for every statement, from which the GLSL gets its #line
        // directives (see toGlsl).
        spvOptions.generateDebugInfo = true;
        glslang::GlslangToSpv(*program.getIntermediate(language), spirv, &logger, &spvOptions);
        std::string spvMessages = logger.getAllMessages();
        log += spvMessages;
        if (spirv.empty()) messages_.addProgramError(trimmed(spvMessages, "cannot generate SPIR-V"), diagnostics_);
        return !spirv.empty();
    }

    bool toGlsl(std::vector<uint32_t> spirv, CompiledProgram& out) {
        for (const SpirvPass& pass : spirvPasses()) pass.run(spirv, context_);
        try {
            PreciseGlslWriter compiler(std::move(spirv));
            std::vector<StageVariable> variables;
            collectStageVariables(compiler, variables);
            if (!bindUniforms(compiler, out)) return false;
            nameSamplers(compiler, out);

            spirv_cross::CompilerGLSL::Options glslOptions;
            glslOptions.version = 330;
            glslOptions.es = false;
            glslOptions.enable_420pack_extension = false;
            glslOptions.emit_uniform_buffer_as_plain_uniforms = true;
            // The source line of each statement, so that the GL driver's
            // messages can be traced back (the LineTable pass takes them
            // out again).
            glslOptions.emit_line_directives = true;
            compiler.set_common_options(glslOptions);
            out.glsl = compiler.compile();
            for (const MemberName& name : memberNames_)
                out.uniforms[name.slot].glName =
                    name.prefix + compiler.get_member_name(name.type, name.member) + name.suffix;

            context_.stageVariables = &variables;
            const bool fitted = runGlslPasses(out);
            context_.stageVariables = nullptr;
            if (!fitted) return false;
            out.messageLine = messages_.programLine();
            return true;
        } catch (const std::bad_alloc&) {
            // Running out of memory says nothing about the program: it must
            // not become its cached translation. The compile as a whole fails
            // with its own message.
            context_.stageVariables = nullptr;
            throw;
        } catch (const std::exception& failure) {
            context_.stageVariables = nullptr;
            out.glsl.clear();
            out.glslLines.clear();
            messages_.addProgramError(std::string("cannot translate the program to GLSL: ") + failure.what(),
                                      diagnostics_);
            return false;
        }
    }

private:
    // Runs `passes` in order until one reports faults, which are then the
    // program's errors; false in that case.
    bool runTreePasses(const std::vector<TreePass>& passes, glslang::TIntermediate& tree) {
        for (const TreePass& pass : passes) {
            const std::vector<TreeFault> faults = pass.run(tree, context_);
            bool refused = false;
            for (const TreeFault& fault : faults) {
                refused = refused || !fault.warning;
                if (fault.warning)
                    messages_.addWarningAt(fault.line, fault.text, diagnostics_, fault.column, fault.d3dCode,
                                           fault.cgCode);
                else if (fault.target)
                    messages_.addTargetErrorAt(fault.line, fault.text, diagnostics_, fault.column);
                else if (fault.line > 0)
                    messages_.addErrorAt(fault.line, fault.text, diagnostics_, fault.column);
                else
                    messages_.addError(fault.text, diagnostics_);
            }
            if (refused) return false;
        }
        return true;
    }

    // The GLSL passes in order; false after reporting the first refusal, the
    // program then left without GLSL.
    bool runGlslPasses(CompiledProgram& out) {
        for (const GlslPass& pass : glslPasses()) {
            std::string error;
            if (pass.run(out, context_, error)) continue;
            out.glsl.clear();
            out.glslLines.clear();
            messages_.addError(error, diagnostics_);
            return false;
        }
        return true;
    }

    // `text` after the text passes from `next` on, parsed as this program's
    // stage and entry (with repairs when `repairs`); null when glslang still
    // refuses it, its log then in lastLog_. Each pass's WhenRefused decides
    // what is tried again without its rewrite.
    std::unique_ptr<glslang::TShader> parseAfterTextPasses(size_t next, const std::string& text, bool repairs,
                                                           EShLanguage language) {
        const std::vector<TextPass>& passes = textPasses();
        if (next == passes.size()) {
            source_ = text;
            PreambleForms forms;
            return repairs ? parseWithRepairs(language) : parse(language, forms);
        }
        const TextPass& pass = passes[next];
        std::string rewritten = text;
        const bool changed = pass.rewrite(rewritten, context_);
        if (!changed || pass.whenRefused == WhenRefused::Report)
            return parseAfterTextPasses(next + 1, rewritten, repairs, language);
        const bool repairRewritten = repairs && pass.whenRefused == WhenRefused::Undo;
        std::unique_ptr<glslang::TShader> parsed = parseAfterTextPasses(next + 1, rewritten, repairRewritten, language);
        if (parsed && pass.refusesParse != nullptr && pass.refusesParse(*parsed->getIntermediate(), context_))
            parsed.reset();
        if (parsed) return parsed;
        return parseAfterTextPasses(next + 1, text, repairs, language);
    }

    // source_ parsed, and each time glslang refuses it, mended by the first
    // repair that knows the refusal and parsed again. Preamble forms a parse
    // asked for stay for the parses after the mends.
    std::unique_ptr<glslang::TShader> parseWithRepairs(EShLanguage language) {
        const std::vector<RepairPass>& repairs = repairPasses();
        std::vector<bool> mended(repairs.size(), false);
        std::string logBeforeMend;
        PreambleForms forms;
        for (int round = 0;; ++round) {
            if (std::unique_ptr<glslang::TShader> parsed = parse(language, forms)) return parsed;
            if (round > 0 && refusedAtMend(repairs, mended)) {
                lastLog_ = logBeforeMend;
                return nullptr;
            }
            if (round == kMaxRepairs) return nullptr;
            size_t repair = 0;
            while (repair < repairs.size() && !repairs[repair].mend(lastLog_, source_, context_)) ++repair;
            if (repair == repairs.size()) return nullptr;
            mended[repair] = true;
            logBeforeMend = lastLog_;
        }
    }

    // Whether lastLog_ names what a repair that has mended wrote.
    bool refusedAtMend(const std::vector<RepairPass>& repairs, const std::vector<bool>& mended) const {
        for (size_t i = 0; i < repairs.size(); ++i)
            if (mended[i])
                for (const char* name : repairs[i].ownNames)
                    if (lastLog_.find(name) != std::string::npos) return true;
        return false;
    }

    // source_ parsed as this program's stage and entry, with the preamble's
    // `forms`; null when glslang refuses it, its log then in lastLog_.
    std::unique_ptr<glslang::TShader> parse(EShLanguage language, PreambleForms& forms) {
        if (std::unique_ptr<glslang::TShader> shader = parseWith(language, forms)) return shader;
        // all() or any() of a bool matrix of a shape the usual forms leave
        // out, mul() of int matrices: parsed again with the forms asked for
        // (rarely wanted, so not parsed with every program). Where the forms
        // do not help, the first refusal is the one reported; where the
        // refusal is now another one (for a repair to mend), they stay.
        const PreambleForms wanted = wantedForms(lastLog_);
        const PreambleForms more = {forms.boolMatrixForms || wanted.boolMatrixForms,
                                    forms.intMatrixProducts || wanted.intMatrixProducts};
        if (more.boolMatrixForms == forms.boolMatrixForms && more.intMatrixProducts == forms.intMatrixProducts)
            return nullptr;
        const std::string firstLog = lastLog_;
        if (std::unique_ptr<glslang::TShader> again = parseWith(language, more)) {
            forms = more;
            return again;
        }
        const PreambleForms stillWanted = wantedForms(lastLog_);
        const bool helped = !(wanted.boolMatrixForms && stillWanted.boolMatrixForms) &&
                            !(wanted.intMatrixProducts && stillWanted.intMatrixProducts);
        if (helped)
            forms = more;
        else
            lastLog_ = firstLog;
        return nullptr;
    }

    std::unique_ptr<glslang::TShader> parseWith(EShLanguage language, const PreambleForms& forms) {
        const char* text = source_.c_str();
        const int length = static_cast<int>(source_.size());
        const char* name = MessageMapper::textName();
        std::unique_ptr<glslang::TShader> shader = newHlslShader(language, &text, &length, &name, request_.entry);
        preamble_ = languagePreamble(effect_.dialect, source_, forms) + passDeclarations(context_, source_);
        shader->setPreamble(preamble_.c_str());
        if (shader->parse(GetDefaultResources(), 100, false, hlslMessages())) return shader;
        lastLog_ = shader->getInfoLog();
        return nullptr;
    }

    void collectStageVariables(spirv_cross::CompilerGLSL& compiler, std::vector<StageVariable>& variables) {
        spirv_cross::ShaderResources resources = compiler.get_shader_resources();
        int counter = 0;
        auto collect = [&](const spirv_cross::SmallVector<spirv_cross::Resource>& list, bool input) {
            for (const spirv_cross::Resource& resource : list) {
                const spirv_cross::SPIRType& type = compiler.get_type(resource.type_id);
                StageVariable variable;
                variable.hlslName = resource.name;
                if (variable.hlslName.rfind("@entryPointOutput", 0) == 0)
                    variable.hlslName = request_.entry + variable.hlslName.substr(17);
                variable.semantic = compiler.get_decoration_string(resource.id, spv::DecorationHlslSemanticGOOGLE);
                variable.input = input;
                variable.kind = scalarKind(type);
                variable.components = static_cast<int>(type.vecsize);
                variable.columns = static_cast<int>(type.columns);
                variable.arraySize = arrayLength(type);
                variable.glslName = "_fxIo" + std::to_string(counter++);
                compiler.set_name(resource.id, variable.glslName);
                compiler.unset_decoration(resource.id, spv::DecorationLocation);
                variables.push_back(variable);
            }
        };
        collect(resources.stage_inputs, true);
        collect(resources.stage_outputs, false);
    }

    // Global uniforms live in one block per program; it is written as a
    // plain struct uniform. Its members keep the parameters' names, which
    // SPIRV-Cross changes where they are GLSL words, so the names GL knows
    // them by are read back after the translation (memberNames below).
    bool bindUniforms(spirv_cross::CompilerGLSL& compiler, CompiledProgram& out) {
        spirv_cross::ShaderResources resources = compiler.get_shader_resources();
        size_t nextArgument = 0;
        int blockCounter = 0;
        for (const spirv_cross::Resource& block : resources.uniform_buffers) {
            const std::string instance =
                std::string("_fxU") + std::to_string(blockCounter) + stageLetter(request_.stage);
            const std::string typeName =
                std::string("_fxUT") + std::to_string(blockCounter) + stageLetter(request_.stage);
            ++blockCounter;
            compiler.set_name(block.id, instance);
            compiler.set_name(block.base_type_id, typeName);
            compiler.unset_decoration(block.id, spv::DecorationBinding);
            const spirv_cross::SPIRType& blockType = compiler.get_type(block.base_type_id);
            for (uint32_t i = 0; i < blockType.member_types.size(); ++i) {
                const std::string original = compiler.get_member_name(block.base_type_id, i);
                const spirv_cross::SPIRType& type = compiler.get_type(blockType.member_types[i]);
                if (type.basetype == spirv_cross::SPIRType::Struct) continue; // no setter reaches into structs
                UniformSlot slot;
                slot.arraySize = arrayLength(type);
                memberNames_.push_back(
                    {out.uniforms.size(), block.base_type_id, i, instance + ".", type.array.empty() ? "" : "[0]"});
                slot.kind = uniformKind(type);
                slot.rows = static_cast<int>(type.columns);
                slot.columns = static_cast<int>(type.vecsize);
                slot.parameter = findParameter(effect_, original);
                if (slot.parameter < 0) {
                    // A `uniform` parameter of the entry: the compile
                    // statement's arguments give its value, in order.
                    if (nextArgument >= request_.arguments.size()) continue;
                    const std::string argument = trimArgument(request_.arguments[nextArgument++]);
                    slot.parameter = isPlainIdentifier(argument) ? findParameter(effect_, argument) : -1;
                    if (slot.parameter < 0 && !parseConstantArgument(argument, slot.constant)) {
                        messages_.addError("cannot use '" + argument + "' as the value of uniform parameter '" +
                                               original + "' of '" + request_.entry + "'",
                                           diagnostics_);
                        return false;
                    }
                }
                out.uniforms.push_back(slot);
            }
        }
        return true;
    }

    void nameSamplers(spirv_cross::CompilerGLSL& compiler, CompiledProgram& out) {
        spirv_cross::ShaderResources resources = compiler.get_shader_resources();
        int counter = 0;
        for (const spirv_cross::Resource& sampler : resources.sampled_images) {
            SamplerSlot slot;
            slot.parameterName = sampler.name;
            slot.glName = std::string("_fxS") + std::to_string(counter++) + stageLetter(request_.stage);
            slot.arraySize = arrayLength(compiler.get_type(sampler.type_id));
            compiler.set_name(sampler.id, slot.glName);
            compiler.unset_decoration(sampler.id, spv::DecorationBinding);
            if (slot.arraySize > 1) slot.glName += "[0]";
            out.samplers.push_back(slot);
        }
    }

    // Where a uniform slot's GL name comes from once the text is written.
    struct MemberName {
        size_t slot;
        uint32_t type;
        uint32_t member;
        std::string prefix;
        std::string suffix;
    };
    std::vector<MemberName> memberNames_;
    VerdictLayout verdict_;
    std::vector<LiteralVariable> literalVariables_;
    std::string source_; // the text glslang parses
    std::string lastLog_;
    std::string preamble_; // glslang reads it during the parse

    PassContext context_;
    const ParsedEffect& effect_;
    const ProgramRequest& request_;
    MessageMapper& messages_;
    FunctionLines functions_;
    std::vector<Diagnostic>& diagnostics_;
};

// The translation itself, its messages kept apart from any earlier ones so
// that it can be cached whole.
ProgramTranslation translate(const ParsedEffect& effect, int index, const std::string& programText,
                             const CompileOptions& options) {
    const ProgramRequest& request = effect.programs.at(static_cast<size_t>(index));
    MessageMapper messages(effect.dialect, effect.lineOrigins, options.sourceName, request.line);
    messages.setText(&effect.hlsl);
    messages.setIncludes(&effect.includes);
    messages.setFunctions(nullptr, request.entry); // the functions once the program has parsed
    ProgramTranslation result;
    CompiledProgram& out = result.program;
    out.stage = request.stage;
    out.profile = request.profile;
    out.entry = request.entry;
    Translator translator(effect, request, options, messages, result.diagnostics);
    std::vector<uint32_t> spirv;
    result.ok = translator.toSpirv(programText, spirv, out.log) && translator.toGlsl(std::move(spirv), out);
    if (!result.ok) {
        std::vector<Diagnostic> fallback;
        messages.addProgramError("cannot compile '" + request.entry + "'", fallback);
        result.hasFallback = !fallback.empty();
        if (result.hasFallback) result.fallback = fallback.front();
    }
    return result;
}

} // namespace

bool compileProgram(const ParsedEffect& effect, int index, const CompileOptions& options, CompiledProgram& out,
                    std::vector<Diagnostic>& diagnostics) {
    return compileProgram(effect, index, effect.hlsl, options, out, diagnostics);
}

bool compileProgram(const ParsedEffect& effect, int index, const std::string& programText,
                    const CompileOptions& options, CompiledProgram& out, std::vector<Diagnostic>& diagnostics) {
    ProgramCache& cache = options.programCache ? *options.programCache : ProgramCache::fromEnvironment();
    ProgramTranslation translation;
    // An explaining compile is made once, for one failed test; its record's
    // layout is not part of a cache entry.
    if (!cache.enabled() || !options.explainFunction.empty()) {
        translation = translate(effect, index, programText, options);
    } else {
        const Sha256Digest key = programCacheKey(cache.identity(), effect, index, programText, options);
        std::string entry;
        bool cached = cache.load(key, entry);
        if (cached && !decodeTranslation(entry, translation)) {
            cache.reject();
            cached = false;
        }
        if (!cached) {
            translation = translate(effect, index, programText, options);
            cache.store(key, encodeTranslation(translation));
        }
    }
    // Fresh or cached, the messages and the program reach the caller the
    // same way.
    return replayTranslation(translation, out, diagnostics);
}

} // namespace fx
