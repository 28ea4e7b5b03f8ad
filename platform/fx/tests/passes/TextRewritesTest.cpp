// The rewrites of program text that stand in for operators glslang gets
// wrong: operands are found by the language's precedence, without types.

#include "BoolMatrixLogic.h"
#include "ConstantComparisons.h"
#include "ElementwiseProducts.h"
#include "FlatInitializers.h"
#include "LiteralVariables.h"
#include "OneComponentProducts.h"
#include "RemainderCalls.h"
#include "StructInitializers.h"
#include "UnitMatrixArguments.h"
#include "UnitMatrixConversions.h"
#include "UnitMatrixDeclarations.h"
#include "UnitMatrixTypes.h"
#include "UserOverloads.h"

#include <gtest/gtest.h>

namespace fx {
namespace {

struct RewriteCase {
    const char* name;
    const char* text;
    const char* expected; // nullptr: left as it is
};

class RemainderRewrite : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(RemainderRewrite, EachRemainderBecomesACall) {
    const RewriteCase& c = GetParam();
    std::string text = c.text;
    EXPECT_EQ(rewriteRemainders(text), c.expected != nullptr);
    EXPECT_EQ(text, c.expected ? c.expected : c.text);
}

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

INSTANTIATE_TEST_SUITE_P(TextRewrites, RemainderRewrite, ::testing::ValuesIn(kRemainderCases),
                         [](const ::testing::TestParamInfo<RewriteCase>& param) { return param.param.name; });

class ConstantComparisonRewrite : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(ConstantComparisonRewrite, ConstantLookingOperandsAreKept) {
    const RewriteCase& c = GetParam();
    std::string text = c.text;
    EXPECT_EQ(keepConstantComparisons(text), c.expected != nullptr);
    EXPECT_EQ(text, c.expected ? c.expected : c.text);
}

const RewriteCase kConstantComparisonCases[] = {
    {"RightConstructor", "b = all(float2(1, 5) < float2(2, 3));", "b = all(float2(1, 5) < _fxKeep(float2(2, 3)));"},
    {"LeftWhenTheRightIsANumber", "b = any(float2(4, 1) >= 3);", "b = any(_fxKeep(float2(4, 1)) >= 3);"},
    {"CallsOfConstants", "b = all(abs(v) < max(float2(1, 2), 0.5));",
     "b = all(abs(v) < _fxKeep(max(float2(1, 2), 0.5)));"},
    {"EqualityOfMatrices", "b = any(m == float2x2(1, 0, 3, 4)) || n != float2(1e-3, 2.f);",
     "b = any(m == _fxKeep(float2x2(1, 0, 3, 4))) || n != _fxKeep(float2(1e-3, 2.f));"},
    {"CastOfAConstant", "b = x <= (float2)(1);", "b = x <= _fxKeep((float2)(1));"},
    {"VariablesAreLeft", "b = i < 4 && a > b && v < float2(x, 1) && f(x) == 2;", nullptr},
    {"ShiftsTemplatesAndAssignments", "vector<float, 2> v; Texture2D<float4> t; i <<= 1; j = k >> 2; a += 1; c != d;",
     nullptr},
};

INSTANTIATE_TEST_SUITE_P(TextRewrites, ConstantComparisonRewrite, ::testing::ValuesIn(kConstantComparisonCases),
                         [](const ::testing::TestParamInfo<RewriteCase>& param) { return param.param.name; });

// A test file with many checks holds hundreds of comparisons; the constant
// ones among them are kept all the same, and so are its remainders.
TEST(ConstantComparisonRewrite, ATextWithThousandsOfComparisons) {
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "b = b && x" + std::to_string(i) + " == " + std::to_string(i) + " && r % 3 == 1;\n";
    text += "b = all(float2(1, 5) < float2(2, 3));\n";
    std::string kept = text;
    EXPECT_TRUE(keepConstantComparisons(kept));
    EXPECT_NE(kept.find("all(float2(1, 5) < _fxKeep(float2(2, 3)))"), std::string::npos);
    EXPECT_TRUE(rewriteRemainders(text));
    EXPECT_NE(text.find("_fxRem(r , 3) == 1;\nb = all"), std::string::npos);
}

class LiteralVariablesRewrite : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(LiteralVariablesRewrite, FloatLiteralsAreReadFromVariablesOfTheirLength) {
    const RewriteCase& c = GetParam();
    std::string text = c.text;
    std::vector<LiteralVariable> variables;
    EXPECT_EQ(readLiteralsFromVariables(text, variables), c.expected != nullptr);
    EXPECT_EQ(text, c.expected ? c.expected : c.text);
    for (const LiteralVariable& variable : variables) EXPECT_EQ(variable.name.size(), variable.literal.size());
}

const RewriteCase kLiteralVariableCases[] = {
    {"FunctionBodies", "float f() { return 0.1 + 0.2; }", "float f() { return _a0 + _b0; }"},
    {"OneNamePerLiteral", "float f() { return 0.5 * 0.5 - .5; }", "float f() { return _a0 * _a0 - _a; }"},
    {"ParametersDefaultArgumentsAndPlainStatics",
     "float g = 0.1 + 0.2; static const float k = 0.25; static float w[2] = {0.5, -1.5};\n"
     "float f(float x = 1.5 * 2.0) { return x; }",
     nullptr},
    {"StaticInitialisersThatCompute", "static const float k = 1.0 / 3.0; const float p = 1.0 / 3.0;",
     "static const float k = _a0 / _b0; const float p = 1.0 / 3.0;"},
    {"OnlyFloatLiteralsOutsideIntegerConstants",
     "void f() { const int n = 2.5 * 2; int h = 0x1e; half x = 0.5h; float y = 1e3 + 2.f + 3 + 1.5e-2F; }",
     "void f() { const int n = 2.5 * 2; int h = 0x1e; half x = 0.5h; float y = _a0 + _b0 + 3 + _a00000; }"},
    {"StoredToOrSelectedFrom", "void f() { 1.0 = x; 2.0 += x; ++3.0; 4.0--; y = 5.0.x; z = 6.0[0]; }", nullptr},
    {"NamesTheTextUsesAreSkipped", "float f() { float _a0 = 1; return _a0 + 0.5; }",
     "float f() { float _a0 = 1; return _a0 + _b0; }"},
    {"LinesAndCommentsStay", "float f() {\n  return 0.25 // 2.5\n  + 1.; }",
     "float f() {\n  return _a00 // 2.5\n  + _a; }"},
    {"StructsAndLocalLists",
     "struct S { float a; };\nfloat f() { float v[2] = {0.5, 0.25}; S s; s.a = v[1]; return s.a; }",
     "struct S { float a; };\nfloat f() { float v[2] = {_a0, _a00}; S s; s.a = v[1]; return s.a; }"},
};

INSTANTIATE_TEST_SUITE_P(TextRewrites, LiteralVariablesRewrite, ::testing::ValuesIn(kLiteralVariableCases),
                         [](const ::testing::TestParamInfo<RewriteCase>& param) { return param.param.name; });

TEST(LiteralVariables, DeclaredWhereTheTextNamesThem) {
    const std::vector<LiteralVariable> variables = {{"_a0", "0.1"}, {"_b0", "2.f"}};
    EXPECT_EQ(literalVariableDeclarations(variables, "float f() { return _b0; }"), "static float _b0 = 2.f;\n");
    EXPECT_EQ(literalVariableDeclarations(variables, "float f() { return 1; } // _a0"), "");
}

// glslang stops just after the right operand of the product it refused.
std::string refusal(int line, int column) {
    return "ERROR: fx:" + std::to_string(line) +
           ": '' : Could not perform requested binary operation\n"
           "fx(" +
           std::to_string(line) + "): error at column " + std::to_string(column) + ", HLSL parsing failed.\n";
}

TEST(ProductRewrite, TheRefusedProductBecomesAnElementwiseCall) {
    std::string text = "x = a * b + c * d;";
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

// `&&` and `||` of bool matrices: the refused operation becomes an
// element-wise call where its operands' extents are clear from the text.
TEST(BoolMatrixLogic, TheRefusedOperationBecomesAnElementwiseCall) {
    struct Case {
        const char* text;
        int stopColumn;
        const char* rewritten;
    };
    const Case cases[] = {
        {"bool2x2 d = a && b;", 19, "bool2x2 d = _fxAnd(a , b);"},
        {"return (m[0] || n) && k;", 18, "return (_fxOr(m[0] , n)) && k;"},
        {"x = f(a) || g(b) || c;", 17, "x = _fxOr(f(a) , g(b)) || c;"},
        {"x = a || b && c;", 16, "x = a || _fxAnd(b , c);"},
        {"x = p ? !a && b : c;", 16, "x = p ? _fxAnd(!a , b) : c;"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        ASSERT_TRUE(rewriteFailedLogic(refusal(1, c.stopColumn), "fx", text)) << c.text;
        EXPECT_EQ(text, c.rewritten);
    }
}

TEST(BoolMatrixLogic, UnclearOperandsAndOtherFaultsAreLeftAlone) {
    for (const char* kept : {"x = m == n && b;", "x = a + b || c;"}) {
        std::string text = kept;
        EXPECT_FALSE(rewriteFailedLogic(refusal(1, static_cast<int>(text.size())), "fx", text)) << kept;
        EXPECT_EQ(text, kept);
    }
    std::string text = "x = a && b == c;"; // the right operand is no unary expression
    EXPECT_FALSE(rewriteFailedLogic(refusal(1, 16), "fx", text));
    EXPECT_FALSE(rewriteFailedLogic("ERROR: fx:1: 'zz' : undeclared identifier\n", "fx", text));
    EXPECT_EQ(text, "x = a && b == c;");
}

TEST(UnitMatrixTypes, OneRowOrColumnRunsAsTheNextLargerMatrixKeepingColumns) {
    const std::string text =
        "float1x3 r = float1x3(1, 2, 3); half4x1 c; float1x1 o = float1x1 (7); float2x3 k; myfloat1x3 n;";
    const std::string padded = padUnitMatrixTypes(text);
    EXPECT_EQ(padded,
              "_Fl1x3__ r = _fl1x3__(1, 2, 3); _H4x1__ c; _Fl1x1__ o = _fl1x1__ (7); float2x3 k; myfloat1x3 n;");
    EXPECT_EQ(padded.size(), text.size());
    EXPECT_EQ(padUnitMatrixTypes("fixed1x2 f = fixed1x2(1, 2);", true), "_Fi1x2__ f = _fi1x2__(1, 2);");
    EXPECT_EQ(padUnitMatrixTypes("fixed1x2 f;"), "fixed1x2 f;");
    // int, uint and bool ones too, each name as long as the type's; a
    // longer word ending in one is no such type.
    const std::string others =
        "int1x3 i = int1x3(1, 2, 3); uint3x1 u; bool1x1 b = bool1x1(true); uint2x2 s; "
        "myint1x3 n; (int2x1)v;";
    const std::string paddedOthers = padUnitMatrixTypes(others);
    EXPECT_EQ(paddedOthers,
              "_I1x3_ i = _i1x3_(1, 2, 3); _U3x1__ u; _B1x1__ b = _b1x1__(true); uint2x2 s; "
              "myint1x3 n; (_I2x1_)v;");
    EXPECT_EQ(paddedOthers.size(), others.size());
}

// all() and any() of a bool one reduce the vector of its elements, before
// glslang parses; other shapes and element types keep their own forms.
TEST(UnitMatrixArguments, AllAndAnyOfBoolOnesTakeTheirElements) {
    std::string text =
        "_B1x2__ b; _I1x2_ i; _B1x1__ o;\nbool r = any(b) && all(i) && all( o ) && any(_b1x2__(true, x)) && "
        "s.all(b);\n";
    EXPECT_TRUE(reduceBoolUnitArguments(text));
    EXPECT_EQ(text,
              "_B1x2__ b; _I1x2_ i; _B1x1__ o;\nbool r = any(_fxToVector(b)) && all(i) && all( _fxToVector1(o) ) && "
              "any(_fxToVector(_b1x2__(true, x))) && s.all(b);\n");
    std::string none = "float2x2 m;\nbool r = all(m);\n";
    EXPECT_FALSE(reduceBoolUnitArguments(none));
}

// A brace list of such a matrix is its constructor's arguments: glslang
// would spread each item over a column of the padded matrix.
TEST(UnitMatrixTypes, BraceListsBecomeConstructorCalls) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"_Fl1x2__ c = { 1, x }, d = f(1, 2), e = {d._m01, 5};",
         "_Fl1x2__ c = _fl1x2__( 1, x ), d = f(1, 2), e = _fl1x2__(d._m01, 5);"},
        {"_I1x2_ a[2] = { { 1, 2 }, _i1x2_(3, 4) };", "_I1x2_ a[2] = { _i1x2_( 1, 2 ), _i1x2_(3, 4) };"},
        // Not a declaration's list, or not a flat one: as written.
        {"float s(_Fl1x2__ m, float2 k = {1, 2});", "float s(_Fl1x2__ m, float2 k = {1, 2});"},
        {"_Fl1x2__ n = { {1, 2} };", "_Fl1x2__ n = { {1, 2} };"},
        {"float2x2 m = { 1, 2, 3, 4 };", "float2x2 m = { 1, 2, 3, 4 };"},
    };
    for (const auto& c : cases) EXPECT_EQ(constructUnitInitializerLists(c.text), c.expected) << c.text;
}

// glslang refuses a conversion between a vector and a padded matrix where
// the expression ends; the expression is wrapped in a conversion to the
// target's shape, or to a vector, and nothing else is.
struct ConversionCase {
    const char* name;
    const char* refusal; // glslang's message
    const char* text;
    int stopColumn;       // on line 1, as glslang reports it
    const char* expected; // null: not rewritten
};

class UnitConversionRewrite : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(UnitConversionRewrite, TheRefusedExpressionIsConverted) {
    const ConversionCase& c = GetParam();
    const std::string log = std::string("ERROR: fx:1: ") + c.refusal + "\nfx(1): error at column " +
                            std::to_string(c.stopColumn) + ", HLSL parsing failed.\n";
    std::string text = c.text;
    EXPECT_EQ(rewriteUnitConversion(log, "fx", text), c.expected != nullptr);
    EXPECT_EQ(text, c.expected ? c.expected : c.text);
}

const char* const kToVector =
    "'=' :  cannot convert from ' temp 2X3 matrix of float' to ' temp 3-component vector of float'";
const char* const kToMatrix =
    "'=' :  cannot convert from ' temp 3-component vector of float' to ' temp 3X2 matrix of float'";
const char* const kAssignment = "'' : could not create assignment ";
const char* const kReturn = "'return' : type does not match, or is not convertible to, the function's return type ";

const ConversionCase kConversionCases[] = {
    {"ToAVector", kToVector, "float3 v = m * 2;", 17, "float3 v = _fxToVector( m * 2);"},
    {"ToADeclaredColumn", kToMatrix, "_Fl3x1__ c = v;", 15, "_Fl3x1__ c = _fl3x1__(( v));"},
    {"ToAnAssignedRow", kAssignment, "_Fl1x2__ p; p = f(a, b);", 24, "_Fl1x2__ p; p = _fl1x2__(( f(a, b)));"},
    {"ReturnedFromANestedBlock", kReturn, "_Fl1x3__ g(float3 v) { if (v.x) { return v; } return 0; }", 43,
     "_Fl1x3__ g(float3 v) { if (v.x) { return _fl1x3__(( v)); } return 0; }"},
    {"AConstructorOfTheProgramsOwn", kToVector, "float2 v = _fl1x2__(1, 2);", 26,
     "float2 v = _fxToVector( _fl1x2__(1, 2));"},
    // A one-component vector takes the first element of any shape, so the
    // tree pass's refusal of a one-by-one matrix to a longer vector is not met.
    {"ToAOneComponentVector",
     "'=' :  cannot convert from ' temp 2X2 matrix of float' to ' temp 1-component vector of float'", "float1 v = m;",
     13, "float1 v = _fxToVector1( m);"},
    {"ReturnedAsAOneComponentVector", kReturn, "half1 g(_Fl1x1__ m) { return m; }", 31,
     "half1 g(_Fl1x1__ m) { return _fxToVector1( m); }"},
    {"ToAnElement", kAssignment, "float2 a[2]; a[0] = m;", 22, nullptr},
    {"ConvertedToAColumnAlready", kToMatrix, "_Fl3x1__ c = _fl3x1__(( v));", 28, nullptr},
    {"ConvertedToAVectorAlready", kAssignment, "float3 v; v = _fxToVector( m);", 30, nullptr},
    {"NoAssignment", kAssignment, "f(m);", 5, nullptr},
    {"AStructToAVector",
     "'=' :  cannot convert from ' temp structure{ temp float a}' to ' temp 3-component vector of float'",
     "float3 v = s;", 13, nullptr},
    {"AVectorToAMatrixOfTwoRows", kToMatrix, "float2x3 m = v;", 15, nullptr},
    {"OtherFaults", "'zz' : undeclared identifier", "float3 v = zz;", 14, nullptr},
    // An int one takes the int constructor of its shape.
    {"ToADeclaredIntRow", "'=' :  cannot convert from ' temp 3-component vector of int' to ' temp 2X3 matrix of int'",
     "_I1x3_ r = v;", 13, "_I1x3_ r = _i1x3_(( v));"},
    {"ToAnAssignedBoolColumn", kAssignment, "_B2x1__ p; p = b;", 17, "_B2x1__ p; p = _b2x1__(( b));"},
};

INSTANTIATE_TEST_SUITE_P(TextRewrites, UnitConversionRewrite, ::testing::ValuesIn(kConversionCases),
                         [](const ::testing::TestParamInfo<ConversionCase>& param) { return param.param.name; });

// A call refused for a vector given to a parameter of one row or one column:
// glslang names the function and the line, so every call of it there has
// the arguments at such positions wrapped in the constructor of their shape.
TEST(UnitMatrixArguments, ArgumentsForOneRowOrColumnAreConstructed) {
    const auto refused = [](const char* name) {
        return std::string("ERROR: fx:2: '") + name +
               "' : no matching overloaded function found \nfx(2): error at column 9, HLSL parsing failed.\n";
    };
    const struct {
        const char* name;
        const char* text;
        const char* expected; // nullptr: not rewritten
    } cases[] = {
        {"s", "float s(_Fl1x3__ m, float k);\nfloat r = s(v, f(1, 2)) + s( w , 1) + ss(v, 1);\n",
         "float s(_Fl1x3__ m, float k);\nfloat r = s(_fl1x3__((v)), f(1, 2)) + s( _fl1x3__((w )), 1) + ss(v, 1);\n"},
        // Only the overloads of as many parameters as arguments count.
        {"s", "float s(in _Fl1x1__ m); float s(float a, float b);\nfloat r = s(2) + s(3);\n",
         "float s(in _Fl1x1__ m); float s(float a, float b);\nfloat r = s(_fl1x1__((2))) + s(_fl1x1__((3)));\n"},
        // Overloads taking other shapes there, or a vector: no conversion is
        // the one HLSL would choose.
        {"s", "float s(_Fl1x3__ m); float s(_Fl3x1__ m);\nfloat r = s(v);\n", nullptr},
        {"s", "float s(_Fl1x3__ m); float s(float3 m);\nfloat r = s(v);\n", nullptr},
        // A variable declared as such a matrix, given to a vector or a
        // scalar parameter, is converted to it, and so is an expression that
        // holds one (the conversions take a vector or a scalar as it is); a
        // member named like such a variable, or other values, are not.
        {"v", "float v(float3 a, half b); _Fl1x3__ m; _Fl1x1__ o;\nfloat r = v(m, o) + v(m + 1, 2) + v(s.m, o * 2);\n",
         "float v(float3 a, half b); _Fl1x3__ m; _Fl1x1__ o;\nfloat r = v(_fxToVector(m), _fxToVector1(o)) + "
         "v(_fxToVector(m + 1), 2) + v(s.m, _fxToVector1(o * 2));\n"},
        {"v", "float v(float3 a); _Fl1x3__ m;\nfloat r = v(f(1) + g) + v(_fl1x3__(1, 2, 3) * 2);\n",
         "float v(float3 a); _Fl1x3__ m;\nfloat r = v(f(1) + g) + v(_fxToVector(_fl1x3__(1, 2, 3) * 2));\n"},
        // A declaration on that line is no call.
        {"s", "float a;\nfloat s(_Fl1x3__ m) { return 0; }\n", nullptr},
        {"s", "float s(_Fl1x3__ m);\nfloat r = s(_fl1x3__((v)));\n", nullptr},
        {"sin", "float s(_Fl1x3__ m);\nfloat r = sin(v);\n", nullptr},
        {"s", "float s(_I3x1_ m, float k);\nfloat r = s(v, 1);\n",
         "float s(_I3x1_ m, float k);\nfloat r = s(_i3x1_((v)), 1);\n"},
        // all() and any() of such a variable or constructor whose element
        // type has no form of the padded shape: the vector of its elements.
        {"_fxAny",
         "_B1x2__ b; _B1x1__ o;\nbool r = any(b) && !all(o) && any(_b1x2__(true, x)) && any(b || c) && any(d);\n",
         "_B1x2__ b; _B1x1__ o;\nbool r = any(_fxToVector(b)) && !all(o) && any(_fxToVector(_b1x2__(true, x))) && "
         "any(b || c) "
         "&& any(d);\n"},
        {"_fxAll", "_B1x1__ o;\nbool r = all( o );\n", "_B1x1__ o;\nbool r = all( _fxToVector1(o) );\n"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(rewriteUnitArguments(refused(c.name), "fx", text), c.expected != nullptr) << c.text;
        EXPECT_EQ(text, c.expected ? c.expected : c.text);
    }
}

class FlatInitializerRewrite : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(FlatInitializerRewrite, FlatListsAreGroupedByElement) {
    const RewriteCase& c = GetParam();
    std::string text = c.text;
    EXPECT_EQ(groupFlatInitializers(text), c.expected != nullptr);
    EXPECT_EQ(text, c.expected ? c.expected : c.text);
}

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

TEST_P(StructInitializerRewrite, FlatListsAreGroupedByMember) {
    const RewriteCase& c = GetParam();
    std::string text = c.text;
    EXPECT_EQ(groupStructInitializers(text), c.expected != nullptr);
    EXPECT_EQ(text, c.expected ? c.expected : c.text);
}

#define LIGHT "struct Light { float3 dir : NORMAL; float intensity; };\n"
#define NESTED "struct In { float2 uv; float w; };\nstruct Out { In a; row_major float2x2 m; int k, n; };\n"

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
    EXPECT_EQ(withoutDefinitions(library, "f", {"float2,float2", "float3"}),
              "float f(float x) { return x; }\n#define g f\n");
    EXPECT_EQ(withoutDefinitions(library, "f", {}), library);
    EXPECT_EQ(withoutDefinitions(library, "f", {"int"}), library);
}

// A program with mul() functions of its own keeps them out of the macro that
// makes one-component vectors scalars; a struct its functions take gets an
// identity after its definition. Its functions of other than two parameters
// and every call with other than two arguments are renamed, as glslang
// refuses mul with such a list whoever declared it. Where its own functions
// take a type no identity could be written for here, or nothing needs the
// macro or the new name, the text stays as it is.
TEST(OneComponentProducts, OwnDeclarationsAreKeptFromTheMacro) {
    std::string own =
        "float mul(half a, float1 b) { return a * b; }\n"
        "float4 mul (float4 v, float4x4 m);\n"
        "float f(float1 s) { return mul(s, 2) + mul(s, g_m)[0][0]; }\n";
    EXPECT_TRUE(guardOwnProductDeclarations(own));
    EXPECT_EQ(own,
              "float mul _fxOwn(half a, float1 b) { return a * b; }\n"
              "float4 mul _fxOwn (float4 v, float4x4 m);\n"
              "float f(float1 s) { return mul(s, 2) + mul(s, g_m)[0][0]; }\n");
    EXPECT_TRUE(mayMultiplyOneComponentVector(own));

    const struct {
        const char* program;
        const char* guarded;
    } guardedCases[] = {
        {"struct Q { float4 q; } q0, q1; Q mul(Q a, float b) { return a; }\n"
         "float1 s; float4x4 t = mul(s, g_m); Q r = mul(q0, 2);\n",
         "struct Q { float4 q; } q0, q1; Q _fxFactor(Q a) { return a; } Q mul _fxOwn(Q a, float b) { return a; }\n"
         "float1 s; float4x4 t = mul(s, g_m); Q r = mul(q0, 2);\n"},
        {"float mul(float a, float b, float c) { return a; }\n"
         "float1 s; float4x4 t = mul(s, g_m) * mul(mul(s, (2, 3), f(4, 5)), g_m);\n",
         "float _fxOwnMul(float a, float b, float c) { return a; }\n"
         "float1 s; float4x4 t = mul(s, g_m) * mul(_fxOwnMul(s, (2, 3), f(4, 5)), g_m);\n"},
        {"float mul(float a) { return a; }\nfloat1 s; float u = mul(s) + mul(s, 2) + mul( );\n",
         "float _fxOwnMul(float a) { return a; }\nfloat1 s; float u = _fxOwnMul(s) + mul(s, 2) + _fxOwnMul( );\n"},
        {"struct P { float a; };\nfloat mul(P p, float k);\nfloat mul(P p, float k, float l);\n"
         "float1 s; float4x4 t = mul(s, g_m); float u = mul(p, 1, 2) + mul(p, 3);\n",
         "struct P { float a; }; P _fxFactor(P a) { return a; }\nfloat mul _fxOwn(P p, float k);\n"
         "float _fxOwnMul(P p, float k, float l);\n"
         "float1 s; float4x4 t = mul(s, g_m); float u = _fxOwnMul(p, 1, 2) + mul(p, 3);\n"},
    };
    for (const auto& guarded : guardedCases) {
        std::string program = guarded.program;
        EXPECT_TRUE(guardOwnProductDeclarations(program)) << guarded.program;
        EXPECT_EQ(program, guarded.guarded);
        EXPECT_TRUE(mayMultiplyOneComponentVector(program)) << guarded.program;
    }

    // Without a one-component vector only the other counts are renamed.
    std::string renamed =
        "float mul(float a, float b, float c);\nfloat mul(float a, float b);\n"
        "float t = mul(1, 2, 3) + mul(t, 2);\n";
    EXPECT_TRUE(guardOwnProductDeclarations(renamed));
    EXPECT_EQ(renamed,
              "float _fxOwnMul(float a, float b, float c);\nfloat mul(float a, float b);\n"
              "float t = _fxOwnMul(1, 2, 3) + mul(t, 2);\n");

    for (std::string kept : {std::string("float mul(int2x2 a, float b) { return b; }\n"
                                         "float1 s; float4x4 t = mul(s, g_m);\n"),
                             std::string("float mul(Unknown a, float b) { return b; }\n"
                                         "float1 s; float4x4 t = mul(s, g_m);\n"),
                             std::string("float mul(float a, float b) { return a; }\n"
                                         "float s; float4x4 t = mul(s, g_m);\n")}) {
        const std::string before = kept;
        EXPECT_FALSE(guardOwnProductDeclarations(kept));
        EXPECT_EQ(kept, before);
    }
}

// The declaration seen at a use decides a name's shape: the innermost one
// in scope, so shadowing, parameters named like globals and several
// declarators in one statement each get their own.
TEST(UnitMatrixDeclarations, TheDeclarationInScopeDecides) {
    const std::string text = padUnitMatrixTypes(
        "float1x3 g, h = 1; float2x2 k;\n"                             // 1
        "half3x1 f(in float1x4 g : TEXCOORD0, float h) {\n"            // 2
        "  { float1x1 h = g; h; }\n"                                   // 3
        "  for (float2x1 i = 0; ;) i; return g + h + k;\n"             // 4
        "}\n"                                                          // 5
        "float4 e() : COLOR { return g; }\n"                           // 6
        "struct S { float1x2 member; float other; };\n"                // 7
        "float x = (float1x2)k; half1x3 f2(); float2x2 f2(int a);\n"); // 8
    const UnitMatrixDeclarations declarations(text);
    struct Use {
        const char* name;
        int line, column;
        bool unit;
        UnitShape shape;
    };
    const Use uses[] = {
        {"g", 4, 37, true, {1, 4}}, // the parameter, not the global
        {"h", 4, 41, false, {}},    // the float parameter
        {"h", 3, 21, true, {1, 1}}, // the inner block's
        {"g", 3, 18, true, {1, 4}}, // the initialiser reads the parameter
        {"h", 1, 13, true, {1, 3}}, // a second declarator
        {"g", 6, 29, true, {1, 3}}, // the global, outside f
        {"k", 4, 45, false, {}},    // another type
        {"i", 4, 27, true, {2, 1}}, // the for statement's
        {"zz", 4, 2, false, {}},    // never declared
        {"g", 99, 1, false, {}},    // outside the text
    };
    for (const Use& use : uses) {
        UnitShape shape;
        EXPECT_EQ(declarations.variableAt(use.name, use.line, use.column, shape), use.unit)
            << use.name << " at " << use.line << ":" << use.column;
        if (use.unit) {
            EXPECT_EQ(shape, use.shape) << use.name << " at " << use.line << ":" << use.column;
        }
    }
    UnitShape shape;
    EXPECT_TRUE(declarations.functionReturn("f", shape));
    EXPECT_EQ(shape, (UnitShape{3, 1}));
    EXPECT_FALSE(declarations.functionReturn("f2", shape)); // overloads disagree
    EXPECT_FALSE(declarations.functionReturn("e", shape));
    EXPECT_TRUE(declarations.member("member", shape));
    EXPECT_EQ(shape, (UnitShape{1, 2}));
    EXPECT_FALSE(declarations.member("other", shape));
    EXPECT_TRUE(declarations.typeAt(8, 11, shape)); // the cast, at its parenthesis
    EXPECT_EQ(shape, (UnitShape{1, 2}));
    EXPECT_FALSE(declarations.typeAt(8, 21, shape));
}

TEST(UnitMatrixTypes, ConstructorAndMarkerNames) {
    int rows = 0, columns = 0;
    EXPECT_TRUE(isUnitMatrixConstructor("_fl1x1__(f1;", rows, columns));
    EXPECT_EQ(std::make_pair(rows, columns), std::make_pair(1, 1));
    EXPECT_TRUE(isUnitMatrixConstructor("_h4x1__(vf4;", rows, columns));
    EXPECT_EQ(std::make_pair(rows, columns), std::make_pair(4, 1));
    EXPECT_FALSE(isUnitMatrixConstructor("_fxAll(mf22;", rows, columns));
    EXPECT_TRUE(isUnitMatrixMarker("_Fi1x4__", rows, columns));
    EXPECT_EQ(std::make_pair(rows, columns), std::make_pair(1, 4));
    EXPECT_FALSE(isUnitMatrixMarker("_Fl2x2__", rows, columns));
    EXPECT_FALSE(isUnitMatrixMarker("float1x3", rows, columns));
    EXPECT_TRUE(isUnitMatrixMarker("_I3x1_", rows, columns));
    EXPECT_EQ(std::make_pair(rows, columns), std::make_pair(3, 1));
    EXPECT_TRUE(isUnitMatrixMarker("_B1x2__", rows, columns));
    EXPECT_EQ(std::make_pair(rows, columns), std::make_pair(1, 2));
    EXPECT_TRUE(isUnitMatrixConstructor("_u1x4__(vu4;", rows, columns));
    EXPECT_EQ(std::make_pair(rows, columns), std::make_pair(1, 4));
    // Each element type's marker names the constructor of that type.
    EXPECT_EQ(unitMatrixConstructorOfMarker("_I1x3_"), "_i1x3_");
    EXPECT_EQ(unitMatrixConstructorOfMarker("_Fl3x1__"), "_fl3x1__");
}

} // namespace
} // namespace fx
