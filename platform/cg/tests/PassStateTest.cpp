#define GL_GLEXT_PROTOTYPES
#include "GlTestContext.h"

#include "Cg/cg.h"
#include "Cg/cgGL.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using Pixel = std::array<float, 4>;

// The pixel shows the matrix elements [0][1] and [1][0] and the vector's w,
// scaled into 0..1, so a read-back tells which value went where.
std::string effectText(const char* packing) {
    return std::string(packing) + R"(
float4x4 g_matrix;
float4 g_vector;
float4 VsMain(float4 position : POSITION) : POSITION { return position; }
float4 PsMain() : COLOR0 { return float4(g_matrix[0][1] / 16.0, g_matrix[1][0] / 16.0, g_vector.w / 4.0, 1); }
technique Basic
{
    pass p0
    {
        VertexProgram = compile arbvp1 VsMain();
        FragmentProgram = compile arbfp1 PsMain();
    }
}
)";
}

const float kCounting[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
const float kVector[4] = {0, 1, 2, 3};

GLint currentProgram() {
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return program;
}

class CgPassStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        context = cgCreateContext();
        cgGLRegisterStates(context);
    }
    void TearDown() override { cgDestroyContext(context); }

    CGpass firstPass(CGeffect effect) { return cgGetFirstPass(cgGetNamedTechnique(effect, "Basic")); }

    fx::test::GlTestContext gl{8};
    CGcontext context = nullptr;
};

TEST_F(CgPassStateTest, SettersTakeRowsOrColumnsWhateverThePacking) {
    struct Case {
        const char* packing;
        void (*setter)(CGparameter, const float*);
        float element01;
        float element10;
    };
    const Case cases[] = {
        {"#pragma pack_matrix (row_major)\n", cgSetMatrixParameterfr, 1, 4},
        {"#pragma pack_matrix (row_major)\n", cgSetMatrixParameterfc, 4, 1},
        {"#pragma pack_matrix (column_major)\n", cgSetMatrixParameterfr, 1, 4},
        {"#pragma pack_matrix (column_major)\n", cgSetMatrixParameterfc, 4, 1},
        {"", cgSetMatrixParameterfr, 1, 4},
    };
    for (const Case& c : cases) {
        CGeffect effect = cgCreateEffect(context, effectText(c.packing).c_str(), nullptr);
        ASSERT_NE(effect, nullptr) << cgGetLastListing(context);
        c.setter(cgGetNamedEffectParameter(effect, "g_matrix"), kCounting);
        cgSetParameter4fv(cgGetNamedEffectParameter(effect, "g_vector"), kVector);
        CGpass pass = firstPass(effect);
        cgSetPassState(pass);
        Pixel pixel = gl.drawAndRead();
        cgResetPassState(pass);
        EXPECT_NEAR(pixel[0], c.element01 / 16, 1.0 / 255) << c.packing;
        EXPECT_NEAR(pixel[1], c.element10 / 16, 1.0 / 255) << c.packing;
        EXPECT_NEAR(pixel[2], 0.75, 1.0 / 255) << c.packing;
        EXPECT_EQ(pixel[3], 1.0f);
        cgDestroyEffect(effect);
    }
}

TEST_F(CgPassStateTest, ValuesSetAfterAPassReachItTheNextTimeItIsSet) {
    CGeffect effect = cgCreateEffect(context, effectText("").c_str(), nullptr);
    ASSERT_NE(effect, nullptr) << cgGetLastListing(context);
    CGparameter vector = cgGetNamedEffectParameter(effect, "g_vector");
    CGpass pass = firstPass(effect);
    for (float w : {4.0f, 2.0f, 0.0f}) {
        const float values[4] = {0, 0, 0, w};
        cgSetParameter4fv(vector, values);
        cgSetPassState(pass);
        EXPECT_NEAR(gl.drawAndRead()[2], w / 4, 1.0 / 255);
        cgResetPassState(pass);
    }
    cgDestroyEffect(effect);
}

TEST_F(CgPassStateTest, ResetRestoresTheProgramAndOnlyTheSetPassResets) {
    CGeffect effect = cgCreateEffect(context, effectText("").c_str(), nullptr);
    ASSERT_NE(effect, nullptr) << cgGetLastListing(context);
    CGpass pass = firstPass(effect);
    EXPECT_TRUE(cgValidateTechnique(cgGetNamedTechnique(effect, "Basic")));
    ASSERT_EQ(currentProgram(), 0);
    cgResetPassState(pass); // not set: nothing to restore
    EXPECT_EQ(currentProgram(), 0);
    cgSetPassState(pass);
    EXPECT_NE(currentProgram(), 0);
    cgResetPassState(nullptr);
    EXPECT_NE(currentProgram(), 0);
    cgResetPassState(pass);
    EXPECT_EQ(currentProgram(), 0);
    // Fixed function again: the current colour, white.
    EXPECT_EQ(gl.drawAndRead(), (Pixel{1, 1, 1, 1}));

    // Destroying an effect whose pass is set restores the state too.
    cgSetPassState(pass);
    cgDestroyEffect(effect);
    EXPECT_EQ(currentProgram(), 0);
}

TEST_F(CgPassStateTest, WithoutRegisteredStatesAPassChangesNothing) {
    CGcontext bare = cgCreateContext();
    CGeffect effect = cgCreateEffect(bare, effectText("").c_str(), nullptr);
    ASSERT_NE(effect, nullptr) << cgGetLastListing(bare);
    cgSetPassState(firstPass(effect));
    EXPECT_EQ(currentProgram(), 0);
    cgDestroyContext(bare);
}

// With the GL states registered and a context current, the programs are
// linked while the effect is created: one the GL driver refuses fails the
// compile with a message at the effect's own line, not at the first pass.
// Without registered states nothing is linked until a pass is used.
TEST_F(CgPassStateTest, ProgramsTheDriverRefusesFailTheCompileWhenStatesAreRegistered) {
    const std::string text = std::string("float4 g_vector;\n") +
                             "float4 VsMain(float4 position : POSITION) : POSITION\n"
                             "{\n"
                             "    return position + ddx(g_vector.x);\n"
                             "}\n"
                             "float4 PsMain() : COLOR0 { return 1; }\n"
                             "technique Basic { pass p0 {\n"
                             "    VertexProgram = compile arbvp1 VsMain();\n"
                             "    FragmentProgram = compile arbfp1 PsMain(); } }\n";
    EXPECT_EQ(cgCreateEffect(context, text.c_str(), nullptr), nullptr);
    const char* listing = cgGetLastListing(context);
    ASSERT_NE(listing, nullptr);
    EXPECT_STREQ(listing, "(4) : error C3004: function \"ddx\" not supported in this profile\n");

    CGcontext bare = cgCreateContext();
    CGeffect effect = cgCreateEffect(bare, text.c_str(), nullptr);
    ASSERT_NE(effect, nullptr) << cgGetLastListing(bare);
    EXPECT_FALSE(cgValidateTechnique(cgGetNamedTechnique(effect, "Basic")));
    cgDestroyContext(bare);
}

} // namespace
