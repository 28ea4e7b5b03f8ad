#include "FrontEndTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace {

using fx::BaseType;
using fx::Dialect;
using fx::test::parseText;

// ---------------------------------------------------------------------------
// Parameters

struct ParameterCase {
    const char* name;
    const char* source;
    // name, type, rows, columns, array size, row major, semantic
    std::vector<std::tuple<std::string, BaseType, int, int, int, bool, std::string>> expected;
};

class Parameters : public testing::TestWithParam<ParameterCase> {};

TEST_P(Parameters, AreReadWithTheirTypes) {
    const ParameterCase& c = GetParam();
    fx::test::Result result = parseText(c.source);
    ASSERT_TRUE(result.ok) << (result.messages.empty() ? "" : result.messages[0]);
    std::vector<std::tuple<std::string, BaseType, int, int, int, bool, std::string>> actual;
    for (const fx::ParameterInfo& p : result.effect.parameters) {
        actual.emplace_back(p.name, p.type, p.rows, p.columns, p.arraySize, p.rowMajor, p.semantic);
    }
    EXPECT_EQ(actual, c.expected);
}

const ParameterCase kParameterCases[] = {
    {"Scalars",
     "float a; int b; bool c; uint d; half e;",
     {{"a", BaseType::Float, 1, 1, 0, true, ""},
      {"b", BaseType::Int, 1, 1, 0, true, ""},
      {"c", BaseType::Bool, 1, 1, 0, true, ""},
      {"d", BaseType::Int, 1, 1, 0, true, ""},
      {"e", BaseType::Half, 1, 1, 0, true, ""}}},
    {"VectorsAndMatrices",
     "float3 v; float3x4 m; vector<int, 2> g; matrix<float, 2, 3> h; matrix i;",
     {{"v", BaseType::Float, 1, 3, 0, true, ""},
      {"m", BaseType::Float, 3, 4, 0, false, ""},
      {"g", BaseType::Int, 1, 2, 0, true, ""},
      {"h", BaseType::Float, 2, 3, 0, false, ""},
      {"i", BaseType::Float, 4, 4, 0, false, ""}}},
    {"PackingFollowsPragmaAndModifiers",
     "float4x4 a;\n#pragma pack_matrix(row_major)\nfloat4x4 b; column_major float4x4 c;\n"
     "#pragma pack_matrix(column_major)\nfloat4x4 d; row_major float2x2 e;",
     {{"a", BaseType::Float, 4, 4, 0, false, ""},
      {"b", BaseType::Float, 4, 4, 0, true, ""},
      {"c", BaseType::Float, 4, 4, 0, false, ""},
      {"d", BaseType::Float, 4, 4, 0, false, ""},
      {"e", BaseType::Float, 2, 2, 0, true, ""}}},
    {"ArraysSemanticsRegisters",
     "static const int N = 3; float4 lights[N * 2] : LIGHTS; float4 c : register(c4); uniform float u, w[2];",
     {{"lights", BaseType::Float, 1, 4, 6, true, "LIGHTS"},
      {"c", BaseType::Float, 1, 4, 0, true, ""},
      {"u", BaseType::Float, 1, 1, 0, true, ""},
      {"w", BaseType::Float, 1, 1, 2, true, ""}}},
    {"StaticAndConstAreNotParameters",
     "static float s = 1; const float k = 2; float p; static const int n = 1;",
     {{"p", BaseType::Float, 1, 1, 0, true, ""}}},
    {"TexturesSamplersStringsStructs",
     "texture t; sampler2D s = sampler_state { Texture = <t>; MinFilter = Linear; };\n"
     "string label = \"x\"; struct L { float3 d; }; L light; typedef float3 colour; colour tint;",
     {{"t", BaseType::Texture, 1, 1, 0, true, ""},
      {"s", BaseType::Sampler, 1, 1, 0, true, ""},
      {"label", BaseType::String, 1, 1, 0, true, ""},
      {"light", BaseType::Struct, 1, 1, 0, true, ""},
      {"tint", BaseType::Float, 1, 3, 0, true, ""}}},
    {"FunctionsAndPrototypesAreSkipped",
     "float4 f(float4 p : POSITION) : POSITION { return p; } bool runTest(); float after;",
     {{"after", BaseType::Float, 1, 1, 0, true, ""}}},
};

INSTANTIATE_TEST_SUITE_P(EffectParser, Parameters, testing::ValuesIn(kParameterCases),
                         [](const testing::TestParamInfo<ParameterCase>& param) { return param.param.name; });

TEST(EffectParserParameters, AnnotationsAndConstantInitialValues) {
    fx::test::Result result = parseText(
        "float4 colour < string UIName = \"Colour\"; float UIMin = 0.0; > = float4(1, 0.5, -2, 1);\n"
        "float scale = 2; float3 fill = 1; int2 pair = {3, 0x10}; bool flag = true; float later = scale * 2;");
    ASSERT_TRUE(result.ok) << (result.messages.empty() ? "" : result.messages[0]);
    const auto& parameters = result.effect.parameters;
    ASSERT_EQ(parameters.size(), 6u);
    ASSERT_EQ(parameters[0].annotations.size(), 2u);
    EXPECT_EQ(parameters[0].annotations[0].name, "UIName");
    EXPECT_EQ(parameters[0].annotations[0].type, BaseType::String);
    EXPECT_EQ(parameters[0].annotations[0].valueText, "\"Colour\"");
    EXPECT_EQ(parameters[0].annotations[1].valueText, "0.0");
    const auto& defaults = result.effect.parameterDefaults;
    ASSERT_EQ(defaults.size(), 6u);
    EXPECT_EQ(defaults[0], (std::vector<double>{1, 0.5, -2, 1}));
    EXPECT_EQ(defaults[1], (std::vector<double>{2}));
    EXPECT_EQ(defaults[2], (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(defaults[3], (std::vector<double>{3, 16}));
    EXPECT_EQ(defaults[4], (std::vector<double>{1}));
    EXPECT_TRUE(defaults[5].empty()); // not a constant
}

// The compilers fold a uniform's initial value from constants: arithmetic
// (an int division truncates), constructors and the library's functions, in
// single precision as float constants are.
TEST(EffectParserParameters, InitialValuesFoldedFromConstantExpressions) {
    fx::test::Result result = parseText(
        "float twoPi = 3.14159 * 2; float wholeHalf = 1 / 2; float quarter = 1.0 / 4;\n"
        "float2 dir = normalize(float2(0, 4)) * -(1 + 1); float root = sqrt(16.0) + max(1, 2);\n"
        "float3 scaled = float3(1, 2, 3) * 2 - 1; float call = unknown(2);\n"
        "float one = 0.7 + 0.1 + 0.2; int big = 16777217; float rounded = 16777217.0;");
    ASSERT_TRUE(result.ok) << (result.messages.empty() ? "" : result.messages[0]);
    const auto& defaults = result.effect.parameterDefaults;
    ASSERT_EQ(defaults.size(), 10u);
    ASSERT_EQ(defaults[0].size(), 1u);
    EXPECT_EQ(defaults[0][0], static_cast<double>(3.14159f) * 2);
    // 0.7 + 0.1 rounds up to the float nearest 0.8, and adding 0.2 gives
    // 1.0000000149, which rounds to 1 (0.9999999999999999 in double).
    EXPECT_EQ(defaults[7], (std::vector<double>{1}));
    EXPECT_EQ(defaults[8], (std::vector<double>{16777217})); // ints stay exact
    EXPECT_EQ(defaults[9], (std::vector<double>{16777216})); // 2^24 + 1 rounds to even
    EXPECT_EQ(defaults[1], (std::vector<double>{0}));
    EXPECT_EQ(defaults[2], (std::vector<double>{0.25}));
    EXPECT_EQ(defaults[3], (std::vector<double>{0, -2}));
    EXPECT_EQ(defaults[4], (std::vector<double>{6}));
    EXPECT_EQ(defaults[5], (std::vector<double>{1, 3, 5}));
    EXPECT_TRUE(defaults[6].empty()); // a function of the program
}

// An integer constant divided by zero has no value: the compilers refuse it.
TEST(EffectParserParameters, IntegerDivisionByZeroIsRefused) {
    // On the second line, as a test's parameters always stand after the
    // harness's: such a parameter becomes static in the text glslang reads,
    // and the word goes at the end of the line before, keeping columns.
    fx::test::Result result = parseText("\nfloat byZero = 1 / 0;");
    ASSERT_FALSE(result.ok);
    ASSERT_FALSE(result.messages.empty());
    EXPECT_EQ(result.messages[0], "main.fx(2,18): error X4010: integer divide by zero");
}

TEST(EffectParserParameters, UnsizedArraysTakeTheSizeOfTheirInitializer) {
    fx::test::Result result = parseText(
        "float w[] = { 0.25, 0.5, 0.25 };\nfloat2 o[] = {1, 2, 3, 4};\n"
        "static const float3 k[] = {1, 2, 3};\nfloat4x4 tail;");
    ASSERT_TRUE(result.ok) << (result.messages.empty() ? "" : result.messages[0]);
    const auto& parameters = result.effect.parameters;
    ASSERT_EQ(parameters.size(), 3u);
    EXPECT_EQ(parameters[0].arraySize, 3);
    EXPECT_EQ(parameters[1].arraySize, 2);
    EXPECT_EQ(result.effect.parameterDefaults[1], (std::vector<double>{1, 2, 3, 4}));
    // glslang would size a uniform array without a size by its indices, so
    // its text says the size; lines and the other columns are kept.
    EXPECT_EQ(fx::test::squeeze(result.effect.hlsl),
              "float w[3] ; | float2 o[2] ; | static const float3 k[] = {1, 2, 3}; | float4x4 tail;");
}

TEST(EffectParserParameters, AnUnsizedParameterNeedsAConstantInitializer) {
    for (const char* source : {"float w[];", "float w[] = { g_x, 1 };"}) {
        fx::test::Result result = parseText(std::string("float g_x;\n") + source);
        EXPECT_FALSE(result.ok) << source;
        ASSERT_FALSE(result.messages.empty()) << source;
        EXPECT_NE(result.messages[0].find("array size must be a positive integer constant"), std::string::npos)
            << result.messages[0];
    }
}

// ---------------------------------------------------------------------------
// Techniques

const char* const kTwoTechniques =
    "float4 VsMain(float4 p : POSITION) : POSITION { return p; }\n"
    "float4 PsMain(uniform float k) : COLOR0 { return k; }\n"
    "technique First < string group = \"a\"; >\n"
    "{\n"
    "    pass p0 { ZEnable = false; zwriteenable = TRUE; Texture[2] = NULL;\n"
    "              VertexShader = compile vs_2_0 VsMain(); PixelShader = compile ps_3_0 PsMain(0.5); }\n"
    "    pass p1 < int order = 1; > { CullMode = CW; PixelShader = compile ps_3_0 PsMain(0.5); }\n"
    "}\n"
    "technique Second { pass { ColorWriteEnable = RED | GREEN; } }\n";

TEST(EffectParserTechniques, KeepDeclarationOrderPassesAndStates) {
    fx::test::Result result = parseText(kTwoTechniques);
    ASSERT_TRUE(result.ok) << (result.messages.empty() ? "" : result.messages[0]);
    const auto& techniques = result.effect.techniques;
    ASSERT_EQ(techniques.size(), 2u);
    EXPECT_EQ(techniques[0].name, "First");
    ASSERT_EQ(techniques[0].annotations.size(), 1u);
    EXPECT_EQ(techniques[0].annotations[0].valueText, "\"a\"");
    ASSERT_EQ(techniques[0].passes.size(), 2u);

    const fx::PassInfo& p0 = techniques[0].passes[0];
    EXPECT_EQ(p0.name, "p0");
    std::vector<std::tuple<std::string, int, std::string, int>> states;
    for (const fx::StateAssignment& s : p0.states) {
        states.emplace_back(s.name, s.index, s.valueText, s.program);
    }
    std::vector<std::tuple<std::string, int, std::string, int>> expected = {
        {"ZEnable", -1, "false", -1},
        {"zwriteenable", -1, "TRUE", -1},
        {"Texture", 2, "NULL", -1},
        {"VertexShader", -1, "compile vs_2_0 VsMain()", 0},
        {"PixelShader", -1, "compile ps_3_0 PsMain(0.5)", 1},
    };
    EXPECT_EQ(states, expected);
    EXPECT_EQ(p0.vertexProgram, 0);
    EXPECT_EQ(p0.pixelProgram, 1);

    const fx::PassInfo& p1 = techniques[0].passes[1];
    EXPECT_EQ(p1.name, "p1");
    EXPECT_EQ(p1.annotations.size(), 1u);
    EXPECT_EQ(p1.vertexProgram, -1);
    EXPECT_EQ(p1.pixelProgram, 1); // the same compile statement is one program

    EXPECT_EQ(techniques[1].name, "Second");
    ASSERT_EQ(techniques[1].passes.size(), 1u);
    EXPECT_EQ(techniques[1].passes[0].name, "");
    EXPECT_EQ(techniques[1].passes[0].states[0].valueText, "RED | GREEN");

    const auto& programs = result.effect.programs;
    ASSERT_EQ(programs.size(), 2u);
    EXPECT_EQ(programs[0].stage, fx::Stage::Vertex);
    EXPECT_EQ(programs[0].profile, "vs_2_0");
    EXPECT_EQ(programs[0].entry, "VsMain");
    EXPECT_TRUE(programs[0].arguments.empty());
    EXPECT_EQ(programs[0].line, 6);
    EXPECT_EQ(programs[1].stage, fx::Stage::Pixel);
    EXPECT_EQ(programs[1].arguments, std::vector<std::string>{"0.5"});
}

TEST(EffectParserTechniques, CgDialectUsesItsOwnStatesAndProfiles) {
    fx::test::Result result = parseText(
        "fixed4 PsMain() : COLOR { fixed3x3 m; return 1; }\nfloat4 VsMain(float4 p : POSITION) : POSITION { return p; "
        "}\n"
        "technique Basic { pass pass0 { DepthTestEnable = true; BlendFunc = int2(SrcAlpha, OneMinusSrcAlpha);\n"
        "VertexProgram = compile arbvp1 VsMain(); FragmentProgram = compile fp40 PsMain(); } }",
        Dialect::Cg);
    ASSERT_TRUE(result.ok) << (result.messages.empty() ? "" : result.messages[0]);
    const fx::PassInfo& pass = result.effect.techniques.at(0).passes.at(0);
    EXPECT_EQ(pass.states.size(), 4u);
    EXPECT_EQ(pass.states[1].valueText, "int2(SrcAlpha, OneMinusSrcAlpha)");
    EXPECT_EQ(result.effect.programs.at(pass.vertexProgram).profile, "arbvp1");
    EXPECT_EQ(result.effect.programs.at(pass.pixelProgram).profile, "fp40");
    // Cg's fixed types reach the HLSL compiler as float types.
    EXPECT_NE(result.effect.hlsl.find("float4 PsMain() : COLOR { float3x3 m;"), std::string::npos);
}

TEST(EffectParserTechniques, ShaderVariablesCanBeNamedInPasses) {
    fx::test::Result result = parseText(
        "float4 VsMain(float4 p : POSITION) : POSITION { return p; }\n"
        "VertexShader vs = compile vs_3_0 VsMain();\n"
        "technique T { pass { VertexShader = (vs); } pass { VertexShader = vs; PixelShader = NULL; } }");
    ASSERT_TRUE(result.ok) << (result.messages.empty() ? "" : result.messages[0]);
    ASSERT_EQ(result.effect.programs.size(), 1u);
    EXPECT_EQ(result.effect.techniques[0].passes[0].vertexProgram, 0);
    EXPECT_EQ(result.effect.techniques[0].passes[1].vertexProgram, 0);
    EXPECT_EQ(result.effect.techniques[0].passes[1].pixelProgram, -1);
    EXPECT_TRUE(result.effect.parameters.empty());
}

TEST(EffectParserTechniques, D3D9KeywordsReadInAnyCaseCgKeywordsExactly) {
    const char* source =
        "float4 PsMain() : COLOR { return 1; }\n"
        "Technique T { Pass P { PixelShader = COMPILE ps_2_0 PsMain(); } }";
    fx::test::Result d3d9 = parseText(source);
    ASSERT_TRUE(d3d9.ok) << (d3d9.messages.empty() ? "" : d3d9.messages[0]);
    ASSERT_EQ(d3d9.effect.techniques.size(), 1u);
    EXPECT_EQ(d3d9.effect.techniques[0].passes.at(0).pixelProgram, 0);

    fx::test::Result cg = parseText(source, Dialect::Cg);
    EXPECT_FALSE(cg.ok);
    EXPECT_TRUE(cg.effect.techniques.empty());
}

TEST(EffectParserParameters, BufferMembersAndInlineStructsAreParameters) {
    fx::test::Result result = parseText(
        "cbuffer Lights : register(b0) { float4 dir; float4x4 view; };\n"
        "struct { float a; } inlineStruct; struct Named { int b; } named, more[2];");
    ASSERT_TRUE(result.ok) << (result.messages.empty() ? "" : result.messages[0]);
    std::vector<std::string> names;
    for (const fx::ParameterInfo& p : result.effect.parameters) {
        names.push_back(p.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"dir", "view", "inlineStruct", "named", "more"}));
    EXPECT_EQ(result.effect.parameters[4].type, BaseType::Struct);
    EXPECT_EQ(result.effect.parameters[4].arraySize, 2);
}

// ---------------------------------------------------------------------------
// The HLSL handed on: effect-only constructs blanked, lines kept.

// What filling and sampling textures needs: the type as written, where each
// parameter and annotation stands, and a sampler's states in order.
TEST(EffectParserParameters, TexturesKeepTheirTypeLinesAndSamplerStates) {
    fx::test::Result result = parseText(
        "float pad;\n"
        "texture3D grade < string ResourceName = \"g.dds\"; >;\n"
        "sampler3D s = sampler_state\n{\n Texture = <grade>;\n AddressU = Clamp;\n};\n");
    ASSERT_TRUE(result.ok) << (result.messages.empty() ? "" : result.messages[0]);
    const auto& parameters = result.effect.parameters;
    ASSERT_EQ(parameters.size(), 3u);
    EXPECT_EQ(parameters[1].typeName, "texture3D");
    EXPECT_EQ(parameters[1].line, 2);
    EXPECT_EQ(parameters[1].column, 11);
    ASSERT_EQ(parameters[1].annotations.size(), 1u);
    EXPECT_EQ(parameters[1].annotations[0].line, 2);
    EXPECT_EQ(parameters[1].annotations[0].column, 26);
    EXPECT_EQ(parameters[2].typeName, "sampler3D");
    ASSERT_EQ(parameters[2].samplerStates.size(), 2u);
    EXPECT_EQ(parameters[2].samplerStates[0].name, "Texture");
    EXPECT_EQ(parameters[2].samplerStates[0].valueText, "<grade>");
    EXPECT_EQ(parameters[2].samplerStates[0].line, 5);
    EXPECT_EQ(parameters[2].samplerStates[1].name, "AddressU");
    EXPECT_EQ(parameters[2].samplerStates[1].valueText, "Clamp");
    EXPECT_EQ(parameters[2].samplerStates[1].line, 6);
}

// Every state either runtime defines is taken, whatever its case, even where
// it changes nothing here.
TEST(EffectParserParameters, EverySamplerStateOfTheDialectIsTaken) {
    const struct {
        Dialect dialect;
        const char* states;
    } kDialects[] = {
        {Dialect::D3D9,
         "Texture AddressU AddressV AddressW BorderColor MagFilter MinFilter MipFilter MipMapLodBias "
         "MaxMipLevel MaxAnisotropy SRGBTexture ElementIndex DMapOffset"},
        {Dialect::Cg,
         "Texture AddressU AddressV AddressW WrapS WrapT WrapR BorderColor MagFilter MinFilter MipFilter "
         "MipMapLodBias LODBias MinMipLevel MaxMipLevel MinLOD MaxLOD MaxAnisotropy SRGBTexture "
         "GenerateMipmap CompareMode CompareFunc DepthMode"},
    };
    for (const auto& dialect : kDialects) {
        std::istringstream names(dialect.states);
        std::string name;
        while (names >> name) {
            std::string lower = name;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            for (const std::string& spelling : {name, lower}) {
                fx::test::Result result =
                    parseText("sampler2D s = sampler_state { " + spelling + " = 0; };\n", dialect.dialect);
                EXPECT_TRUE(result.ok) << spelling << ": " << (result.messages.empty() ? "" : result.messages[0]);
            }
        }
    }
}

TEST(EffectParserHlsl, BlanksEffectOnlyConstructsAndKeepsLines) {
    const char* source =
        "texture t < string file = \"a.png\"; >;\n"
        "sampler2D s = sampler_state\n{\n Texture = <t>;\n};\n"
        "float4 c < float UIMin = 0; > : register(c0) = 1;\n"
        "string label = \"x\";\n"
        "float4 PsMain() : COLOR0 { return tex2D(s, c.xy); }\n"
        "technique T\n{\n pass p { PixelShader = compile ps_2_0 PsMain(); }\n}\n";
    fx::test::Result result = parseText(source);
    ASSERT_TRUE(result.ok) << (result.messages.empty() ? "" : result.messages[0]);
    const std::string& hlsl = result.effect.hlsl;
    EXPECT_EQ(std::count(hlsl.begin(), hlsl.end(), '\n'), std::count(source, source + strlen(source), '\n'));
    EXPECT_EQ(hlsl.size(), strlen(source));
    EXPECT_EQ(fx::test::squeeze(hlsl),
              "sampler2D s | ; | float4 c : register(c0) = 1; | float4 PsMain() : COLOR0 { return tex2D(s, c.xy); }");
}

// ---------------------------------------------------------------------------
// Errors name the file and line the text came from.

struct ErrorCase {
    const char* name;
    Dialect dialect;
    const char* test; // the included test file, t.fx
    const char* expected;
};

class Errors : public testing::TestWithParam<ErrorCase> {};

TEST_P(Errors, NameTheTestFileAndItsLine) {
    const ErrorCase& c = GetParam();
    const char* harness =
        "float4 VsMain(float4 p : POSITION) : POSITION { return p; }\n"
        "#include \"t.fx\"\n"
        "float4 PsMain() : COLOR0 { return 1; }\n";
    fx::test::Result result = parseText(harness, c.dialect, {{"t.fx", c.test}});
    EXPECT_FALSE(result.ok);
    ASSERT_FALSE(result.messages.empty());
    EXPECT_EQ(result.messages[0], c.expected);
}

const ErrorCase kErrorCases[] = {
    {"UnknownState", Dialect::D3D9, "\ntechnique T {\n pass { ZEnabled = true; } }",
     "t.fx(3,9): error X3089: unknown state 'ZEnabled'"},
    {"UnknownProfile", Dialect::D3D9, "technique T { pass {\n\n   VertexShader = compile vs_9_9 VsMain(); } }",
     "t.fx(3,27): error X3087: unknown profile 'vs_9_9'"},
    {"ProfileOfTheOtherStage", Dialect::D3D9, "technique T { pass { PixelShader = compile vs_3_0 PsMain(); } }",
     "t.fx(1,44): error X3086: profile 'vs_3_0' does not compile a pixel program"},
    {"CgUnknownState", Dialect::Cg, "technique T {\n pass { ZEnable = true; } }",
     "t.fx(2) : error C1101: unknown state 'ZEnable'"},
    {"CgStateNamesAreCaseSensitive", Dialect::Cg, "technique T {\n pass { depthtestenable = true; } }",
     "t.fx(2) : error C1101: unknown state 'depthtestenable'"},
    {"UnknownSamplerState", Dialect::D3D9, "sampler2D s = sampler_state {\n  MinFliter = Linear; };",
     "t.fx(2,3): error X3089: unknown sampler state 'MinFliter'"},
    {"GlSamplerStateInDirect3D", Dialect::D3D9, "sampler2D s = sampler_state { MinFilter = Point;\n WrapS = Clamp; };",
     "t.fx(2,2): error X3089: unknown sampler state 'WrapS'"},
    {"CgUnknownSamplerState", Dialect::Cg, "sampler2D s = sampler_state {\n\n MinFliter = Linear; };",
     "t.fx(3) : error C1101: unknown sampler state 'MinFliter'"},
    {"CgHasNoElementIndex", Dialect::Cg, "sampler2D s = sampler_state {\n ElementIndex = 0; };",
     "t.fx(2) : error C1101: unknown sampler state 'ElementIndex'"},
    {"CgRejectsD3DProfile", Dialect::Cg, "technique T { pass {\n FragmentProgram = compile ps_3_0 PsMain(); } }",
     "t.fx(2) : error C1102: unknown profile 'ps_3_0'"},
    {"MissingEntryPoint", Dialect::D3D9, "technique T { pass {\n PixelShader = compile ps_3_0 Nowhere(); } }",
     "t.fx(2,31): error X3004: entry point 'Nowhere' is not defined"},
    {"SyntaxInPass", Dialect::D3D9, "technique T { pass {\n ZEnable true; } }",
     "t.fx(2,10): error X3000: syntax error: unexpected token 'true'"},
    {"UnclosedPassRunsIntoTheHarness", Dialect::D3D9, "technique T { pass {\n",
     "main.fx(3,8): error X3000: syntax error: unexpected token 'PsMain'"},
    {"Redefinition", Dialect::D3D9, "float a;\nint a;", "t.fx(2,5): error X3003: redefinition of 'a'"},
    {"ErrorDirective", Dialect::D3D9, "\n#error needs   FOO", "t.fx(2,1): error X1503: #error: needs FOO"},
    {"CgErrorDirective", Dialect::Cg, "\n\n#error needs FOO", "t.fx(3) : error C0102: #error: needs FOO"},
    {"MissingInclude", Dialect::D3D9, "\n#include \"gone.fx\"",
     "t.fx(2,1): error X1507: failed to open source file: 'gone.fx'"},
    {"UnterminatedIf", Dialect::D3D9, "\n#ifdef X\nfloat a;", "t.fx(2,1): error X1000: #if without #endif"},
    {"BadExpression", Dialect::D3D9, "#if 1 +\n#endif", "t.fx(1,7): error X1000: expression ended too early"},
    {"DivisionByZero", Dialect::D3D9, "#if 4 / (2 - 2)\n#endif",
     "t.fx(1,7): error X1000: division by zero in expression"},
    {"WrongArgumentCount", Dialect::D3D9, "#define F(a, b) a\nF(1)",
     "t.fx(2,1): error X1000: macro 'F' expects 2 arguments, but 1 given"},
    {"UnterminatedArguments", Dialect::D3D9, "#define F(a) a\nF(1",
     "t.fx(2,1): error X1000: unterminated argument list invoking macro 'F'"},
    {"ElseWithoutIf", Dialect::D3D9, "\n#else", "t.fx(2,1): error X1000: #else without #if"},
    {"Direct3D10Technique", Dialect::D3D9, "\ntechnique10 T { pass { } }",
     "t.fx(2,1): error X3501: 'technique10' is a Direct3D 10 effect construct; use 'technique'"},
    {"AssemblyShader", Dialect::D3D9, "technique T { pass {\n VertexShader = asm { vs_1_1 }; } }",
     "t.fx(2,17): error X3501: assembly shaders are not supported"},
    {"UndeclaredShaderVariable", Dialect::D3D9, "technique T { pass {\n PixelShader = (ps); } }",
     "t.fx(2,17): error X3004: undeclared shader 'ps'"},
    {"BadStateIndex", Dialect::D3D9, "technique T { pass {\n Texture[-1] = NULL; } }",
     "t.fx(2,9): error X3000: state index must be a non-negative integer constant"},
    {"BadArraySize", Dialect::D3D9, "float a[0];",
     "t.fx(1,8): error X3000: array size must be a positive integer constant"},
    {"BadVectorDimension", Dialect::D3D9, "vector<float, 5> v;",
     "t.fx(1,15): error X3000: dimension must be 1, 2, 3 or 4, not '5'"},
    {"LineDirectiveMovesMessages", Dialect::D3D9, "#line 40 \"other.fx\"\n#error here",
     "other.fx(40,1): error X1503: #error: here"},
};

INSTANTIATE_TEST_SUITE_P(EffectParser, Errors, testing::ValuesIn(kErrorCases),
                         [](const testing::TestParamInfo<ErrorCase>& param) { return param.param.name; });

// A state index whose `[` is the last token of the whole text is reported
// where it stands, as every bracket left open is.
TEST(EffectParserErrors, StateIndexOpenAtTheEndOfTheText) {
    fx::test::Result result =
        parseText("#include \"t.fx\"\n", Dialect::D3D9, {{"t.fx", "technique T { pass { Texture["}});
    EXPECT_FALSE(result.ok);
    ASSERT_FALSE(result.messages.empty());
    EXPECT_EQ(result.messages[0], "t.fx(1,29): error X3000: unexpected end of file, missing ']' to close the '[' here");
}

// Direct3D 9 and Cg targets have no bitwise integer operators: each one in
// the program text is refused where it is written.
struct BitwiseCase {
    const char* name;
    const char* code; // inside a function body, on line 2 of t.fx
    int operators;    // how many bitwise operators it holds
};

class Bitwise : public testing::TestWithParam<BitwiseCase> {};

TEST_P(Bitwise, EveryOperatorIsRefusedInBothDialects) {
    const BitwiseCase& c = GetParam();
    for (Dialect dialect : {Dialect::D3D9, Dialect::Cg}) {
        const std::string test = std::string("int f(int a, int b) {\n") + c.code + "\n return a; }\n";
        fx::test::Result result = parseText("#include \"t.fx\"\n", dialect, {{"t.fx", test}});
        EXPECT_EQ(result.ok, c.operators == 0) << c.code;
        ASSERT_EQ(result.messages.size(), static_cast<size_t>(c.operators)) << c.code;
        for (const std::string& message : result.messages)
            EXPECT_EQ(message.rfind(dialect == Dialect::D3D9 ? "t.fx(2," : "t.fx(2) : error C1105: ", 0), 0u)
                << message;
    }
}

const BitwiseCase kBitwiseCases[] = {
    {"And", "a = a & b;", 1},
    {"Or", "a = a | b;", 1},
    {"Xor", "a = a ^ b;", 1},
    {"Not", "a = ~b;", 1},
    {"Shifts", "a = (a << 2) + (b >> 1);", 2},
    {"CompoundAssignments", "a &= b; a |= b; a ^= b; a <<= 1; a >>= 1;", 5},
    {"LogicalOperatorsAreFine", "bool t = (a && b) || !(a || b); a = t ? a : b;", 0},
    {"ComparisonsAreFine", "bool t = a < b && a > b && a <= b && a >= b;", 0},
};

INSTANTIATE_TEST_SUITE_P(EffectParser, Bitwise, testing::ValuesIn(kBitwiseCases),
                         [](const testing::TestParamInfo<BitwiseCase>& param) { return param.param.name; });

TEST(EffectParserBitwise, MessagesInEachDialectsIdiom) {
    fx::test::Result d3d = parseText("float f(int a) {\n  return (a & 4) != 0; }\n", Dialect::D3D9);
    ASSERT_EQ(d3d.messages.size(), 1u);
    EXPECT_EQ(d3d.messages[0], "main.fx(2,13): error X3535: Bitwise operations not supported on legacy targets.");
    fx::test::Result cg = parseText("float f(int a) {\n  return (a << 4) != 0; }\n", Dialect::Cg);
    ASSERT_EQ(cg.messages.size(), 1u);
    EXPECT_EQ(cg.messages[0], "main.fx(2) : error C1105: bitwise operator '<<' is not supported in this profile");
}

// An array of zero or fewer elements is an error in both dialects, wherever
// it is declared; an index below zero is not a declaration.
struct ArraySizeCase {
    const char* name;
    const char* code; // a function body on line 2 of t.fx
    bool refused;
    int column = 0; // of the refused dimension's '['
};

class ArraySizes : public testing::TestWithParam<ArraySizeCase> {};

TEST_P(ArraySizes, ZeroAndNegativeSizesAreRefused) {
    const ArraySizeCase& c = GetParam();
    for (Dialect dialect : {Dialect::D3D9, Dialect::Cg}) {
        const std::string test = std::string("float f(float4 v) {\n") + c.code + "\n}\n";
        fx::test::Result result = parseText("#include \"t.fx\"\n", dialect, {{"t.fx", test}});
        EXPECT_EQ(result.ok, !c.refused) << c.code;
        if (!c.refused) continue;
        ASSERT_EQ(result.messages.size(), 1u);
        EXPECT_EQ(result.messages[0], dialect == Dialect::D3D9
                                          ? "t.fx(2," + std::to_string(c.column) +
                                                "): error X3000: array size must be a positive integer constant"
                                          : "t.fx(2) : error C0000: array size must be a positive integer constant");
    }
}

const ArraySizeCase kArraySizeCases[] = {
    {"Negative", "float a[-1]; return 0;", true, 8},
    {"Zero", "float a[0]; return 0;", true, 8},
    {"NegativeExpression", "float a[2 - 3]; return 0;", true, 8},
    {"SecondDimension", "float a[2][0]; return 0;", true, 11},
    {"Positive", "float a[2]; a[0] = 1; a[1] = 2; return a[1];", false},
    {"SizedByItsInitialiser", "float a[] = {1, 2}; return a[0];", false},
    {"IndexBelowZeroIsNoDeclaration", "float a[2] = {1, 2}; return a[-1 + 1] + v[-1 + 1];", false},
    {"IndexAfterReturn", "float a[2] = {1, 2}; return a[0];", false},
};

INSTANTIATE_TEST_SUITE_P(EffectParser, ArraySizes, testing::ValuesIn(kArraySizeCases),
                         [](const testing::TestParamInfo<ArraySizeCase>& param) { return param.param.name; });

// The state values of a technique may be or-ed flags; they are not program text.
TEST(EffectParserBitwise, StateValuesMayCombineFlags) {
    fx::test::Result result = parseText(
        "float4 P() : COLOR { return 1; }\n"
        "technique T { pass { ColorWriteEnable = RED | GREEN; PixelShader = compile ps_2_0 P(); } }\n",
        Dialect::D3D9);
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.messages.empty()) << result.messages[0];
}

} // namespace
