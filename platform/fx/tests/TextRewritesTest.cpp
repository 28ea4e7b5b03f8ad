// The rewrites of program text that stand in for operators glslang gets
// wrong: operands are found by the language's precedence, without types.

#include "ElementwiseProducts.h"
#include "FlatInitializers.h"
#include "RemainderCalls.h"
#include "StructInitializers.h"
#include "UnitMatrixTypes.h"
#include "UserOverloads.h"

#include <gtest/gtest.h>

namespace fx {
namespace {

// One case for the parameterized rewrite tests below; its name becomes the test's name, and a null
// expected text means the rewrite must report no change and leave the text untouched.
struct RewriteCase {
    const char* name;
    const char* text;
    const char* expected; // nullptr: left as it is
};

class RemainderRewrite : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(RemainderRewrite, EachRemainderBecomesACall) {
    const RewriteCase& c = GetParam();
    std::string text = c.text;
    // The return value must be true exactly when a result is expected, and the text must match it
    // (or the input when nothing is expected).
    EXPECT_EQ(rewriteRemainders(text), c.expected != nullptr);
    EXPECT_EQ(text, c.expected ? c.expected : c.text);
}

// Operands are taken by precedence: the left operand runs back over same-level * and / and over
// unary signs, members, calls, casts and indexes, and the right operand stops at a
// lower-precedence + or ). For "a * b % c + d" that gives _fxRem(a * b , c) + d. Only the % itself
// becomes " ,", so spacing and line breaks stay in place. %= is not rewritten.
const RewriteCase kRemainderCases[] = {
    {"Names", "r = a % b;", "r = _fxRem(a , b);"},
    {"MembersCallsAndSigns", "r = -a.x % f(b, c)[1];", "r = _fxRem(-a.x , f(b, c)[1]);"},
    {"LeftChainOfTheSamePrecedence", "r = a * b % c + d;", "r = _fxRem(a * b , c) + d;"},
    {"CastAndBrackets", "r = (float)x % (y + 1) * 2;", "r = _fxRem((float)x , (y + 1)) * 2;"},
    {"LeftAssociative", "r = a % b % c;", "r = _fxRem(_fxRem(a , b) , c);"},
    {"Literals", "x = 1e-3 % y;", "x = _fxRem(1e-3 , y);"},
    {"AfterReturn", "return a % b;", "return _fxRem(a , b);"},
    {"InsideAnIndex", "v = m[i % 4];", "v = m[_fxRem(i , 4)];"},
    {"LinesStay", "r = a\n  % b;", "r = _fxRem(a\n  , b);"},
    {"CompoundAssignmentIsLeft", "a %= b;", nullptr},
    {"NoOperand", "r = % b;", nullptr},
};

// The lambda names each instance after its case, so case names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(TextRewrites, RemainderRewrite, ::testing::ValuesIn(kRemainderCases),
                         [](const ::testing::TestParamInfo<RewriteCase>& param) { return param.param.name; });

// glslang stops just after the right operand of the product it refused.
std::string refusal(int line, int column) {
    return "ERROR: fx:" + std::to_string(line) +
           ": '' : Could not perform requested binary operation\n"
           "fx(" +
           std::to_string(line) + "): error at column " + std::to_string(column) + ", HLSL parsing failed.\n";
}

TEST(ProductRewrite, TheRefusedProductBecomesAnElementwiseCall) {
    std::string text = "x = a * b + c * d;";
    // In "x = a * b + c * d;" column 11 falls just after "a * b ", so only that product is wrapped
    // and c * d stays.
    ASSERT_TRUE(rewriteFailedProduct(refusal(1, 11), "fx", text));
    EXPECT_EQ(text, "x = _fxMul(a , b) + c * d;");

    std::string chained = "float2x3 p = 2 * m\n    * (float2x3)n;";
    ASSERT_TRUE(rewriteFailedProduct(refusal(2, 18), "fx", chained));
    EXPECT_EQ(chained, "float2x3 p = _fxMul(2 * m\n    , (float2x3)n);");
}

TEST(ProductRewrite, OtherFaultsAreLeftAlone) {
    std::string text = "x = a * b;";
    EXPECT_FALSE(rewriteFailedProduct("ERROR: fx:1: 'zz' : undeclared identifier\n", "fx", text));
    EXPECT_FALSE(rewriteFailedProduct(refusal(1, 3), "fx", text)); // no product ends there
    EXPECT_EQ(text, "x = a * b;");
}

// The 1-row or 1-column type gets one more row or column (float1x3 to float2x3, half4x1 to
// half4x2, float1x1 to float2x2). Its constructor takes a name of the same length, so columns in
// later error messages still line up. myfloat1x3 is left, since it is part of a longer name.
TEST(UnitMatrixTypes, OneRowOrColumnRunsAsTheNextLargerMatrixKeepingColumns) {
    const std::string text =
        "float1x3 r = float1x3(1, 2, 3); half4x1 c; float1x1 o = float1x1 (7); float2x3 k; myfloat1x3 n;";
    const std::string padded = padUnitMatrixTypes(text);
    EXPECT_EQ(padded,
              "float2x3 r = _fl1x3__(1, 2, 3); half4x2 c; float2x2 o = _fl1x1__ (7); float2x3 k; myfloat1x3 n;");
    EXPECT_EQ(padded.size(), text.size());
}

class FlatInitializerRewrite : public ::testing::TestWithParam<RewriteCase> {};

// A flat list is split into constructor calls of the element type only when the item count equals
// elements times components.
TEST_P(FlatInitializerRewrite, FlatListsAreGroupedByElement) {
    const RewriteCase& c = GetParam();
    std::string text = c.text;
    EXPECT_EQ(groupFlatInitializers(text), c.expected != nullptr);
    EXPECT_EQ(text, c.expected ? c.expected : c.text);
}

// An unsized array is grouped only when every item is a number (6 numbers / 3 = 2 float3), since a
// name could already be a whole vector. Nested braces, scalar elements, two dimensions, a size
// that does not fit and an unclosed list are left as they are.
const RewriteCase kFlatInitializerCases[] = {
    {"Vectors", "float2 a[2] = {1, 2, 3, -4};", "float2 a[2] = {float2(1, 2), float2(3, -4)};"},
    {"Matrices", "half2x2 m[1] = { 1, 2,\n 3, 4 };", "half2x2 m[1] = { half2x2(1, 2,\n 3, 4) };"},
    {"ExpressionsInASizedArray", "int3 v[1] = {a, f(b, c), d[1]};", "int3 v[1] = {int3(a, f(b, c), d[1])};"},
    {"UnsizedOfNumbers", "static const float3 k[] = {1, 2, 3, 4, 5, 6};",
     "static const float3 k[] = {float3(1, 2, 3), float3(4, 5, 6)};"},
    {"AlreadyOneItemPerElement", "float2 a[2] = {float2(1, 2), b};", nullptr},
    {"UnsizedOfVectors", "float2 a[] = {b, c};", nullptr},
    {"NestedBraces", "float2 a[2] = {{1, 2}, {3, 4}};", nullptr},
    {"CountDoesNotAddUp", "float2 a[2] = {1, 2, 3};", nullptr},
    {"Scalars", "float a[2] = {1, 2};", nullptr},
    {"TwoDimensions", "float2 a[2][1] = {1, 2, 3, 4};", nullptr},
    {"HugeSize", "float2 a[99999999999999999999] = {1, 2};", nullptr},
    {"Unclosed", "float2 a[1] = {1, 2", nullptr},
};

INSTANTIATE_TEST_SUITE_P(TextRewrites, FlatInitializerRewrite, ::testing::ValuesIn(kFlatInitializerCases),
                         [](const ::testing::TestParamInfo<RewriteCase>& param) { return param.param.name; });

class StructInitializerRewrite : public ::testing::TestWithParam<RewriteCase> {};

// Same check as above, but here the items are grouped by struct member.
TEST_P(StructInitializerRewrite, FlatListsAreGroupedByMember) {
    const RewriteCase& c = GetParam();
    std::string text = c.text;
    EXPECT_EQ(groupStructInitializers(text), c.expected != nullptr);
    EXPECT_EQ(text, c.expected ? c.expected : c.text);
}

// These struct declarations precede each case so the rewrite can read the member types from the
// same text.
#define LIGHT "struct Light { float3 dir : NORMAL; float intensity; };\n"
#define NESTED "struct In { float2 uv; float w; };\nstruct Out { In a; row_major float2x2 m; int k, n; };\n"

// Light flattens to 3 + 1 = 4 scalars, so {0, 0, 1, -2} becomes float3(0, 0, 1), -2. A nested
// struct member gets its own braces, a matrix member becomes a constructor call, and "int k, n"
// counts as two members. Semantics and row_major do not change the count. A list of names, a
// member array or a count that does not add up stays.
const RewriteCase kStructInitializerCases[] = {
    {"OneStruct", LIGHT "Light l = { 0, 0, 1, -2 };", LIGHT "Light l = { float3(0, 0, 1), -2 };"},
    {"NestedStructAndMatrix", NESTED "Out o = { 1, 2, 3,\n 4, 5, 6, 7, 8, 9 };",
     NESTED "Out o = { {float2(1, 2), 3},\n float2x2(4, 5, 6, 7), 8, 9 };"},
    {"ArrayAsOneList", LIGHT "static const Light k[2] = {0, 1, 0, .5, 1, 0, 0, 2.5e-1};",
     LIGHT "static const Light k[2] = {{float3(0, 1, 0), .5}, {float3(1, 0, 0), 2.5e-1}};"},
    {"UnsizedArrayOfLists", LIGHT "Light k[] = {{1, 2, 3, 4}, {float3(5, 6, 7), 8}};",
     LIGHT "Light k[] = {{float3(1, 2, 3), 4}, {float3(5, 6, 7), 8}};"},
    {"AlreadyByMember", LIGHT "Light l = { float3(0, 0, 1), 2 };", nullptr},
    {"CountDoesNotAddUp", LIGHT "Light l = { 0, 0, 1 }; Light k[2] = {1, 2, 3, 4};", nullptr},
    {"NamesAreNotCounted", LIGHT "Light l = { a, b, c, d };", nullptr},
    {"MemberArray", "struct A { float v[2]; };\nA a = { 1, 2 };", nullptr},
    {"Unclosed", LIGHT "Light l = { 0, 0, 1, 2", nullptr},
};

#undef LIGHT
#undef NESTED

INSTANTIATE_TEST_SUITE_P(TextRewrites, StructInitializerRewrite, ::testing::ValuesIn(kStructInitializerCases),
                         [](const ::testing::TestParamInfo<RewriteCase>& param) { return param.param.name; });

// The program's own functions named like a replaced library function are
// told apart by their parameter types, as glslang tells overloads apart.
TEST(UserOverloads, SignaturesOfDefinitionsAndPrototypesOnly) {
    // Calls after return, else or inside expressions are not declarations. Parameter qualifiers,
    // semantics, defaults and array suffixes are dropped, and half2, fixed4 and float1 are listed
    // as float2, float4 and float. myfmod does not match fmod.
    const std::string text =
        "float fmod(float a, float b) { return 1; }\n"
        "half2 fmod(in half2 a : TEXCOORD0, uniform float1 b = 2);\n"
        "float4 fmod(out fixed4 a[2], const int3 b) : COLOR { return 0; }\n"
        "float g() { return fmod(1, 2) + fmod (3, 4); }\n"
        "float h() { if (x) return fmod(1, 2); else fmod(1, 2); }\n"
        "float myfmod(float a) { return 0; }\n";
    const std::set<std::string> expected = {"float,float", "float2,float", "float4,int3"};
    EXPECT_EQ(declaredSignatures(text, "fmod"), expected);
    EXPECT_TRUE(declaredSignatures(text, "lit").empty());
}

TEST(UserOverloads, OnlyTheMatchingDefinitionsGo) {
    const std::string library =
        "float f(float x) { return x; }\n"
        "float2 f(float2 x, out float2 e) {\n  e = 1;\n  { return x; }\n}\n"
        "float3 f(float3 x) { return x; }\n"
        "#define g f\n";
    // Removing a definition takes its whole body, including inner braces across several lines. The
    // #define line stays. An empty set, or one that matches no signature, leaves the text
    // unchanged.
    EXPECT_EQ(withoutDefinitions(library, "f", {"float2,float2", "float3"}),
              "float f(float x) { return x; }\n#define g f\n");
    EXPECT_EQ(withoutDefinitions(library, "f", {}), library);
    EXPECT_EQ(withoutDefinitions(library, "f", {"int"}), library);
}

// Only names that no declaration gives another type are taken for matrices
// of one row or column, so a padded matrix of that name is never confused
// with a real one.
TEST(UnitMatrixTypes, NamesOfOneShapeOnly) {
    // Function return types and parameters count as declarations: f maps to {3, 1} and p to {1,
    // 4}. m is dropped because it is also declared float2x2, and d because its two declarations
    // differ. b is found across a line break, and "return a;" and "else q;" declare nothing.
    const std::string text =
        "float1x1 a = 1; half3x1 f(in float1x4 p) { return p; }\n"
        "float1x1\n  b;\nfloat1x1 m; float2x2 m;\nreturn a; float1x1 c = a; else q;\n"
        "fixed1x2 d; float2x1 d;\n";
    using Shapes = std::map<std::string, std::pair<int, int>>;
    EXPECT_EQ(unitMatrixNames(text),
              (Shapes{{"a", {1, 1}}, {"b", {1, 1}}, {"c", {1, 1}}, {"f", {3, 1}}, {"p", {1, 4}}}));
    int rows = 0, columns = 0;
    // rows and columns are outputs that the check sets from the padded constructor name.
    EXPECT_TRUE(isUnitMatrixConstructor("_fl1x1__(f1;", rows, columns));
    EXPECT_EQ(std::make_pair(rows, columns), std::make_pair(1, 1));
    EXPECT_TRUE(isUnitMatrixConstructor("_h4x1__(vf4;", rows, columns));
    EXPECT_EQ(std::make_pair(rows, columns), std::make_pair(4, 1));
    // A helper name such as _fxAll is not a padded constructor.
    EXPECT_FALSE(isUnitMatrixConstructor("_fxAll(mf22;", rows, columns));
}

} // namespace
} // namespace fx
