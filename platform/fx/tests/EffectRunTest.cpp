// Effects compiled by the back end and run on llvmpipe: the harnesses, the
// meaning of semantics, matrix packing, parameters and render states, all
// checked by reading back what was drawn.

#include "BackEnd.h"
#include "EffectFixtures.h"
#include "GlApi.h"
#include "GlTestContext.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace fx::test {
namespace {

const std::array<float, 4> kGreen = {0, 1, 0, 1};
const std::array<float, 4> kRed = {1, 0, 0, 1};
const std::array<float, 4> kBlack = {0, 0, 0, 1};

std::string describe(const std::vector<Diagnostic>& diagnostics) {
    std::string text;
    for (const Diagnostic& d : diagnostics)
        text += d.file + "(" + std::to_string(d.line) + "): " + d.code + ": " + d.text + "\n";
    return text;
}

class EffectRunTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(context.ok()) << "no EGL context"; }

    std::unique_ptr<Effect> build(const ParsedEffect& parsed, bool d3dClipSpace = false) {
        CompileOptions options;
        options.dialect = parsed.dialect;
        options.sourceName = "harness.fx";
        options.d3dClipSpace = d3dClipSpace;
        std::vector<Diagnostic> diagnostics;
        std::unique_ptr<Effect> effect = buildEffect(parsed, options, diagnostics);
        EXPECT_TRUE(effect) << describe(diagnostics);
        return effect;
    }

    // Sets the runner's three parameters the way the test case does.
    static void setTestParameters(Effect& effect) {
        float vector[4] = {0, 1, 2, 3};
        float matrix[16];
        for (int i = 0; i < 16; ++i) matrix[i] = static_cast<float>(i);
        ASSERT_TRUE(effect.setFloats(effect.findParameter("g_testVector"), vector, 4));
        ASSERT_TRUE(effect.setMatrix(effect.findParameter("g_testMatrix"), matrix, false));
        ASSERT_TRUE(effect.setMatrix(effect.findParameter("g_testMatrixTranspose"), matrix, true));
    }

    std::array<float, 4> draw(Effect& effect) {
        EXPECT_TRUE(effect.beginPass(0, 0));
        std::array<float, 4> pixel = context.drawAndRead();
        effect.endPass();
        return pixel;
    }

    GlTestContext context;
};

struct HarnessCase {
    const char* name;
    Dialect dialect;
    bool vertex;
    const char* test;
    std::array<float, 4> expected;
};

class HarnessRunTest : public EffectRunTest, public ::testing::WithParamInterface<HarnessCase> {};

TEST_P(HarnessRunTest, DrawsTheVerdict) {
    const HarnessCase& c = GetParam();
    std::string text = c.vertex ? vertexHarness(c.test) : pixelHarness(c.test);
    std::unique_ptr<Effect> effect = build(makeEffect(c.dialect, text, harnessParameters(), harnessPrograms()));
    ASSERT_TRUE(effect);
    setTestParameters(*effect);
    EXPECT_EQ(draw(*effect), c.expected);
}

const HarnessCase kHarnessCases[] = {
    {"PixelPasses", Dialect::D3D9, false, "bool runTest(){ return g_testVector.y == 1; }", kGreen},
    {"PixelFails", Dialect::D3D9, false, "bool runTest(){ return g_testVector.y == 2; }", kRed},
    {"VertexPasses", Dialect::D3D9, true, "bool runTest(){ return g_testVector.w == 3; }", kGreen},
    {"VertexFailsToClearColour", Dialect::D3D9, true, "bool runTest(){ return false; }", kBlack},
    {"CgPixelPasses", Dialect::Cg, false, "bool runTest(){ fixed4 v = g_testVector; half h = v.z; return h == 2; }",
     kGreen},
    {"CgVertexPasses", Dialect::Cg, true, "bool runTest(){ return g_testVector.x == 0; }", kGreen},
    // Logical elements: [0][1] is 1 in the matrix and 4 in its transpose.
    {"MatrixElements", Dialect::D3D9, false,
     "bool runTest(){ return g_testMatrix[0][1] == 1 && g_testMatrix[1][0] == 4 && g_testMatrixTranspose[0][1] == 4 "
     "&& g_testMatrixTranspose[1][0] == 1 && g_testMatrix._m32 == 14; }",
     kGreen},
    {"MatrixRowVectorProduct", Dialect::D3D9, false,
     "bool runTest(){ float4 r = mul(float4(1,0,0,0), g_testMatrix); return all(r == float4(0,1,2,3)); }", kGreen},
    {"MatrixColumnVectorProduct", Dialect::Cg, false,
     "bool runTest(){ float4 r = mul(g_testMatrix, float4(1,0,0,0)); return all(r == float4(0,4,8,12)); }", kGreen},
};

INSTANTIATE_TEST_SUITE_P(Harness, HarnessRunTest, ::testing::ValuesIn(kHarnessCases),
                         [](const ::testing::TestParamInfo<HarnessCase>& param) { return param.param.name; });

} // namespace
} // namespace fx::test
