// The order in which one program is translated, pass by pass.
//
// Each list below is one kind of pass, in the order the passes run; the
// kinds run in the order of this file: the program text is rewritten, parsed
// by glslang (repaired and parsed again where glslang refuses what HLSL and
// Cg take), the parsed and the linked tree are corrected and checked, the
// SPIR-V is corrected, and the GLSL that SPIRV-Cross writes is fitted to the
// driver. PassList.h says what each kind's signature and retry rule mean.
//
// Adding a correction: write it as one file in the folder of its kind under
// passes/ (program_text, repair, tree, spirv, glsl), with the signature of
// that kind or a function this file can call in one line, and add one entry
// to the list of its kind where it must run. A rewrite that calls functions
// of its own registers their HLSL as a preamble section with its entry
// (the names it writes, the function that gives the definitions). The
// passes before it have done their work when it runs; those after it see
// what it did. Give it a test beside it in tests/passes/<kind>/.

#include "PassList.h"

#include "BoolMatrixLogic.h"
#include "ComponentWiseMatrixCalls.h"
#include "ConstantComparisons.h"
#include "ConstantConversions.h"
#include "DiscardStatements.h"
#include "ElementwiseProducts.h"
#include "ExactArithmetic.h"
#include "FlatInitializers.h"
#include "GlobalInitializerCalls.h"
#include "GlslLineTable.h"
#include "ImplicitTruncations.h"
#include "IntCompoundAssignments.h"
#include "LiteralVariableWrites.h"
#include "LiteralVariables.h"
#include "LoopGuard.h"
#include "MatrixStarOperator.h"
#include "MatrixSwizzleReads.h"
#include "NonFloatMatrices.h"
#include "OneComponentProducts.h"
#include "OutArguments.h"
#include "RectangleCoordinates.h"
#include "RemainderCalls.h"
#include "RemainderOperators.h"
#include "RepeatedSwizzleTargets.h"
#include "ScalarIndexing.h"
#include "StageIo.h"
#include "StructInitializers.h"
#include "UnitMatrixArguments.h"
#include "UnitMatrixConversions.h"
#include "UnitMatrixPadding.h"
#include "UnitMatrixTypes.h"
#include "UntranslatableMatrices.h"
#include "UserMainFunction.h"
#include "VerdictExport.h"
#include "VerdictRecording.h"
#include "VertexDiscards.h"
#include "VertexLookupProfiles.h"
#include "ZeroPrivateVariables.h"

#include <set>

namespace fx {

namespace {

std::set<std::string> literalNames(const PassContext& context) {
    std::set<std::string> names;
    if (context.literalVariables != nullptr)
        for (const LiteralVariable& variable : *context.literalVariables) names.insert(variable.name);
    return names;
}

} // namespace

const std::vector<TextPass>& textPasses() {
    static const std::vector<TextPass> passes = {
        // First, so that where keeping a comparison from glslang's folding
        // stops the program from parsing (a constant is required there),
        // everything else is tried on the text as written.
        {"ConstantComparisons",
         [](std::string& text, const PassContext&) { return keepConstantComparisons(text); },
         WhenRefused::Undo,
         {{{"_fxKeep"}, keepFunctions}, {nonFloatMatrixNames(), keepNonFloatMatrixFunctions}}},
        {"FlatInitializers",
         [](std::string& text, const PassContext&) { return groupFlatInitializers(text); },
         WhenRefused::Report,
         {}},
        {"StructInitializers",
         [](std::string& text, const PassContext&) { return groupStructInitializers(text); },
         WhenRefused::Report,
         {}},
        {"UnitMatrixTypes",
         [](std::string& text, const PassContext& context) {
             std::string padded =
                 constructUnitInitializerLists(padUnitMatrixTypes(text, context.dialect() == Dialect::Cg));
             reduceBoolUnitArguments(padded);
             const bool changed = padded != text;
             text = std::move(padded);
             return changed;
         },
         WhenRefused::Report,
         {{{"_fl1x", "_fl2x1", "_fl3x1", "_fl4x1", "_h1x", "_h2x1", "_h3x1", "_h4x1", "_fi1x", "_fi2x1", "_fi3x1",
            "_fi4x1"},
           unitMatrixConstructors},
          {{"_i1x", "_i2x1", "_i3x1", "_i4x1", "_u1x", "_u2x1", "_u3x1", "_u4x1", "_b1x", "_b2x1", "_b3x1", "_b4x1"},
           nonFloatUnitMatrixConstructors},
          {{"_Fl1x", "_Fl2x1", "_Fl3x1", "_Fl4x1", "_H1x", "_H2x1", "_H3x1", "_H4x1",
            "_Fi1x", "_Fi2x1", "_Fi3x1", "_Fi4x1", "_I1x", "_I2x1", "_I3x1", "_I4x1",
            "_U1x",  "_U2x1",  "_U3x1",  "_U4x1",  "_B1x", "_B2x1", "_B3x1", "_B4x1"},
           unitMatrixMarkerMacros}}},
        // Where a constant is required (an array size, a case label) the
        // call is refused and the text compiles with its `%` as written. The
        // repairs run on the rewritten text: undone because something else
        // in the program needed a repair, `%` of constants was folded by
        // glslang again (`7 % float3(2, -2, 4)`).
        {"RemainderCalls",
         [](std::string& text, const PassContext&) { return rewriteRemainders(text); },
         WhenRefused::Undo,
         {{{"_fxRem"}, remainderFunctions}}},
        // Columns after the name of the program's own mul() declarations move
        // by the word it adds; only where a one-component product is written.
        {"OwnProductDeclarations",
         [](std::string& text, const PassContext&) { return guardOwnProductDeclarations(text); },
         WhenRefused::Report,
         {}},
        // Last: the passes before it read numbers as written. Where a
        // constant is required, or the program stores to a literal, the
        // text is parsed with its literals as written.
        {"LiteralVariables",
         [](std::string& text, const PassContext& context) {
             return context.literalVariables != nullptr && readLiteralsFromVariables(text, *context.literalVariables);
         },
         WhenRefused::Undo,
         {},
         [](glslang::TIntermediate& tree, const PassContext& context) {
             return storesToAnyOf(tree, literalNames(context));
         }},
    };
    return passes;
}

const std::vector<RepairPass>& repairPasses() {
    static const std::vector<RepairPass> passes = {
        {"ElementwiseProducts",
         [](const std::string& log, std::string& text, const PassContext& context) {
             return rewriteFailedProduct(log, context.textName, text);
         },
         {"_fxMul"},
         {{{"_fxMul"}, elementwiseProductFunctions}}},
        {"UnitMatrixConversions",
         [](const std::string& log, std::string& text, const PassContext& context) {
             return rewriteUnitConversion(log, context.textName, text);
         },
         {"_fxToVector", "_fl", "_i1x", "_i2x1", "_i3x1", "_i4x1", "_u1x", "_u2x1", "_u3x1", "_u4x1", "_b1x", "_b2x1",
          "_b3x1", "_b4x1"},
         {{{"_fxToVector"}, unitConversionFunctions}}},
        {"BoolMatrixLogic",
         [](const std::string& log, std::string& text, const PassContext& context) {
             return rewriteFailedLogic(log, context.textName, text);
         },
         {"_fxAnd", "_fxOr"},
         {{{"_fxAnd", "_fxOr"}, boolMatrixLogicFunctions}}},
    };
    return passes;
}

// Tree passes take the tree alone, or with the text glslang parsed and the
// name it gave it; these give them the tree pass signature.
template <void (*run)(glslang::TIntermediate&)>
std::vector<TreeFault> correction(glslang::TIntermediate& tree, const PassContext&) {
    run(tree);
    return {};
}

template <void (*run)(glslang::TIntermediate&, const std::string&, const std::string&)>
std::vector<TreeFault> textCorrection(glslang::TIntermediate& tree, const PassContext& context) {
    run(tree, *context.parsedText, context.textName);
    return {};
}

template <std::vector<TreeFault> (*run)(glslang::TIntermediate&, const std::string&)>
std::vector<TreeFault> check(glslang::TIntermediate& tree, const PassContext& context) {
    return run(tree, context.textName);
}

template <std::vector<TreeFault> (*run)(glslang::TIntermediate&, const std::string&, const std::string&)>
std::vector<TreeFault> textCheck(glslang::TIntermediate& tree, const PassContext& context) {
    return run(tree, *context.parsedText, context.textName);
}

const std::vector<TreePass>& parsedTreePasses() {
    static const std::vector<TreePass> passes = {
        // Warnings only: the conversions glslang makes without a word.
        {"ImplicitTruncations",
         [](glslang::TIntermediate& tree, const PassContext& context) {
             return findImplicitTruncations(tree, *context.parsedText, context.textName,
                                            context.dialect() == Dialect::Cg);
         }},
        {"GlobalInitializerCalls", correction<chargeGlobalCallsToEntry>},
    };
    return passes;
}

const std::vector<TreePass>& linkedTreePasses() {
    static const std::vector<TreePass> passes = {
        {"RepeatedSwizzleTargets", check<findRepeatedTargets>},
        {"OutArguments",
         [](glslang::TIntermediate& tree, const PassContext& context) {
             return findValuesPassedToOutParameters(tree, context.textName, context.dialect() == Dialect::Cg);
         }},
        // Before anything else changes operations on such matrices.
        {"UnitMatrixPadding", textCheck<keepUnitMatrixPadding>},
        {"NonFloatMatrices", check<lowerNonFloatMatrices>},
        // The expression corrections, each bottom up over the whole tree. A
        // correction that reads what another builds comes after it.
        {"ConstantConversions", correction<convertConstantValues>},
        {"MatrixStarOperator", textCorrection<multiplyMatrixStarElementwise>},
        {"ComponentWiseMatrixCalls", correction<splitComponentWiseMatrixCalls>},
        {"ScalarIndexing", correction<dropScalarIndexing>},
        {"MatrixSwizzleReads", correction<constructMatrixSwizzleReads>},
        {"RemainderOperators", correction<computeHlslRemainders>},
        {"DiscardStatements", correction<keepStatementsAfterDiscard>},
        {"IntCompoundAssignments", textCorrection<computeIntCompoundAssignmentsInFloat>},
        {"UserMainFunction", correction<renameUserMainFunctions>},
        // Last among the corrections: what they leave that SPIR-V cannot take.
        {"UntranslatableMatrices", check<findUntranslatableMatrices>},
        {"VertexDiscards",
         [](glslang::TIntermediate& tree, const PassContext& context) {
             return findVertexDiscard(tree, context.stage(), context.dialect(), *context.parsedText, context.textName);
         }},
        {"VertexLookupProfiles",
         [](glslang::TIntermediate& tree, const PassContext& context) {
             return findRefusedVertexLookup(tree, context.stage(), context.request.profile, context.dialect(),
                                            *context.parsedText, context.textName);
         }},
        // Last, so that the values recorded are those of the corrected tree.
        // It reads the text as written: the passes before the parse keep its
        // lines and columns.
        {"VerdictRecording",
         [](glslang::TIntermediate& tree, const PassContext& context) {
             if (context.verdict != nullptr && !context.options.explainFunction.empty())
                 *context.verdict = recordVerdicts(tree, context.options.explainFunction, context.effect.hlsl,
                                                   context.effect.lineOrigins, literalNames(context));
             return std::vector<TreeFault>();
         }},
    };
    return passes;
}

const std::vector<SpirvPass>& spirvPasses() {
    static const std::vector<SpirvPass> passes = {
        {"ZeroPrivateVariables",
         [](std::vector<std::uint32_t>& spirv, const PassContext&) { zeroPrivateVariables(spirv); }},
        {"RectangleCoordinates",
         [](std::vector<std::uint32_t>& spirv, const PassContext& context) {
             if (context.dialect() == Dialect::Cg) querySizesForRectangleLookups(spirv);
         }},
        // Last, so that what the passes before it write is kept exact too.
        {"ExactArithmetic", [](std::vector<std::uint32_t>& spirv, const PassContext&) { markArithmeticExact(spirv); }},
    };
    return passes;
}

const std::vector<GlslPass>& glslPasses() {
    static const std::vector<GlslPass> passes = {
        {"StageIo",
         [](CompiledProgram& program, const PassContext& context, std::string& error) {
             StageIoOptions options;
             options.stage = context.stage();
             options.dialect = context.dialect();
             options.d3dClipSpace = context.options.d3dClipSpace;
             return rewriteStageIo(program.glsl, *context.stageVariables, options, program, error);
         }},
        // The #line directives SPIRV-Cross wrote become the program's line
        // table; the passes after this keep it in step with the lines they
        // add (insertLines in GlslLineTable.h).
        {"LineTable",
         [](CompiledProgram& program, const PassContext&, std::string&) {
             program.glslLines = takeLineDirectives(program.glsl);
             return true;
         }},
        {"LoopGuard",
         [](CompiledProgram& program, const PassContext& context, std::string&) {
             if (guardLoops(program.glsl, program.glslLines))
                 program.loopFile = firstLoopFile(context.effect, context.options.sourceName);
             return true;
         }},
        // A record the program has no main() to carry out is left unexplained.
        {"VerdictExport",
         [](CompiledProgram& program, const PassContext& context, std::string&) {
             if (context.verdict == nullptr || context.verdict->function.empty()) return true;
             if (exportVerdictRecord(program.glsl, context.stage(), context.verdict->words, program.glslLines))
                 program.verdict = *context.verdict;
             return true;
         }},
    };
    return passes;
}

std::string passDeclarations(const PassContext& context, const std::string& text) {
    return context.literalVariables != nullptr ? literalVariableDeclarations(*context.literalVariables, text)
                                               : std::string();
}

std::vector<PreambleSection> passPreambleSections() {
    std::vector<PreambleSection> sections;
    for (const TextPass& pass : textPasses())
        sections.insert(sections.end(), pass.preamble.begin(), pass.preamble.end());
    for (const RepairPass& pass : repairPasses())
        sections.insert(sections.end(), pass.preamble.begin(), pass.preamble.end());
    return sections;
}

} // namespace fx
