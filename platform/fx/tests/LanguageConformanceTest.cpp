// The shading language as the two dialects define it, run through the whole
// compiler on llvmpipe: the standard library and every operator on every
// type class, in both stages, with constants the compiler may fold and with
// values it cannot know (derived from g_testVector, which is (0, 1, 2, 3)).
//
// Each check is a function of the test file; one effect per dialect, stage
// and form runs them all, and when it does not pass, each check runs alone so
// that the failure names the checks that fail (or, when each holds alone,
// says that they do not hold together). Expected values come from the
// library's definition, worked out by hand in single precision.
//
// R(v), RI(v) and RB(v) give v as it is (folded form) or as a value only
// known when the program runs (run-time form).

#include "GlTestContext.h"
#include "HarnessCompile.h"
#include "fx/Effect.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace fx::test {
namespace {

enum class Only { Both, D3D9, Cg };

struct Check {
    const char* name;
    const char* body; // statements of `bool check()`
    Only only = Only::Both;
    const char* definitions = ""; // global declarations and functions the check uses
};

// clang-format off
const Check kChecks[] = {
    // ---- float scalars ----
    {"FloatArithmetic", "float a = R(1.5), b = R(2.25);\n"
        "return a + b == 3.75 && a - b == -0.75 && a * R(-2.0) == -3.0 && R(3.0) / R(-4.0) == -0.75;"},
    {"FloatRemainderHasTheSignOfX", "return R(-5.5) % R(2.0) == -1.5 && R(5.5) % R(-2.0) == 1.5 && R(7.0) % R(2.5) == 2.0;"},
    {"MixedRemainders", "return R(-5.5) % RI(2) == -1.5 && RI(-7) % R(2.0) == -1 && all(R(float2(-5.5, 7)) % RI(2) == float2(-1.5, 1))\n"
        "    && all(RI(7) % R(float3(2, -2, 4)) == float3(1, 1, 3));"},
    {"FloatUnary", "float a = R(2.5); return -a == -2.5 && +a == 2.5 && !R(0.0) && !!a;"},
    {"FloatIncrementDecrement", "float a = R(1.5); float b = a++; float c = ++a; float d = a--; float e = --a;\n"
        "return b == 1.5 && c == 3.5 && d == 3.5 && e == 1.5 && a == 1.5;"},
    {"FloatComparisons", "float a = R(1.0), b = R(2.0);\n"
        "return a < b && a <= b && b > a && b >= a && a != b && !(a == b) && a <= a && a >= a && !(a > a);"},
    {"FloatCompoundAssignment", "float a = R(2.0); a += 3; a -= 1; a *= 3; a /= 4; float r = R(-7.5); r %= 2;\n"
        "return a == 3.0 && r == -1.5;"},
    {"FloatLogicalAndConditional", "float a = R(2.0), z = R(0.0);\n"
        "return (a && R(0.5)) && !(z || z) && (a > 1 ? R(2.0) : R(3.0)) == 2.0;"},
    {"HalfArithmetic", "half a = R(1.5); half2 b = half2(a, 2);\n"
        "return all(b * 2 == half2(3, 4)) && a / 2 == 0.75 && a - 2 == -0.5;"},
    // Constants are single precision too: 2^24 + 1 rounds back to 2^24,
    // 0.1 + 0.2 rounds to the float nearest 0.3, and 0.7 + 0.1 + 0.2 to
    // exactly 1 (0.999... in double precision), 0.1 * 3 to the float nearest 0.3.
    {"ConstantsInSinglePrecision", "float big = R(16777216.0);\n"
        "return R(16777216.0) + R(1.0) == R(16777216.0) && big + 1 == big && R(0.1) + R(0.2) == R(0.3)\n"
        "    && R(1e8) + R(1.0) - R(1e8) == 0 && R(1.0) / R(3.0) == 0.333333343 && kThird == 0.333333343\n"
        "    && (int)(R(0.7) + R(0.1) + R(0.2)) == 1 && kTenth * 3 == 0.3 && all(float2(0.1, 0.2) + 0.2 == float2(0.3, 0.4));",
        Only::Both, "static const float kThird = 1.0 / 3.0;\nstatic const float kTenth = 0.5 / 5.0;\n"},
    {"FloatToIntTruncates", "return (int)R(-2.7) == -2 && (int)R(2.7) == 2 && (int)R(-0.5) == 0;"},
    // ---- int scalars ----
    {"IntArithmetic", "int a = RI(7), b = RI(-2);\n"
        "return a + b == 5 && a - b == 9 && a * b == -14 && -a == -7 && +a == 7;"},
    {"IntDivisionTruncates", "return RI(-7) / RI(2) == -3 && RI(7) / RI(-2) == -3 && RI(-7) / RI(-2) == 3 && RI(7) / RI(2) == 3;"},
    {"IntRemainderTruncates",
        "return RI(-7) % RI(2) == -1 && RI(7) % RI(-2) == 1 && RI(-7) % RI(-2) == -1 && RI(7) % RI(2) == 1\n"
        "    && RI(-6) % RI(3) == 0;"},
    {"IntCompoundAssignment", "int a = RI(-7); a %= RI(-2); int b = RI(9); b /= 2; b *= 3; b -= 1; b += 10;\n"
        "return a == -1 && b == 21;"},
    {"IntIncrementDecrement", "int a = RI(3); int b = a++; int c = --a; int d = a--; return b == 3 && c == 3 && d == 3 && a == 2;"},
    {"IntComparisons", "int a = RI(-1), b = RI(2); return a < b && a <= b && b > a && b >= a && a != b && !(a == b);"},
    {"IntAndFloatMix", "int a = RI(7); float f = a / 2; return f == 3.0 && (float)a / 2 == 3.5 && a * 0.5 == 3.5;"},
    // ---- bool scalars ----
    {"BoolLogic", "bool t = RB(true), f = RB(false);\n"
        "return (t && !f) && (t || f) && !(f || f) && t == t && t != f && (t ? 1 : 2) == 1 && (f ? 1 : 2) == 2;"},
    {"BoolConversions", "bool t = RB(true), f = RB(false);\n"
        "return (int)t == 1 && (float)f == 0 && (bool)R(0.5) && !(bool)RI(0) && (t ? R(1.0) : R(0.0)) == 1;"},
    // ---- vectors ----
    {"VectorArithmetic", "float3 a = R(float3(1, 2, 3)), b = R(float3(4, 5, 6));\n"
        "return all(a + b == float3(5, 7, 9)) && all(a - b == -3) && all(a * b == float3(4, 10, 18))\n"
        "    && all(b / a == float3(4, 2.5, 2)) && all(-a == float3(-1, -2, -3));"},
    {"VectorAndScalar", "float3 a = R(float3(1, 2, 3));\n"
        "return all(a * 2 == float3(2, 4, 6)) && all(2 - a == float3(1, 0, -1)) && all(a / 2 == float3(0.5, 1, 1.5))\n"
        "    && all(a + R(1.0) == float3(2, 3, 4));"},
    {"VectorRemainder", "float3 a = R(float3(-5.5, 5.5, 7)); int3 i = int3(RI(-7), RI(7), RI(-8));\n"
        "return all(a % 2 == float3(-1.5, 1.5, 1)) && all(i % int3(2, -2, 3) == int3(-1, 1, -2));"},
    {"VectorComparisons", "float4 a = R(float4(1, 2, 3, 4));\n"
        "return all((a < 2.5) == bool4(true, true, false, false)) && all((a >= 3) == bool4(false, false, true, true))\n"
        "    && all((a == 2) == bool4(false, true, false, false)) && all((a != 2) == bool4(true, false, true, true))\n"
        "    && all((a <= 1) == bool4(true, false, false, false)) && all((a > 3) == bool4(false, false, false, true));"},
    {"VectorLogicalOperators", "bool2 a = bool2(RB(true), RB(false)), b = bool2(RB(true), RB(true));\n"
        "return all((a && b) == bool2(true, false)) && all((a || !b) == bool2(true, false)) && all(!a == bool2(false, true));"},
    {"VectorConditional", "float2 a = R(float2(1, -1)); float2 r = a > 0 ? float2(10, 20) : float2(30, 40);\n"
        "return all(r == float2(10, 40));"},
    {"VectorCompoundAssignment", "float2 a = R(float2(1, 2)); a += 1; a *= float2(2, 3); a -= 0.5; a /= 2;\n"
        "float2 b = R(float2(1, 2)); b++; --b; b++;\n"
        "return all(a == float2(1.75, 4.25)) && all(b == float2(2, 3));"},
    {"IntVectors", "int3 a = int3(RI(7), RI(-7), RI(8));\n"
        "return all(a / 2 == int3(3, -3, 4)) && all(a * 2 == int3(14, -14, 16)) && all(-a == int3(-7, 7, -8))\n"
        "    && all(a + int3(1, 1, 1) == int3(8, -6, 9));"},
    {"HalfVectors", "half3 a = R(half3(1, 2, 3)); return all(a * a == half3(1, 4, 9)) && all(a.zyx - 1 == half3(2, 1, 0));"},
    {"VectorConversions", "float4 a = R(float4(1, 2, 3, 4)); float2 b = (float2)a; float3 s = R(2.0);\n"
        "int2 i = (int2)R(float2(-1.5, 2.5));\n"
        "return all(b == float2(1, 2)) && all(s == float3(2, 2, 2)) && all(i == int2(-1, 2));"},
    // ---- swizzles ----
    {"SwizzleRead", "float4 a = R(float4(1, 2, 3, 4));\n"
        "return all(a.wzyx == float4(4, 3, 2, 1)) && all(a.xxy == float3(1, 1, 2)) && all(a.rgba == a) && a.w == 4\n"
        "    && all(a.bg == float2(3, 2));"},
    {"SwizzleWrite", "float4 a = R(float4(1, 2, 3, 4)); a.xz = float2(7, 8); a.w = 9; a.gr = a.rg;\n"
        "float3 b = R(float3(1, 2, 3)); b.zx += float2(10, 20);\n"
        "return all(a == float4(2, 7, 8, 9)) && all(b == float3(21, 2, 13));"},
    {"ScalarSwizzle", "float a = R(3.0); return all(a.xxx == float3(3, 3, 3)) && a.x == 3 && all(a.rr == 3);"},
    // ---- matrices ----
    {"MatrixStarIsElementwise", "float2x2 a = R(float2x2(1, 2, 3, 4)); float2x2 p = a * a;\n"
        "return p[0][0] == 1 && p[0][1] == 4 && p[1][0] == 9 && p[1][1] == 16;"},
    {"MatrixStarIsElementwiseForEveryShape", "float2x3 a = R(float2x3(1, 2, 3, 4, 5, 6)); float2x3 p = a * a;\n"
        "float3x2 b = R(float3x2(1, 2, 3, 4, 5, 6)); float3x2 q = 2 * b * b / 2; float2x3 r = (a + 1) * -a;\n"
        "float4x3 c = R(float4x3(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)); float4x3 s = c\n"
        "    * (float4x3)g_testMatrix;\n"
        "return p[1][2] == 36 && p[0][1] == 4 && q[2][1] == 36 && q[1][0] == 9 && r[0][0] == -2 && r[1][2] == -42\n"
        "    && s[3][2] == 12 * 14 && s[1][0] == 4 * 4;"},
    {"MatrixStarAssignIsElementwise", "float2x2 a = R(float2x2(1, 2, 3, 4)); a *= float2x2(2, 2, 3, 3);\n"
        "return a[0][0] == 2 && a[0][1] == 4 && a[1][0] == 9 && a[1][1] == 12;"},
    {"MatrixMulIsTheProduct", "float2x2 a = R(float2x2(1, 2, 3, 4)); float2x2 p = mul(a, float2x2(5, 6, 7, 8));\n"
        "return p[0][0] == 19 && p[0][1] == 22 && p[1][0] == 43 && p[1][1] == 50;"},
    {"MatrixMulWithVectors", "float2x2 m = R(float2x2(1, 2, 3, 4)); float2 v = R(float2(1, 2));\n"
        "return all(mul(v, m) == float2(7, 10)) && all(mul(m, v) == float2(5, 11)) && mul(v, float2(3, 4)) == 11\n"
        "    && all(mul(R(2.0), v) == float2(2, 4));"},
    {"MatrixProductOfTheTestMatrix", "float4x4 p = g_testMatrix * g_testMatrix;\n"
        "return p[1][2] == 36 && p[3][3] == 225 && p[0][1] == 1;"},
    {"MatrixAddSubtract", "float2x3 a = R(float2x3(1, 2, 3, 4, 5, 6)); float2x3 b = a + a - 1;\n"
        "return b[0][0] == 1 && b[0][2] == 5 && b[1][2] == 11 && (a - b)[1][0] == -3;"},
    {"MatrixAndScalar", "float3x3 a = R(float3x3(1, 2, 3, 4, 5, 6, 7, 8, 9)); float3x3 b = a * 2; float3x3 c = a / 2;\n"
        "float3x3 d = 1 - a;\n"
        "return b[2][1] == 16 && c[0][2] == 1.5 && d[2][2] == -8 && (-a)[1][1] == -5;"},
    {"MatrixDivide", "float2x2 a = R(float2x2(2, 4, 6, 8)); float2x2 b = a / float2x2(2, 2, 3, 4);\n"
        "return b[0][0] == 1 && b[0][1] == 2 && b[1][0] == 2 && b[1][1] == 2;"},
    {"MatrixCompoundAssignment", "float2x2 a = R(float2x2(1, 2, 3, 4)); a += 1; a -= float2x2(1, 1, 1, 1); a /= 2; a++;\n"
        "return a[0][0] == 1.5 && a[1][1] == 3;"},
    {"MatrixRows", "float3x3 a = R(float3x3(1, 2, 3, 4, 5, 6, 7, 8, 9)); a[0] = float3(10, 11, 12);\n"
        "return all(a[1] == float3(4, 5, 6)) && a[2].y == 8 && a[0][2] == 12;"},
    {"MatrixElementSwizzles", "float3x3 m = R(float3x3(1, 2, 3, 4, 5, 6, 7, 8, 9)); m._m12 = 10; m._31 = 11;\n"
        "return m._23 == 10 && m._m20 == 11 && m._11 == 1 && m._m01 == 2;"},
    {"MatrixSwizzleRead", "float2x2 m = R(float2x2(1, 2, 3, 4)); float2 d = m._m01_m10; float3 e = m._22_11_21;\n"
        "float2 t = g_testMatrix._m01_m10;\n"
        "return all(d == float2(2, 3)) && all(e == float3(4, 1, 3)) && all(t == float2(1, 4));"},
    {"MatrixSwizzleWrite", "float k = R(2.0); float2x2 m = 0; m._11_22 = k; m._m01_m10 = R(float2(5, 6));\n"
        "return m[0][0] == 2 && m[1][1] == 2 && m[0][1] == 5 && m[1][0] == 6;"},
    {"MatrixConversions", "float3x3 m = R(float3x3(1, 2, 3, 4, 5, 6, 7, 8, 9)); float2x2 t = (float2x2)m; float2x2 s = R(3.0);\n"
        "return t[0][0] == 1 && t[0][1] == 2 && t[1][0] == 4 && t[1][1] == 5 && s[1][0] == 3;"},
    {"OneRowAndOneColumnMatrices", "float1x3 row = float1x3(R(1.0), 2, 3); float3x1 col = float3x1(R(4.0), 5, 6);\n"
        "float1x1 one = float1x1(R(7.0)); float1x3 copy = float1x3(R(float3(1, 2, 3))); copy._m01 = 9;\n"
        "return row._m02 == 3 && row[0][1] == 2 && all(row[0] == float3(1, 2, 3)) && col._m20 == 6 && col[1][0] == 5\n"
        "    && col._31 == 6 && one._m00 == 7 && one._11 == 7 && mul(row, col)._m00 == 32 && mul(col, row)._m22 == 18\n"
        "    && (row * row)._m01 == 4 && (col + 1)._m10 == 6 && copy[0][1] == 9 && copy._13 == 3;"},
    {"DeterminantOfOneByOne", "float1x1 oneA = float1x1(R(-2.5)); half1x1 oneH = half1x1(R(4.0));\n"
        "return determinant(oneA) == -2.5 && determinant(float1x1(R(3.0))) == 3 && determinant(oneH) == 4\n"
        "    && determinant(R(float2x2(1, 2, 3, 4))) == -2;"},
    {"AllOfOneRowOrColumn", "float1x3 allRow = float1x3(R(1.0), 2, 3); float3x1 allCol = float3x1(R(4.0), 0, 6);\n"
        "return all(allRow) && !all(allCol) && all(float1x2(R(1.0), -1)) && !all(float2x1(R(0.0), 1)) && all(float1x1(R(2.0)))\n"
        "    && any(allCol) && !any(float1x2(R(0.0), 0));"},
    // One row or one column: the padding they run with must never show.
    {"OneRowOrColumnAfterArithmetic", "float1x1 a = float1x1(R(2.0)); float3x1 c = float3x1(1, 2, R(3.0));\n"
        "float1x3 r = float1x3(R(1.0), 2, 3);\n"
        "return determinant(a + 1) == 3 && all(a + 1) && all(r + 1) && all(c - 4) && !any(r - r) && !any(r / r - 1)\n"
        "    && !any(c / c - 1) && all(-r) && determinant(a * a) == 4 && !any(step(r, r - r)) && !any(step(c, 0))\n"
        "    && all(transpose(r) + 1) && all(1 / (r + r)) && any((c - c) + 1) && !any(a - a) && !all(r - 2);"},
    {"OneRowOrColumnProductsOfComputedValues",
        "float3x1 c = float3x1(1, 2, R(3.0)); float1x3 r = float1x3(R(1.0), 2, 3);\n"
        "float3x3 p = mul(c + 1, r + 1); float1x1 d = mul(r + 1, c + 1); float3x3 q = mul(cos(c - c), cos(r - r));\n"
        "float1x3 s = mul(r / r, float3x3(1, 2, 3, 4, 5, 6, 7, 8, R(9.0))); float2x2 t = mul(float2x1(R(1.0), 2) * 3, float1x2(1, 1) / 2);\n"
        "return p[0][0] == 4 && p[2][2] == 16 && p[1][2] == 12 && d._m00 == 29 && all(d) && determinant(d) == 29\n"
        "    && q[1][1] == 1 && q[2][0] == 1 && s._m00 == 12 && s._m02 == 18 && t._m00 == 1.5 && t._m11 == 3;"},
    {"OneRowOrColumnCompoundAssignment", "float1x3 m = float1x3(R(1.0), 2, 3); m += 1; m *= 2; m /= m;\n"
        "float3x1 n = float3x1(R(0.0), 1, 2); n -= 3; ++n; n++; float1x1 o = float1x1(R(5.0)); o -= 5; o += 1;\n"
        "return !any(m - 1) && !any(n - float3x1(-1, 0, 1)) && any(n) && !all(n) && n._m00 == -1 && all(o)\n"
        "    && determinant(o) == 1;"},
    {"OneRowOrColumnFromALargerMatrix", "float3x3 big = R(float3x3(1, 2, 3, 4, 5, 6, 7, 8, 9));\n"
        "float1x3 r = (float1x3)big; float3x1 c = (float3x1)big; float1x1 o = (float1x1)big;\n"
        "return r._m02 == 3 && c._m20 == 7 && all(r) && all(c) && determinant(o) == 1 && all(o)\n"
        "    && !any(r - float1x3(1, 2, 3)) && !any(c - float3x1(1, 4, 7)) && !any(o - 1);"},
    {"OneRowOrColumnNamesDeclaredTwice", "float1x1 oneShadowed = float1x1(R(2.0)); bool inner;\n"
        "{ float2x2 oneShadowed = float2x2(R(1.0), 2, 3, 0); inner = !all(oneShadowed) && determinant(oneShadowed) == -6; }\n"
        "return inner && all(oneShadowed) && determinant(oneShadowed) == 2 && all(g_oneGlobal) && !allOfSquare(float2x2(1, 0, 1, 1))\n"
        "    && allOfSquare(float2x2(R(1.0), 2, 3, 4)) && allOfRow(float1x2(R(1.0), 2)) && determinant(oneOf(R(3.0))) == 3;",
        Only::Both,
        "static const float1x1 g_oneGlobal = float1x1(4);\n"
        "bool allOfSquare(float2x2 g_oneGlobal) { return all(g_oneGlobal); }\n"
        "bool allOfRow(float1x2 g_oneGlobal) { return all(g_oneGlobal) && all(g_oneGlobal * 2); }\n"
        "float1x1 oneOf(float x) { float1x1 y = float1x1(x); return y - 0; }\n"},
    {"OneRowOrColumnArraysMembersAndCalls", "OneRowMembers s; s.v = float1x3(1, 0, R(2.0)); s.w = float2x2(1, 2, 3, R(4.0));\n"
        "float1x3 arr[2] = {float1x3(1, 2, 3), float1x3(R(4.0), 5, 6)}; arr[1] += 1; float1x3 t = twiceOfRow(s.v + 1);\n"
        "float3x1 cols[1] = {float3x1(R(1.0), 0, 1)};\n"
        "return all(s.v + 1) && !all(s.v) && all(s.w) && all(arr[1] - 1) && all(t) && t._m02 == 6 && arr[1]._m02 == 7\n"
        "    && all(R(1.0) > 0 ? s.v + 1 : s.v) && !all(cols[0]) && all(cols[0] + 1) && !any(cols[0] - cols[0]);",
        Only::Both,
        "struct OneRowMembers { float1x3 v; float2x2 w; };\n"
        "float1x3 twiceOfRow(float1x3 x) { return x * 2; }\n"},
    {"OneRowOrColumnAndVectorsConvert", "float1x3 r = float1x3(R(1.0), 2, 3); float3x1 c = float3x1(4, 5, R(6.0));\n"
        "float3 v = c; float2 t = r; float2 pv = float1x2(R(7.0), 8); float1x3 w = R(float4(1, 2, 3, 4)); float3x1 u; u = v + 1;\n"
        "float1x2 p = float2(R(9.0), 10);\n"
        "return all(v == float3(4, 5, 6)) && all(t == float2(1, 2)) && all(rowOfThree(r) == float3(1, 2, 3)) && all(pv == float2(7, 8))\n"
        "    && w._m02 == 3 && all(w) && u._m20 == 7 && all(u) && columnOfThree(float3(R(1.0), 2, 3))._m10 == 4 && p._m01 == 10\n"
        "    && all(p);",
        Only::Both,
        "float3 rowOfThree(float1x3 m) { return m; }\n"
        "float3x1 columnOfThree(float3 v) { if (v.x > 0) { return v * 2; } return v; }\n"},
    // A one-by-one matrix is the scalar it holds, so it converts to a
    // one-component vector; a longer row or column is truncated to its first
    // element.
    {"OneRowOrColumnToOneComponentVector", "float1x1 o = float1x1(R(2.0)); float1 one = o; half1 h = o;\n"
        "float1x3 r = float1x3(R(3.0), 2, 1); float1 first = r; float3x1 c = float3x1(4, R(5.0), 6); float1 top; top = c;\n"
        "return one == 2 && h == 2 && first == 3 && top == 4 && oneOfOne(o) == 2;",
        Only::Both,
        "float1 oneOfOne(float1x1 m) { return m; }\n"},
    // A vector or a scalar given to a parameter of one row or one column
    // converts as it does in an initialiser of that type, and such a matrix
    // given to a vector or a scalar parameter the other way round.
    {"OneRowOrColumnParametersAndArguments", "float3 v = R(float3(1, 2, 3)); float1x3 m = float1x3(R(4.0), 5, 6);\n"
        "float3x1 c = float3x1(R(7.0), 8, 9); float1x1 o = float1x1(R(2.5));\n"
        "return sumOfRow(v, 1) == 7 && sumOfColumn(v) == 6 && sumOfRow(m, 0) == 15 && sumOfRow(float3(R(1.0), 0, 0), 2) == 3\n"
        "    && detOfOne(R(2.0)) == 2 && detOfOne(float1(R(3.0))) == 3 && sumOfColumn(R(float3(0, 1, 0))) + sumOfColumn(v) == 7\n"
        "    && sumOfVector(m) == 15 && sumOfVector(c) == 24 && all(firstTwo(c) == float2(7, 8)) && twiceOf(o) == 5 && twiceOf(m) == 8;",
        Only::Both,
        "float sumOfRow(float1x3 m, float k) { return m._m00 + m._m01 + m._m02 + k; }\n"
        "float sumOfColumn(half3x1 m) { return m._m00 + m._m10 + m._m20; }\n"
        "float detOfOne(float1x1 m) { return determinant(m); }\n"
        "float sumOfVector(float3 v) { return v.x + v.y + v.z; }\nhalf2 firstTwo(half2 v) { return v; }\n"
        "float twiceOf(float1 x) { return x * 2; }\n"},
    // Comparisons whose operands are all written as constants: glslang
    // would fold them on the first elements only.
    {"ComparisonsOfConstantVectorsAndMatrices", "return !all(float2(1, 5) < float2(2, 3)) && any(float2(3, 1) < float2(2, 3))\n"
        "    && all(float3(1, 2, 3) <= float3(1, 2, 3)) && !any(float2(1, 2) > float2(1, 2)) && !all(float2(2, 1) >= float2(2, 3))\n"
        "    && !all(float2(1, 5) < 3) && any(float2(4, 1) < 3) && !all(3 > float2(1, 5))\n"
        "    && !all(abs(float2(0.5, 2) - float2(0.5, 0)) < 1e-3) && all(abs(normalize(float3(3, 0, 4)) - float3(0.6, 0, 0.8)) < 1e-6)\n"
        "    && any(float2x2(1, 2, 3, 4) == float2x2(1, 0, 3, 4)) && !all(float2x2(1, 2, 3, 4) == float2x2(1, 0, 3, 4))\n"
        "    && !all(float2x2(1, 2, 3, 4) < float2x2(2, 2, 4, 5)) && all(float2x2(1, 2, 3, 4) != float2x2(0, 0, 0, 0));"},
    // A parameter starts at the value its initialiser folds to.
    {"ParameterInitialValuesFromConstantExpressions",
        "return pv_twoPi == 6.28318 && pv_half == 0 && abs(pv_dir.z - 0.8) < 1e-6 && pv_dir.x == 0 && pv_root == 6\n"
        "    && all(pv_scaled == float3(1, 3, 5));",
        Only::Both,
        "float pv_twoPi = 3.14159 * 2; float pv_half = 1 / 2; float3 pv_dir = normalize(float3(0, 3, 4));\n"
        "float pv_root = sqrt(16.0) + max(1, 2); float3 pv_scaled = float3(1, 2, 3) * 2 - 1;\n"},
    // A compound assignment to an int computes in float and converts the
    // result; the float operand is not made whole first.
    {"IntCompoundAssignmentsWithFloats", "int x = RI(10); x *= 0.5; int y = RI(3); y += 1.5; y -= R(0.5); int z = 10; z /= R(2.5);\n"
        "int2 v = int2(RI(10), -7); v *= 0.5; uint u = 7; u *= R(0.5); int k = RI(4); k *= 2; k += 1; int n = RI(-3); n += 0.5;\n"
        "return x == 5 && y == 3 && z == 4 && v.x == 5 && v.y == -3 && u == 3 && k == 9 && n == -2;"},
    // A cast the program writes truncates before the compound assignment:
    // only glslang's own conversion of a float operand is corrected.
    {"IntCompoundAssignmentsWithCasts", "float x = R(0.75); int t = RI(5); t -= (int)x; int u = RI(5); u -= int(x);\n"
        "int w = RI(5); w -= (int)0.75; int m = RI(3); m *= (int)R(1.5); int d = RI(7); d /= (int)R(2.5);\n"
        "int e = RI(5); e += (int)(x + 1.5); int g = RI(5); g -= (int)x + 0.5; int h = RI(5); h -= ((int)x);\n"
        "uint q = 5; q -= (uint)R(0.75); int2 v = int2(RI(5), 9); v -= (int2)R(float2(0.75, 2.5));\n"
        "int f = RI(5); f -= floor(2.5); int s = RI(5); s *= -0.5;\n"
        "return t == 5 && u == 5 && w == 5 && m == 3 && d == 3 && e == 7 && g == 4 && h == 5 && q == 5\n"
        "    && v.x == 5 && v.y == 7 && f == 3 && s == -2;"},
    // A parameter whose initialiser names another parameter, a constant or
    // a function of the program, or a library function the front end does
    // not fold, starts at that initialiser's value.
    {"ParameterInitialisersNamingOthers", "return pr_twice == 4 && pr_scaled == 6 && pr_called == 3 && all(pr_dir == float3(1, 0, 0))\n"
        "    && pr_atan == 0 && pr_mixed[1] == R(7.0);",
        Only::Both,
        "static const float pr_k = 1.5; float pr_base = 2; float pr_twice = pr_base * 2; float pr_scaled = pr_k * 4;\n"
        "float pr_call(float x) { return x + 1; }\nfloat pr_called = pr_call(pr_base);\n"
        "float3 pr_dir = normalize(float3(pr_k, 0, 0)); float pr_atan = atan2(0, 1); float2 pr_mixed = { 1, pr_base + 5 };\n"},
    // A struct parameter starts at its initialiser, as HLSL and Cg give it.
    {"StructParameterInitialisers", "return all(sp_light.dir == float3(0, 0, 1)) && sp_light.power == R(8.0)\n"
        "    && sp_marked.power == 4 && sp_marked.dir.y == 2 && all(sp_flat.dir == float3(1, 0, 0)) && sp_flat.power == 2\n"
        "    && sp_lights[RI(1)].power == 6 && sp_lights[0].dir.x == 5;",
        Only::Both,
        "struct SpLight { float3 dir; float power; };\nSpLight sp_light = { float3(0, 0, 1), 8 };\n"
        "uniform SpLight sp_marked = { float3(1, 2, 3), 4 }; SpLight sp_flat = { 1, 0, 0, 2 };\n"
        "SpLight sp_lights[2] = { { float3(5, 0, 0), 1 }, { float3(0, 5, 0), 6 } };\n"},
    // Compared, these matrices give as many values as they have elements;
    // all() and any() must not see the padding (0 < 0 is false, 0 == 0 true).
    {"OneRowOrColumnComparisonsInAllAndAny", "float1x3 a = float1x3(R(1.0), 2, 3); float3x1 c = float3x1(1, 2, R(3.0));\n"
        "float1x1 s = float1x1(R(5.0));\n"
        "return all(a == float1x3(1, 2, 3)) && !any(a != float1x3(1, 2, 3)) && all(a < a + 1) && any(a > 2) && !any(a > 3)\n"
        "    && all(c >= 1) && !all(c > 1) && all(s + 1 == 6) && any(s == 5) && !any(s < 5) && all(a - 1 < c._m00 + 2);"},
    {"OneRowOrColumnMulWithVectors", "float3x1 c = float3x1(1, 1, R(1.0)); float1x3 r = float1x3(R(1.0), 2, 3);\n"
        "float3 v = R(float3(1, 2, 3)); float a = mul(v, c); float b = -mul(r, v) * 2 + 1; float1 d = mul(r, v);\n"
        "return a == 6 && b == -27 && d == 14 && mul(v, c).x == 6 && mul(r, v)[0] == 14 && (mul(v, c) + mul(r, v)).x == 20;"},
    {"OneRowOrColumnInLoops", "float1x1 w = float1x1(R(3.0)); int n = 0; while (all(w)) { w -= 1; n++; }\n"
        "float3x1 d = float3x1(R(1.0), 2, 3); int k = 0; do { d /= d; k++; } while (any(d - 1) && k < 5);\n"
        "float1x3 s = float1x3(0, 0, R(1.0)); for (int i = 0; i < 3; s += 1) ++i;\n"
        "return n == 3 && k == 1 && !any(s - float1x3(3, 3, 4));"},
    {"IntVectorComparisons", "int3 a = int3(RI(1), RI(2), RI(3));\n"
        "return all((a < 2) == bool3(true, false, false)) && all((a != 2) == bool3(true, false, true)) && all(a >= 1);"},
    {"HalfMatrices", "half2x2 m = R(half2x2(1, 2, 3, 4)); return (m * m)[1][1] == 16 && mul(m, m)[0][0] == 7 && (m / 2)[0][1] == 1;"},
    {"BoolVectorConversions", "float3 f = R(float3(0, 2, -1)); bool3 b = (bool3)f; int3 i = (int3)b;\n"
        "return all(b == bool3(false, true, true)) && all(i == int3(0, 1, 1));"},
    {"BoolPromotesInArithmetic", "bool t = RB(true); return t + t == 2 && t * 3 == 3 && RB(false) + 1 == 1;"},
    {"MatrixElementCompoundAssignment", "float2x2 m = R(float2x2(1, 2, 3, 4)); m._m00 += 5; m[1][1] *= 2; m._12 -= 1;\n"
        "return m._11 == 6 && m[1][1] == 8 && m[0][1] == 1;"},
    {"MatrixRowSwizzleWrite", "float2x2 m = 0; m[1].yx = R(float2(1, 2)); m[0].x = R(3.0);\n"
        "return m[1][0] == 2 && m[1][1] == 1 && m[0][0] == 3 && m[0][1] == 0;"},
    {"NonSquareMul", "float3x2 a = R(float3x2(1, 2, 3, 4, 5, 6)); float2x3 b = R(float2x3(1, 2, 3, 4, 5, 6));\n"
        "return all(mul(R(float3(1, 2, 3)), a) == float2(22, 28)) && all(mul(b, R(float3(1, 1, 1))) == float2(6, 15))\n"
        "    && mul(b, a)[1][0] == 49 && mul(a, b)[2][2] == 51;"},
    // ---- the standard library ----
    {"Abs", "return abs(R(-2.5)) == 2.5 && all(abs(R(float3(-1, 0, 2))) == float3(1, 0, 2));"},
    {"Abs", "return abs(RI(-3)) == 3;"},
    {"Abs", "return abs(R(float2x2(-1, 2, -3, 4)))[1][0] == 3;"},
    {"IntFormsOfTheLibrary", "int3 a = int3(RI(1), RI(2), RI(3)); int2 b = int2(RI(-4), RI(5));\n"
        "return dot(a, a) == 14 && all(sign(b) == int2(-1, 1)) && all(abs(b) == int2(4, 5)) && all(max(b, 0) == int2(0, 5))\n"
        "    && clamp(RI(-4), -2, 2) == -2 && min(RI(-4), 1) == -4 && lerp(RI(2), 4, 0.5) == 3\n"
        "    && all(mul(int2(RI(1), RI(2)), float2x2(1, 2, 3, 4)) == float2(7, 10));"},
    {"BoolVectorSelect", "bool3 c = bool3(RB(true), RB(false), RB(true)); return all((c ? float3(1, 2, 3) : float3(4, 5, 6)) == float3(1, 5, 3));"},
    {"Acos", "return near(acos(R(0.5)), 1.0471976) && near(acos(R(float2(1, -1))).y, 3.1415927);"},
    {"Asin", "return near(asin(R(0.5)), 0.5235988);"},
    {"AsinAcosNearOne", "return near(asin(R(1.0)), 1.5707964) && near(asin(R(-0.999)), -1.5260712) && near(acos(R(0.999)), 0.04472509)\n"
        "    && near(acos(R(-1.0)), 3.1415927) && acos(R(1.0)) == 0 && asin(R(0.0)) == 0;"},
    {"Atan", "return near(atan(R(1.0)), 0.7853982);"},
    {"Atan2", "return near(atan2(R(1.0), R(-1.0)), 2.3561945);"},
    {"Atan2", "return near(atan2(R(-2.0), R(0.0)), -1.5707964);"},
    {"Trigonometry", "float s, c; sincos(R(0.5), s, c); float2 vs, vc; sincos(R(float2(0, 1)), vs, vc);\n"
        "return near(sin(R(0.5)), 0.47942554) && near(cos(R(1.0)), 0.5403023) && near(tan(R(0.5)), 0.5463025)\n"
        "    && near(s, 0.47942554) && near(c, 0.87758255) && vs.x == 0 && near(vc.y, 0.5403023);"},
    {"Hyperbolic", "return near(sinh(R(1.0)), 1.1752012) && near(cosh(R(1.0)), 1.5430806) && near(tanh(R(0.5)), 0.46211716);"},
    {"Rounding", "return ceil(R(-1.5)) == -1 && ceil(R(1.2)) == 2 && floor(R(-1.5)) == -2 && floor(R(1.7)) == 1\n"
        "    && trunc(R(-2.7)) == -2 && trunc(R(2.7)) == 2 && round(R(2.4)) == 2 && round(R(-2.6)) == -3\n"
        "    && frac(R(-1.25)) == 0.75 && frac(R(2.5)) == 0.5 && all(floor(R(float2(-0.5, 0.5))) == float2(-1, 0));"},
    {"RoundHalfwayToEven", "return round(R(0.5)) == 0 && round(R(1.5)) == 2 && round(R(2.5)) == 2 && round(R(-0.5)) == 0\n"
        "    && round(R(-1.5)) == -2 && round(R(-2.5)) == -2 && round(R(3.5)) == 4 && round(R(0.49999997)) == 0\n"
        "    && all(round(R(float3(0.5, 1.5, -2.5))) == float3(0, 2, -2)) && round(R(float2x2(2.5, 3.5, -3.5, 0.6)))[1][0] == -4;",
        Only::D3D9},
    {"RoundHalfwayUp", "return round(R(0.5)) == 1 && round(R(1.5)) == 2 && round(R(2.5)) == 3 && round(R(-0.5)) == 0\n"
        "    && round(R(-1.5)) == -1 && round(R(-2.5)) == -2 && round(R(-2.6)) == -3 && round(R(0.25)) == 0\n"
        "    && all(round(R(float3(0.5, 1.5, -2.5))) == float3(1, 2, -2)) && round(R(float2x2(2.5, 3.5, -3.5, 0.6)))[1][0] == -3;",
        Only::Cg},
    {"ClampSaturateMinMax", "return clamp(R(5.0), 1, 3) == 3 && all(clamp(R(float3(-1, 2, 9)), 0, 4) == float3(0, 2, 4))\n"
        "    && saturate(R(-1.0)) == 0 && saturate(R(2.0)) == 1 && saturate(R(0.25)) == 0.25\n"
        "    && all(saturate(R(float2(-3, 0.5))) == float2(0, 0.5)) && max(R(1.0), 2) == 2 && min(R(1.0), 2) == 1\n"
        "    && all(min(R(float2(1, 5)), float2(3, 2)) == float2(1, 2)) && max(RI(-3), RI(2)) == 2;"},
    {"Cross", "return all(cross(R(float3(1, 0, 0)), float3(0, 1, 0)) == float3(0, 0, 1))\n"
        "    && all(cross(R(float3(1, 2, 3)), R(float3(4, 5, 6))) == float3(-3, 6, -3));"},
    {"D3DColorToUByte4", "int4 c = D3DCOLORtoUBYTE4(R(float4(1, 0.5, 0.25, 1))); return all(c == int4(63, 127, 255, 255));",
        Only::D3D9},
    {"DegreesRadians", "return near(degrees(R(3.1415927)), 180) && near(radians(R(180.0)), 3.1415927);"},
    {"Determinant", "return determinant(R(float2x2(1, 2, 3, 4))) == -2 && determinant(R(float3x3(2, 0, 0, 0, 3, 0, 0, 0, 4))) == 24;"},
    {"DistanceDotLength", "return distance(R(float2(0, 0)), float2(3, 4)) == 5 && dot(R(float3(1, 2, 3)), float3(4, 5, 6)) == 32\n"
        "    && length(R(float3(2, 3, 6))) == 7 && dot(R(2.0), R(3.0)) == 6;"},
    {"Dst", "return all(dst(R(float4(9, 2, 3, 9)), R(float4(9, 5, 9, 7))) == float4(1, 10, 3, 7));"},
    {"Exponentials", "return near(exp(R(1.0)), 2.7182817) && exp(R(0.0)) == 1 && exp2(R(3.0)) == 8 && exp2(R(-1.0)) == 0.5\n"
        "    && near(log(R(2.7182817)), 1) && log(R(1.0)) == 0 && near(log2(R(8.0)), 3) && near(log10(R(1000.0)), 3)\n"
        "    && near(pow(R(2.0), 10), 1024) && near(pow(R(4.0), 0.5), 2) && near(sqrt(R(16.0)), 4) && near(rsqrt(R(4.0)), 0.5);"},
    {"FaceforwardReflectRefract", "float3 n = R(float3(0, 0, 1));\n"
        "return all(faceforward(n, n, n) == float3(0, 0, -1)) && all(faceforward(n, -n, n) == n)\n"
        "    && all(reflect(R(float2(1, -1)), float2(0, 1)) == float2(1, 1))\n"
        "    && all(refract(R(float3(0, -1, 0)), float3(0, 1, 0), 1.0) == float3(0, -1, 0));"},
    {"Fmod", "return fmod(R(-5.5), 2.0) == -1.5 && fmod(R(5.5), R(-2.0)) == 1.5 && fmod(R(7.0), 2.5) == 2.0\n"
        "    && all(fmod(R(float3(-5.5, 5.5, -1.0)), float3(2, 2, 3)) == float3(-1.5, 1.5, -1))\n"
        "    && fmod(R(float2x2(-3, 3, 5, -5)), float2x2(2, 2, 3, 3))[1][1] == -2;"},
    {"FmodOfTheTestVector", "float x = -5.5 + g_testVector.x; return fmod(x, 2.0) == -1.5;"},
    {"Frexp", "float e; float m = frexp(R(12.0), e); float e2; float m2 = frexp(R(-3.0), e2); float e3; float m3 = frexp(R(0.25), e3);\n"
        "float e4; float m4 = frexp(R(0.0), e4); float2 ve; float2 vm = frexp(R(float2(1, 5)), ve);\n"
        "return m == 0.75 && e == 4 && m2 == -0.75 && e2 == 2 && m3 == 0.5 && e3 == -1 && m4 == 0 && e4 == 0\n"
        "    && all(vm == float2(0.5, 0.625)) && all(ve == float2(1, 3));"},
    {"Ldexp", "return ldexp(R(1.5), 3.0) == 12.0 && ldexp(R(1.0), R(-2.0)) == 0.25 && all(ldexp(R(float2(1, 3)), float2(1, 2)) == float2(2, 12));"},
    {"Lerp", "return lerp(R(2.0), 4, 0.25) == 2.5 && all(lerp(R(float2(0, 10)), float2(10, 20), 0.5) == float2(5, 15))\n"
        "    && all(lerp(R(float2(0, 10)), float2(10, 20), float2(0, 1)) == float2(0, 20));"},
    {"Lit", "return all(lit(R(1.0), R(0.5), R(2.0)) == float4(1, 1, 0.25, 1)) && all(lit(R(-1.0), 0.5, 2.0) == float4(1, 0, 0, 1))\n"
        "    && all(lit(R(0.5), R(-0.5), 2.0) == float4(1, 0.5, 0, 1)) && lit(R(1.0), 0.5, 2.0).z == 0.25;"},
    // The two libraries differ where n.l is 0.
    {"LitAtGrazingLightD3D9", "return all(lit(R(0.0), R(0.5), R(2.0)) == float4(1, 0, 0.25, 1));", Only::D3D9},
    {"LitAtGrazingLightCg", "return all(lit(R(0.0), R(0.5), R(2.0)) == float4(1, 0, 0, 1));", Only::Cg},
    {"ModfVectors", "float2 ip; float2 f = modf(R(float2(-2.5, 1.25)), ip); return all(f == float2(-0.5, 0.25)) && all(ip == float2(-2, 1));"},
    {"LengthOfScalars", "return length(R(-3.0)) == 3 && distance(R(1.0), R(4.0)) == 3;"},
    {"Modf", "float ip; float f = modf(R(-2.5), ip); float ip2; float f2 = modf(R(2.75), ip2);\n"
        "return f == -0.5 && ip == -2 && f2 == 0.75 && ip2 == 2;"},
    {"NormalizePow", "return all(abs(normalize(R(float3(3, 0, 4))) - float3(0.6, 0, 0.8)) < 1e-6) && pow(R(3.0), 2.0) > 8.999;"},
    {"Sign", "return sign(R(-2.5)) == -1 && sign(R(0.0)) == 0 && sign(R(3.0)) == 1 && all(sign(R(float2(-0.5, 4))) == float2(-1, 1));"},
    {"SmoothstepStep", "return smoothstep(R(0.0), 1, 0.5) == 0.5 && smoothstep(R(0.0), 2, 0.5) == 0.15625 && smoothstep(0, 1, R(2.0)) == 1\n"
        "    && step(R(1.0), 2) == 1 && step(R(2.0), 1) == 0 && step(R(1.0), 1) == 1 && all(step(1, R(float2(0, 3))) == float2(0, 1));"},
    {"Transpose", "float3x2 t = transpose(R(float2x3(1, 2, 3, 4, 5, 6)));\n"
        "return t[0][0] == 1 && t[0][1] == 4 && t[1][0] == 2 && t[2][1] == 6;"},
    {"AllOfFloats", "return all(R(float3(1, 1, 1))) && all(R(5.0)) && !all(R(float2(1, 0))) && all(R(float2x2(1, 2, 3, 4)))\n"
        "    && !all(R(float2x2(1, 0, 3, 4))) && !all(R(0.0)) && all(R(float4(-1, 2, 0.5, 1e-6)));"},
    {"AnyOfFloats", "return any(R(-0.5)) && any(R(float2(0, 2))) && any(R(float3(0, 0, 1e-6))) && !any(R(float3(0, 0, 0)))\n"
        "    && any(R(float2x2(0, 0, 0, 1))) && !any(R(float3x2(0, 0, 0, 0, 0, 0))) && !any(R(0.0));"},
    {"AnyAllOfIntsAndBools", "return all(int2(RI(1), RI(-1))) && !all(int2(RI(1), RI(0))) && any(RI(3)) && !any(RI(0))\n"
        "    && any(bool2(RB(false), RB(true))) && !all(bool2(RB(false), RB(true))) && all(RB(true)) && !any(RB(false));"},
    {"AnyAllOfTheTestVector", "float three = g_testVector.w; return any(three) && all(three) && !all(g_testVector)\n"
        "    && any(g_testMatrix) && !all(g_testMatrix);"},
    {"NanAndInfinity", "float z = R(0.0); float inf = 1 / z; float nan = z / z;\n"
        "return isnan(nan) && !isnan(R(1.0)) && isinf(inf) && isinf(-inf) && !isinf(R(1.0)) && isfinite(R(1.0))\n"
        "    && !isfinite(inf) && all(isnan(float2(nan, 1)) == bool2(true, false));"},
    {"ModfWholePartIntoOtherTypes", "int ip; float f = modf(R(-2.5), ip); int2 ip2; float2 f2 = modf(R(float2(3.75, -1.5)), ip2);\n"
        "bool b; float g = modf(R(0.5), b); uint u; float h = modf(R(7.25), u);\n"
        "return f == -0.5 && ip == -2 && all(f2 == float2(0.75, -0.5)) && all(ip2 == int2(3, -1)) && g == 0.5 && !b\n"
        "    && h == 0.25 && u == 7;"},
    {"FlatArrayInitializers", "float2 a[2] = {R(1.0), 2, 3, 4}; float2x2 m[2] = {1, 2, 3, R(4.0), 5, 6, 7, 8};\n"
        "int3 i[1] = {RI(-1), 0, 1};\n"
        "return all(a[1] == float2(3, 4)) && a[0].x == 1 && m[0][1][1] == 4 && m[0][0][1] == 2 && m[1][1][0] == 7\n"
        "    && all(i[0] == int3(-1, 0, 1));"},
    {"CgFixedMatrices", "fixed1x3 r = fixed1x3(R(1.0), 2, 3); fixed3x1 c = fixed3x1(4, R(5.0), 6); half1x2 h = half1x2(R(7.0), 8);\n"
        "fixed2x2 m = fixed2x2(1, 2, 3, R(4.0));\n"
        "return r._m02 == 3 && c._m10 == 5 && mul(r, c)._m00 == 32 && h._m01 == 8 && m._m11 == 4 && fixed(R(0.5)) == 0.5;",
        Only::Cg},
    // A static variable without an initialiser starts at zero, whatever its type.
    {"StaticLocalsStartAtZero", "static float t; static float4 v; static float a[3]; static int i; static bool b;\n"
        "static float2x2 m; t += R(1.0);\n"
        "return t == 1 && all(v == 0) && a[2] == 0 && i == 0 && !b && m[1][1] == 0;"},
    // A scalar cast to a matrix fills every element, also an integer or bool constant.
    {"ScalarCastToMatrix", "float2x2 a = (float2x2)RI(2); float3x3 b = (float3x3)RB(true); float2x3 c = (float2x3)RI(-3);\n"
        "float4x4 z = (float4x4)RI(0); float2x2 f = (float2x2)R(1.5); float2x2 u = (float2x2)2u;\n"
        "return a[0][1] == 2 && a[1][0] == 2 && a[1][1] == 2 && b[2][0] == 1 && b[1][1] == 1 && c[1][2] == -3 && c[0][1] == -3\n"
        "    && z[3][3] == 0 && f[1][0] == 1.5 && u[0][1] == 2;"},
    // ---- matrices of bool, int and uint ----
    {"MatrixComparisonsAreElementwise", "float2x2 a = R(float2x2(1, 2, 3, 4)), b = float2x2(1, 5, 3, 0);\n"
        "bool2x2 e = a == b; bool2x2 l = a < b; bool2x2 g = a >= R(3.0);\n"
        "return e[0][0] && !e[0][1] && e._m10 && !e._22 && !l[0][0] && l[0][1] && !l._21 && !l._m11 && !g[0][1] && g[1][0]\n"
        "    && all(a == a) && !all(a == b) && any(a == b) && !any(a > 4) && all(a >= 1) && any(a != b) && !any(a != a)\n"
        "    && all((a <= b) == bool2x2(true, true, true, false)) && !all(a > b != (a > b));"},
    {"MatrixComparisonIdioms", "float3x3 m = R(float3x3(2, 0, 0, 0, 2, 0, 0, 0, 2)); float3x3 inv = float3x3(0.5, 0, 0, 0, 0.5, 0, 0, 0, 0.5);\n"
        "float4x4 t = g_testMatrix;\n"
        "return all(abs(mul(m, inv) - float3x3(1, 0, 0, 0, 1, 0, 0, 0, 1)) < 1e-5) && !any(m - m != 0) && !all(m != 0)\n"
        "    && any(m > 1.5) && all(t == g_testMatrix) && !all(t == 1) && any(t == 15) && !any(t < 0);"},
    {"MatrixLogicalOperators", "float2x2 a = R(float2x2(1, 5, 1, 5)), b = 2; int2x2 m = int2x2(RI(0), 1, 2, 0);\n"
        "bool2x2 c = a < b && b > a; bool2x2 d = a > b || a == 1; bool2x2 e = !(a < b); bool2x2 n = !m;\n"
        "return c[0][0] && !c[0][1] && c._21 && !c._22 && d._11 && d._12 && d._21 && d._22 && !e[0][0] && e[0][1]\n"
        "    && n[0][0] && !n[0][1] && !n[1][0] && n[1][1] && any(a < b && a > 0) && !all(a < b && a > 0) && all(a < b || a > 4);"},
    {"HalfMatrixComparisons", "half2x2 h = R(half2x2(1, 2, 3, 4)); bool2x2 e = h == 2;\n"
        "return all(h <= 4) && any(h == 2) && !any(h > 4) && e._12 && !e._11;"},
    {"CgFixedMatrixComparisons", "fixed2x2 a = fixed2x2(R(1.0), 2, 3, 4); fixed3x3 b = R(0.5); bool3x3 c = b > 0.25;\n"
        "return all(a == a) && any(a > 3) && !any(a > 4) && c[0][0] && c[2][1];", Only::Cg},
    {"MatrixComparisonChoosesElementwise", "float2x2 a = R(float2x2(1, 2, 3, 4)), b = float2x2(4, 3, 2, 1);\n"
        "float2x3 v = R(float2x3(1, -2, 3, -4, 5, -6)); float2x2 c = (a > b) ? a : b; float2x3 d = (v < 0) ? R(0.0) : 1;\n"
        "return c[0][0] == 4 && c[0][1] == 3 && c[1][0] == 3 && c[1][1] == 4 && d[0][0] == 1 && d[0][1] == 0 && d._23 == 0\n"
        "    && d._m12 == 0 && d._m10 == 0 && d._22 == 1;"},
    {"BoolMatrices", "bool2x3 b = bool2x3(RB(true), false, true, false, false, RB(true)); bool2x2 s = RB(true);\n"
        "bool3x3 f = (bool3x3)R(float3x3(1, 0, -2, 0, 0.5, 0, 0, 0, 3)); b[1][0] = RB(true); b._m01 = true;\n"
        "bool2x2 n = notBoolMatrix(bool2x2(RB(true), false, false, true)); int2x3 i = (int2x3)b; float2x3 x = b;\n"
        "return b[0][0] && b[0][1] && b[1][0] && !b._22 && b._23 && all(b[0] == bool3(true, true, true)) && s[1][0]\n"
        "    && s._m01 && f[0][2] && !f._m01 && f[1][1] && all(f[2] == bool3(false, false, true)) && !n[0][0] && n._12\n"
        "    && n[1][0] && !n._m11 && i[0][1] == 1 && i._22 == 0 && x[1][2] == 1 && x._m11 == 0 && all(f != 0 == f);"},
    {"IntMatrixArithmetic", "int2x2 m = int2x2(RI(7), -7, 8, RI(3)); int2x2 d = m / 2; int2x2 r = m % int2x2(2, 2, -3, 2);\n"
        "int2x2 q = int2x2(RI(-9), 9, 9, 9); q /= 2; int2x2 p = RI(9); p %= int2x2(4, -4, 5, 9); uint2x2 u = uint2x2(7, 8, 9, RI(10));\n"
        "return d[0][0] == 3 && d[0][1] == -3 && d._21 == 4 && d._m11 == 1 && r[0][0] == 1 && r[0][1] == -1 && r[1][0] == 2\n"
        "    && r[1][1] == 1 && all(q == int2x2(-4, 4, 4, 4)) && all(p == int2x2(1, 1, 4, 0)) && all((m * m)[0] == int2(49, 49))\n"
        "    && all(m + 1 == int2x2(8, -6, 9, 4)) && all(-m == int2x2(-7, 7, -8, -3)) && (m * 0.5)[0][0] == 3.5\n"
        "    && all(twiceIntMatrix(m) == int2x2(14, -14, 16, 6)) && all(u / 3 == uint2x2(2, 2, 3, 3)) && all(u % 4 == uint2x2(3, 0, 1, 2));"},
    {"IntMatrixRemainderForms", "int2x2 m = int2x2(RI(7), -7, 8, 3); uint2x2 u = uint2x2(7, 8, 9, RI(10));\n"
        "return all(m % 2 == int2x2(1, -1, 0, 1)) && (m % 2.5)[0][1] == -2 && (m % R(2.5))[0][0] == 2\n"
        "    && all(u % 4u == uint2x2(3, 0, 1, 2)) && all(m % RI(-3) == int2x2(1, -1, 2, 0));"},
    {"MatrixComparisonsInLoopsAndCalls", "float2x2 m = R(float2x2(1, 2, 3, 4)); int n = 0;\n"
        "while (any(m > 0)) { m -= 1; n++; }\n"
        "int k = 0; for (int i = 0; all(m < 1) && i < 10; i++) { m += 1; k++; }\n"
        "bool c = any(twiceIntMatrix(int2x2(RI(1), 2, 3, 4)) == 8);\n"
        "return n == 4 && k == 1 && c && m[0][0] == -2;"},
    {"IntMatrixCompoundAssignment", "int2x2 m = int2x2(RI(1), 2, 3, 4); m *= m; m *= 2; m += R(0.5); m -= int2x2(1, 1, 1, 1);\n"
        "int2x2 n = int2x2(RI(7), -7, 9, 3); n /= int2x2(2, 2, -4, 2); n[1] *= 3; n._m00 %= RI(2);\n"
        "int2x2 a[2]; a[0] = int2x2(RI(1), 2, 3, 4); int i = 0; a[i++] += RI(1);\n"
        "return all(m == int2x2(1, 7, 17, 31)) && all(n == int2x2(1, -3, -6, 3)) && all(a[0] == int2x2(2, 3, 4, 5)) && i == 1;"},
    {"IntMatrixProducts", "int2x2 m = int2x2(RI(1), 2, 3, 4); int2x3 n = int2x3(1, 0, RI(-1), 2, 1, 0); uint2x2 u = uint2x2(1, 2, 3, RI(4));\n"
        "float3x2 f = R(float3x2(1, 2, 3, 4, 5, 6)); int2x2 p = mul(m, m); int2x3 q = mul(m, n); float2x2 g = mul(n, f);\n"
        "float1 s = R(float1(3)); float2x2 a = mul(s, float2x2(1, 2, 3, 4));\n"
        "return all(p == int2x2(7, 10, 15, 22)) && all(q[0] == int3(5, 2, -1)) && all(mul(int2(RI(1), 1), m) == int2(4, 6))\n"
        "    && all(mul(m, int2(1, RI(-1))) == int2(-1, -1)) && all(g == float2x2(-4, -4, 5, 8)) && mul(u, u)[1][0] == 15\n"
        "    && a[1][1] == 12 && !all(float2(1, 5) < float2(2, 3));"},
    {"IntMatrixElementsInControlFlow", "int2x2 m = int2x2(RI(1), 2, 3, RI(4)); int n = 0;\n"
        "switch (m[1][1]) { case 4: n = 1; break; default: n = 2; }\n"
        "int k = 0; for (int i = 0; i < 3; i++) { switch (m[0].y) { case 2: k++; break; } }\n"
        "while (m[0][0] < 3) { m[0][0]++; } bool2x2 b = m > 2; int t = 0; if (b[1][0]) t = 5;\n"
        "return n == 1 && k == 3 && m._11 == 3 && (b._12 ? 1 : 2) == 2 && t == 5;"},
    {"NonFloatMatricesInInitializerLists", "MatrixRecord t = { R(1.5), { int2x2(1, 2, 3, 4), int2x2(5, 6, 7, RI(8)) },\n"
        "    bool3x3(true, false, true, false, true, false, true, false, RB(true)), float2(9, 10) };\n"
        "MatrixRecord k = { 1.5, { int2x2(1, 2, 3, 4), int2x2(5, 6, 7, 8) }, bool3x3(0, 1, 0, 0, 0, 0, 0, 0, 0), float2(9, 10) };\n"
        "int2x2 arr[2] = { int2x2(-1, -2, -3, -4), int2x2(9, 8, 7, 6) };\n"
        "return t.f == 1.5 && t.m[1]._21 == 7 && t.m[0][0][1] == 2 && t.b[2][2] && !t.b[0][1] && t.v.y == 10 && t.m[1][1][1] == 8\n"
        "    && arr[1][1][1] == 6 && arr[0]._12 == -2 && k.m[1][1][1] == 8 && k.b[0][1] && !k.b._11 && k.f == 1.5 && k.v.x == 9;"},
    {"IntMatrixConversions", "int2x2 s = RI(5); int2x2 c = (int2x2)R(float2x2(-2.7, 2.7, -0.5, 3.9)); float2x2 f = (float2x2)c;\n"
        "bool2x2 b = (bool2x2)int2x2(RI(0), 2, -1, 0); int2x2 fromBool = (int2x2)b; int3x3 big = RI(2); int2x2 small = (int2x2)big;\n"
        "int2x2 cut = (int2x2)int3x3(RI(1), 2, 3, 4, 5, 6, 7, 8, 9); float2x2 mixed = c + R(0.5);\n"
        "return s[1][0] == 5 && s._12 == 5 && all(c == int2x2(-2, 2, 0, 3)) && f[0][0] == -2 && f._22 == 3 && !b[0][0] && b[0][1]\n"
        "    && b._21 && !b._m11 && all(fromBool == int2x2(0, 1, 1, 0)) && small[1][1] == 2 && all(cut == int2x2(1, 2, 4, 5))\n"
        "    && mixed[0][0] == -1.5 && mixed[1][1] == 3.5;"},
    {"IntMatrixVariables", "int2x2 m = int2x2(RI(1), 2, 3, 4); m._m11 = 10; m[0] = int2(RI(5), 6); m._21 += 2; m[0][1]++;\n"
        "static int3x3 k = int3x3(1, 2, 3, 4, 5, 6, 7, 8, 9); IntMatrices st; st.m = m; st.b = m > 5; int2x2 a[2]; a[1] = m;\n"
        "a[1][0][1] = RI(-5); int2 row = m[1]; int e = m._m10; m[1][0] = R(2.9);\n"
        "return m[0][0] == 5 && m[0][1] == 7 && m._m11 == 10 && m._21 == 2 && k[2][0] == 7 && k._m12 == 6 && st.m[1][1] == 10\n"
        "    && st.b[0][1] && !st.b[0][0] && a[1]._m01 == -5 && a[1][1][1] == 10 && all(row == int2(5, 10)) && e == 5;"},
    // Static globals are initialised in order before the entry runs, also by
    // calls of the program's functions (one defined just before, one that
    // calls others, one declared first and defined later), and so is a
    // parameter whose initialiser calls one.
    {"GlobalInitialisersCallFunctions", "return gi_a == 16 && gi_b == 257 && gi_c == 514 && gi_d == 4 && gi_sq(R(5.0)) == 25\n"
        "    && gi_uniform == 4;",
        Only::Both,
        "float gi_sq(float x) { return x * x; }\nfloat gi_quad(float x) { return gi_sq(x) * gi_sq(x); }\n"
        "static float gi_a = gi_quad(R(2.0));\nstatic const float gi_b = gi_sq(gi_a) + 1;\nstatic float gi_c = gi_b * 2;\n"
        "float gi_late(float x);\nstatic float gi_d = gi_late(R(3.0));\nfloat gi_late(float x) { return x + 1; }\n"
        "float gi_uniform = gi_sq(2);\n"},
    // A one-component vector is the scalar it holds: mul() with a matrix
    // scales every element, with a vector every component.
    {"MulOfOneComponentVector", "float1 s = R(float1(3)); float2x2 m = R(float2x2(1, 2, 3, 4)); int1 i = RI(int1(2));\n"
        "float2x2 a = mul(s, m), b = mul(m, s); float3x4 c = mul(i, float3x4(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12));\n"
        "float1x3 r = mul(s, float1x3(1, 2, 3)); half1 h = R(half1(0.5));\n"
        "return a[0][0] == 3 && a[0][1] == 6 && a[1][0] == 9 && a[1][1] == 12 && all(b[1] == float2(9, 12))\n"
        "    && c[0][0] == 2 && c[2][3] == 24 && c[1][2] == 14 && r._m00 == 3 && r._m02 == 9 && mul(h, m)[1][1] == 2\n"
        "    && all(mul(s, float2(1, 2)) == float2(3, 6)) && all(mul(float2(1, 2), s) == float2(3, 6)) && mul(s, float1(2)) == 6;"},
    // A float constant cast to a matrix fills every element too.
    {"FloatConstantCastToMatrix", "float4x3 a = (float4x3)-0.5; float1x3 u = (float1x3)2.5; float3x1 v = (float3x1)1.25;\n"
        "half2x2 h = (half2x2)0.75; static const float2x2 k = (float2x2)(1.5 + 2.5);\n"
        "return a[3][0] == -0.5 && a[0][2] == -0.5 && a[2][1] == -0.5 && u._m00 == 2.5 && u._m02 == 2.5 && v._m20 == 1.25\n"
        "    && h[0][1] == 0.75 && k[1][0] == 4 && k[0][1] == 4;"},
    {"MatrixFormsOfTheLibrary", "float2x2 m = R(float2x2(-1.5, 4, 0.25, -9));\n"
        "return abs(m)[0][0] == 1.5 && floor(m)[0][0] == -2 && saturate(m)[0][1] == 1 && frac(m)[1][0] == 0.25\n"
        "    && sqrt(abs(m))[1][1] == 3 && max(m, 0)[1][1] == 0 && lerp(m, 0, 1)[0][1] == 0 && sign(m)[1][1] == -1;"},
    // ---- statements as each dialect scopes and checks them ----
    // Direct3D 9 declares a loop's variable in the block around the loop:
    // it is read after the loop, and a second loop declaring it again (with
    // a warning) goes on with the same variable.
    {"LoopVariableVisibleAfterItsLoop", "float s = 0;\n"
        "for (int i = RI(0); i < RI(4); i++) s += i;\nint j = i;\n"
        "[unroll] for (int i = RI(1); i < 3; i++) { s += i; }\n"
        "return j == 4 && i == 3 && s == 9;", Only::D3D9},
    // Cg scopes it to the loop: an outer variable of that name is untouched.
    {"LoopVariableScopedToItsLoop", "int i = RI(7); float s = 0;\n"
        "for (int i = RI(0); i < RI(4); i++) s += i;\nreturn i == 7 && s == 6;", Only::Cg},
    // Functions whose every path ends in a return through loops and
    // switches that only end there.
    {"EveryPathReturns", "return rp_firstAbove(R(0.25)) == 3.25 && rp_pick(RI(1)) == 11 && rp_pick(RI(7)) == 12\n"
        "    && rp_twice(R(1.5)) == 3 && rp_sign(R(-2.0)) == -1 && rp_sign(R(0.0)) == 0;", Only::Both,
        "float rp_firstAbove(float x) { for (;;) { if (x > 2.5) return x; x += 1; } }\n"
        "int rp_pick(int i) { switch (i) { case 0: return 10; case 1: return 11; default: return 12; } }\n"
        "float rp_twice(float x) { do { return x * 2; } while (x > 0); }\n"
        "float rp_sign(float x) { if (x > 0) return 1; else if (x < 0) { return -1; } else return 0; }\n"},
    // A comparison of matrices of one row or one column kept as a vector of
    // bool of as many elements, as HLSL converts the bool matrix it gives.
    {"UnitMatrixComparisonKeptAsAVector", "float1x3 a = R(float1x3(1, 2, 3)); float3x1 c = R(float3x1(1, 2, 3));\n"
        "float3x1 d = R(float3x1(0, 5, 3)); bool3 k = a < 2; bool3 e; e = c == d; bool3 f = a >= float1x3(1, 5, 2);\n"
        "return all(k == bool3(true, false, false)) && all(e == bool3(false, false, true))\n"
        "    && all(f == bool3(true, false, true)) && um_allOfThree(c < 4) && !um_allOfThree(c < 3);", Only::Both,
        "bool um_allOfThree(bool3 b) { return b.x && b.y && b.z; }\n"},
    // Parameters holding matrices of int, uint and bool: float matrices of
    // GL, given their values by the parameter store.
    {"UniformIntAndBoolMatrices", "int i = RI(1); int2x3 twice = um_a * 2; int2x3 third = um_a / 3;\n"
        "return all(um_a[i] == int3(4, 5, -6)) && twice[1][2] == -12 && third[1][1] == 1 && third[1][2] == -2\n"
        "    && um_b[0][0] && !um_b[0][1] && um_b[2][1] && !um_b[i][0] && um_arr[i][1][0] == 7 && um_arr[0][0][1] == 2\n"
        "    && !um_pack.m[0][0] && um_pack.f == 0 && um_u[1][1] == 10 && um_zero[1][0] == 0;", Only::Both,
        "int2x3 um_a = int2x3(1, -2, 3, 4, 5, -6);\nbool3x2 um_b = bool3x2(true, false, false, true, true, true);\n"
        "int2x2 um_arr[2] = { int2x2(1, 2, 3, 4), int2x2(5, 6, 7, 8) };\nstruct um_Pack { float f; bool2x2 m; };\n"
        "um_Pack um_pack;\nuint2x2 um_u = uint2x2(7, 8, 9, 10);\nint2x2 um_zero;\n"},
    // int, uint and bool matrices of one row or one column: exact integers
    // and bools, their padding never seen, also after the lowering of
    // non-float matrices.
    {"IntOneRowAndOneColumnMatrices", "int1x3 a = int1x3(RI(1), 2, 3); int3x1 c = int3x1(4, RI(5), 6); int1x1 o = int1x1(RI(-7));\n"
        "uint1x2 u = uint1x2(RI(7), 9); int1x3 d = a / 2; int1x3 e = -a + 1; int3x1 m = c % 4; a += 1; c *= 2; int1x1 p = o; p++;\n"
        "return all(a == int1x3(2, 3, 4)) && all(c == int3x1(8, 10, 12)) && o._m00 == -7 && p._m00 == -6 && u._m01 == 9\n"
        "    && all(u / 2 == uint1x2(3, 4)) && all(d == int1x3(0, 1, 1)) && all(e == int1x3(0, -1, -2)) && all(m == int3x1(0, 1, 2))\n"
        "    && a[0][2] == 4 && c._31 == 12 && all(a) && !any(a - a) && any(c > 11) && !any(c > 12) && all(o) && !all(o + 7);"},
    {"BoolOneRowAndOneColumnMatrices", "bool1x2 b = bool1x2(RB(true), false); bool3x1 c = bool3x1(RB(true), true, RB(false));\n"
        "bool1x1 o = bool1x1(RB(true)); bool1x2 n = !b; bool1x2 both = b && n; bool1x2 either = b || n;\n"
        "bool3x1 i = (bool3x1)int3x1(RI(0), 2, -1); bool1x2 k = int2(RI(0), 3);\n"
        "return b._m00 && !b._m01 && any(b) && !all(b) && all(either) && !any(both) && all(n == bool1x2(false, true))\n"
        "    && o._m00 && all(o) && any(c) && !all(c) && all(i == bool3x1(false, true, true)) && c[1][0] && !k._m00 && k._m01;"},
    {"IntOneRowOrColumnConversionsAndCalls", "int1x3 a = int1x3(RI(1), 2, 3); int3 v = a; int1x3 w = int3(9, RI(8), 7);\n"
        "int3x1 c = v + 1; float1x3 f = a; int1x3 t = (int1x3)R(float1x3(-1.5, 2.5, 3.9)); int1 first = a;\n"
        "int1x3 arr[2] = { int1x3(1, 2, 3), int1x3(RI(4), 5, 6) }; ur_Record rec; rec.r = ur_twice(a); rec.b = bool2x1(RB(true), false);\n"
        "return all(v == int3(1, 2, 3)) && w._m01 == 8 && ur_sum(c) == 9 && all(ur_asVector(w) == int3(9, 8, 7)) && ur_sum(v) == 6\n"
        "    && f._m02 == 3 && all(t == int1x3(-1, 2, 3)) && arr[1]._m00 == 4 && all(rec.r == int1x3(2, 4, 6)) && rec.b._m00\n"
        "    && !rec.b._m10 && first == 1 && all(ur_twice(int3(RI(1), 0, 1)) == int1x3(2, 0, 2));",
        Only::Both,
        "struct ur_Record { int1x3 r; bool2x1 b; };\n"
        "int1x3 ur_twice(int1x3 m) { return m * 2; }\n"
        "int ur_sum(int3x1 c) { return c._m00 + c._m10 + c._m20; }\n"
        "int3 ur_asVector(int1x3 m) { return m; }\n"},
    {"IntOneRowOrColumnProducts", "int1x3 r = int1x3(RI(1), 2, 3); int3x1 c = int3x1(4, 5, RI(6)); int3x3 s = mul(c, r);\n"
        "return mul(r, c)._m00 == 32 && s._m22 == 18 && s._m01 == 8 && s._m10 == 5 && all(mul(r, int3x3(1, 0, 0, 0, 1, 0, 0, 0, RI(2))) == int1x3(1, 2, 6));"},
    {"IntOneRowOrColumnParametersAndChoices", "int k = RI(1); int1x3 a = int1x3(k, 2, 3); bool3 lt = a < 2;\n"
        "int3 pv = mul(a, int3x3(1, 0, 0, 0, 1, 0, 0, 0, RI(2))); int1x3 pick = k > 0 ? a : a * 2; int3x1 c = int3x1(4, 5, k);\n"
        "int r = mul(int3(1, 1, k), c); int s = mul(a, int3(1, 1, RI(1))); bool1x3 f = a == 2;\n"
        "return ur_row._m01 == 2 && all(ur_row == int1x3(1, 2, 3)) && ur_flags._m00 && !ur_flags._m10 && ur_one._m00 == 5\n"
        "    && all(lt == bool3(true, false, false)) && all(pv == int3(1, 2, 6)) && pick._m02 == 3 && mul(a, c)._m00 == 17\n"
        "    && r == 10 && s == 6 && ur_staticRow._m02 == -3 && !f._m00 && f._m01 && !f._m02;",
        Only::Both,
        "int1x3 ur_row = { 1, 2, 3 };\nbool2x1 ur_flags = { true, false };\nuint1x1 ur_one = 5;\n"
        "static const int1x3 ur_staticRow = int1x3(-1, -2, -3);\n"},
    // Such a matrix in an expression given to a vector or a scalar parameter
    // converts as a variable of it does.
    {"OneRowOrColumnExpressionsAsVectorArguments", "float1x3 m = float1x3(R(1.0), 2, 3); float3x1 c = float3x1(4, 5, R(2.0));\n"
        "int1x1 o = int1x1(RI(7)); int1x3 i = int1x3(1, RI(2), 3);\n"
        "return ue_sum(m + 1) == 9 && ue_sum(c * 2) == 22 && ue_first(o + 1) == 8 && all(ue_pair(m * m) == float2(1, 4))\n"
        "    && ue_sum(i * 2) == 12 && ue_sum(float1x3(1, 2, 3) + m) == 12 && ue_sum(R(float3(1, 2, 3)) * 2) == 12;",
        Only::Both,
        "float ue_sum(float3 v) { return v.x + v.y + v.z; }\nint ue_first(int k) { return k; }\n"
        "float2 ue_pair(float2 v) { return v; }\n"},
    // A brace list of one is its elements, also for an element of an array.
    {"OneRowOrColumnBraceLists", "float1x2 c = { 1, R(2.0) }, e = { c._m01, 5 }; int1x2 i[2] = { { RI(3), 4 }, int1x2(5, 6) };\n"
        "bool1x2 b = { RB(false), true }; float3x1 l = { 7, R(8.0), 9 };\n"
        "return c._m00 == 1 && c._m01 == 2 && e._m00 == 2 && e._m01 == 5 && i[0]._m00 == 3 && i[0]._m01 == 4 && i[1]._m01 == 6\n"
        "    && !b._m00 && b._m01 && l._m10 == 8 && l._m20 == 9 && ul_row._m01 == 6;", Only::Both,
        "static const float1x2 ul_row = { 5, 6 };\n"},
    // A division by zero that is not of two integer constants runs: a float
    // one is infinity, as IEEE defines it.
    {"FloatDivisionByZeroIsInfinite", "float inf = 1.0 / R(0.0); float big = 4.0 / 0;\n"
        "return inf > 3.0e38 && big > 3.0e38 && -inf < -3.0e38;"},
};
// clang-format on

enum class Form { Folded, RunTime };

struct Combination {
    Dialect dialect;
    bool vertex;
    Form form;
};

std::string combinationName(const Combination& c);

void PrintTo(const Combination& c, std::ostream* out) { *out << combinationName(c); }

std::string combinationName(const Combination& c) {
    return std::string(c.dialect == Dialect::D3D9 ? "D3D9" : "Cg") + (c.vertex ? "Vertex" : "Pixel") +
           (c.form == Form::Folded ? "Folded" : "RunTime");
}

bool applies(const Check& check, Dialect dialect) {
    return check.only == Only::Both || (check.only == Only::D3D9) == (dialect == Dialect::D3D9);
}

// The test file: the value macros, a tolerance for results the library
// rounds, one function per check and runTest() asking them all.
std::string testFile(const std::vector<const Check*>& checks, Form form) {
    std::string text = form == Form::Folded ? "#define R(v) (v)\n#define RI(v) (v)\n#define RB(v) (v)\n"
                                            : "#define R(v) ((v) + g_testVector.x)\n"
                                              "#define RI(v) ((v) + (int)g_testVector.x)\n"
                                              "#define RB(v) ((v) != (g_testVector.x != 0))\n";
    text +=
        "bool near(float a, float b) { return abs(a - b) <= 1e-5 * max(1.0, abs(b)); }\n"
        "int2x2 twiceIntMatrix(int2x2 m) { return m * 2; }\n"
        "bool2x2 notBoolMatrix(bool2x2 m) { return !m; }\n"
        "struct IntMatrices { int2x2 m; bool2x2 b; };\n"
        "struct MatrixRecord { float f; int2x2 m[2]; bool3x3 b; float2 v; };\n";
    std::string all = "true";
    for (size_t i = 0; i < checks.size(); ++i) {
        const std::string name = "check" + std::to_string(i);
        text += checks[i]->definitions;
        text += "bool " + name + "() {\n" + checks[i]->body + "\n}\n";
        all += " && " + name + "()";
    }
    return text + "bool runTest() { return " + all + "; }\n";
}

std::string harness(bool vertex) {
    const std::string head =
        "#pragma pack_matrix (row_major)\nfloat4x4 g_testMatrix;\nfloat4x4 g_testMatrixTranspose;\n"
        "float4 g_testVector;\nbool runTest();\n#include \"case.fx\"\n";
    const std::string tail =
        "technique Basic { pass pass0 {\n#ifdef NIMBRA_DIRECTX\n"
        "VertexShader = compile vs_3_sw VsMain();\nPixelShader = compile ps_3_sw PsMain();\n#else\n"
        "VertexProgram = compile arbvp1 VsMain();\nFragmentProgram = compile arbfp1 PsMain();\n"
        "#endif\n} }\n";
    if (vertex)
        return head +
               "float4 VsMain(float4 p : POSITION) : POSITION { if (runTest()) return p; return float4(0, 0, 0, 1); }\n"
               "float4 PsMain() : COLOR0 { return float4(0, 1, 0, 1); }\n" +
               tail;
    return head +
           "float4 VsMain(float4 p : POSITION) : POSITION { return p; }\n"
           "float4 PsMain() : COLOR0 { return runTest() ? float4(0, 1, 0, 1) : float4(1, 0, 0, 1); }\n" +
           tail;
}

class LanguageConformanceTest : public ::testing::TestWithParam<Combination> {
protected:
    // Empty when the checks pass; else what went wrong.
    std::string run(const std::vector<const Check*>& checks) {
        const Combination& c = GetParam();
        MemoryFiles file("case.fx", testFile(checks, c.form));
        CompiledHarness compiled = compileHarness(harness(c.vertex), harnessOptions(c.dialect, &file, "harness.fx"));
        if (!compiled.effect) return "does not compile:\n" + compiled.messages;
        Effect* effect = compiled.effect.get();
        // The checks judge the parameters by what they read; a refused one
        // shows there.
        setHarnessParameters(*effect);
        std::string log;
        if (!effect->validatePass(0, 0, &log)) return "does not link:\n" + log;
        if (!effect->beginPass(0, 0)) return "the pass does not begin";
        std::array<float, 4> pixel = context.drawAndRead();
        effect->endPass();
        const std::array<float, 4> green = {0, 1, 0, 1};
        return pixel == green ? "" : "gives false";
    }

    // `checks` run as one program; when it does not pass, each alone, so
    // that the failure names the checks that fail.
    void holdTogether(const std::vector<const Check*>& checks) {
        const std::string together = run(checks);
        if (together.empty()) return;
        bool eachAlone = true;
        for (const Check* check : checks) {
            const std::string failure = run({check});
            eachAlone = eachAlone && failure.empty();
            if (!failure.empty()) ADD_FAILURE() << check->name << " " << failure << "\n" << check->body;
        }
        // A program may hold any of these at once: checks that hold alone
        // and not beside each other show two corrections getting in each
        // other's way.
        if (eachAlone) ADD_FAILURE() << "every check holds alone but not all in one program: " << together;
    }

    GlTestContext context;
};

// mul() of int matrices takes forms of the program's own, beside which the
// library's mul() of an int vector or scalar and a float matrix is not found
// (other checks multiply those): these checks run in a program of their own.
bool multipliesIntMatrices(const Check& check) {
    for (const char* name : {"IntMatrixProducts", "IntOneRowOrColumnProducts", "IntOneRowOrColumnParametersAndChoices"})
        if (std::string(check.name) == name) return true;
    return false;
}

TEST_P(LanguageConformanceTest, EveryCheckHolds) {
    ASSERT_TRUE(context.ok());
    std::vector<const Check*> checks;
    for (const Check& check : kChecks)
        if (applies(check, GetParam().dialect) && !multipliesIntMatrices(check)) checks.push_back(&check);
    holdTogether(checks);
}

TEST_P(LanguageConformanceTest, IntMatrixProductsHold) {
    ASSERT_TRUE(context.ok());
    std::vector<const Check*> checks;
    for (const Check& check : kChecks)
        if (applies(check, GetParam().dialect) && multipliesIntMatrices(check)) checks.push_back(&check);
    holdTogether(checks);
}

// all() and any() of bool matrices take a form per shape, which cannot stand
// beside the one that takes a comparison of matrices (the other checks
// compare matrices inside all() and any()): a program of its own.
TEST_P(LanguageConformanceTest, AllAndAnyOfBoolMatricesOfEveryShape) {
    ASSERT_TRUE(context.ok());
    const Check check = {"AllAndAnyOfBoolMatrices",
                         "bool2x3 b = bool2x3(RB(true), true, true, RB(false), true, true); bool3x3 t = RB(true);\n"
                         "bool2x2 f = (bool2x2)R(float2x2(0, 0, 0, 0)); bool4x2 m = RB(true); m[3][1] = RB(false);\n"
                         "return any(b) && !all(b) && all(t) && any(t) && !any(f) && !all(f) && any(m) && !all(m)\n"
                         "    && all(b[0]) && !all(b[1]);"};
    EXPECT_EQ(run({&check}), "");
}

// Faults in the program are reported as written, never in terms of the
// functions and rewrites the compiler puts in place of the library.
struct FaultCase {
    const char* name;
    const char* test;
    int line; // of case.fx
    const char* code;
    const char* text;
};

class LanguageFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(LanguageFaultTest, MessageSpeaksOfWhatWasWritten) {
    const FaultCase& c = GetParam();
    MemoryFiles file("case.fx", c.test);
    CompiledHarness compiled = compileHarness(harness(false), harnessOptions(Dialect::D3D9, &file, "harness.fx"));
    EXPECT_FALSE(compiled.effect);
    const std::vector<Diagnostic>& diagnostics = compiled.diagnostics;
    ASSERT_FALSE(diagnostics.empty());
    EXPECT_EQ(diagnostics[0].file, "case.fx");
    EXPECT_EQ(diagnostics[0].line, c.line);
    EXPECT_EQ(diagnostics[0].code, c.code);
    EXPECT_EQ(diagnostics[0].text, c.text);
    for (const Diagnostic& d : diagnostics) EXPECT_EQ(d.text.find("_fx"), std::string::npos) << d.text;
}

const FaultCase kFaultCases[] = {
    {"ProductOfShapesThatFitNeitherWay",
     "bool runTest() {\n  float2x3 a = 1; float3x3 b = 2;\n  float2x3 c = a * b;\n  return c[0][0] == 2; }\n", 3,
     "X3000", "Could not perform requested binary operation"},
    {"LibraryFunctionWithTheWrongArguments",
     "struct S { float x; };\nbool runTest() {\n  S s; s.x = 1;\n  return fmod(s, 2.0) == 0; }\n", 4, "X3013",
     "'fmod': no matching overloaded function found"},
    // What a matrix of one row or one column cannot be kept right through
    // is refused at its line rather than computed with its padding.
    {"UnitMatrixCompoundAssignmentThroughASideEffect",
     "bool runTest() {\n  float1x3 a[2] = {float1x3(1, 2, 3), float1x3(4, 5, 6)}; int i = 0;\n  a[i++] += 1;\n"
     "  return a[0]._m00 == 2; }\n",
     3, "X3000",
     "a compound assignment to a matrix of one row or one column needs a target without side effects; assign the "
     "result of the operation instead"},
    {"UnitMatrixIncrementValue",
     "bool runTest() {\n  float3x1 m = float3x1(1, 2, 3);\n  float3x1 n = m++;\n  return n._m00 == 1; }\n", 3, "X3000",
     "the value of '++' or '--' of a matrix of one row or one column is not supported; write the assignment 'm += "
     "1' instead"},
    {"DeterminantOfOneRow", "bool runTest() {\n  float1x2 m = float1x2(1, 2);\n\n  return determinant(m) == 0; }\n", 4,
     "X3000", "'determinant': the matrix must be square"},
    {"MatrixOfTwoRowsToAVector",
     "bool runTest() {\n  float2x3 m = float2x3(1, 2, 3, 4, 5, 6);\n  float3 v = m;\n  return v.x == 1; }\n", 3,
     "X3000",
     "cannot implicitly convert from 'float2x3' to a vector; only a matrix of one row or one column converts to one "
     "of as many elements"},
    {"OneValueProductAsAVector",
     "bool runTest() {\n  float3x1 c = float3x1(1, 1, 1);\n  float3 v = float3(1, 2, 3);\n  return all(mul(v, c) == "
     "6); }\n",
     4, "X3000",
     "the mul() of a vector and a matrix of one row or one column is a single value here; take it as a scalar "
     "('float r = mul(...);') or its .x"},
    {"OneRowComparisonKeptAsAShorterVector",
     "bool runTest() {\n  float1x3 a = float1x3(1, 2, 3);\n  bool2 c = a < 2;\n  return c.x; }\n", 3, "X3000",
     "a comparison of matrices of one row or one column is supported as the argument of all() or any(); compare their "
     "elements otherwise"},
    // A global's initialiser calling a function does not hide a recursion.
    {"RecursionBesideAGlobalInitialiser",
     "float f(float x) { return x > 0 ? f(x - 1) : 0; }\nstatic float g = f(3);\nbool runTest() { return g == 0; }\n",
     1, "X3500", "recursive function calls are not allowed"},
    {"MulOfOneComponentVectorWithTooManyArguments",
     "bool runTest() {\n  float1 s = 2;\n  return mul(s, float2x2(1, 2, 3, 4), s)[0][0] == 2; }\n", 3, "X3013",
     "'mul': no matching overloaded function found"},
    // The harness declares `bool runTest();` and includes the test: what the
    // test fails to define is its fault, never a line of the harness.
    {"TestFunctionMissing", "// nothing but a comment\n\nfloat helper() { return 1; }\n", 1, "X3000",
     "'bool runTest()' is declared and called but never defined; 'case.fx' does not define it"},
    {"TestFunctionWithParameters", "\nbool runTest(int a) { return a == 0; }\n", 2, "X3000",
     "'bool runTest()' is declared and called but never defined; the 'runTest' defined here does not match it"},
    {"TestFunctionReturnsAnotherType", "\n\nhalf runTest() { return 1; }\n", 3, "X3003",
     "'runTest': return type 'half' does not match the previous declaration, which returns 'bool'"},
    {"TestDefinesTheEntry",
     "float4 VsMain(float4 p : POSITION) : POSITION { return p; }\nbool runTest() { return true; }\n", 1, "X3000",
     "'VsMain': function already has a body"},
    // A flat list of numbers gives the components of the elements one after
    // the other, so it must fill whole elements.
    {"FlatListThatDoesNotFillElements", "bool runTest() {\n  float2 a[] = {1, 2, 3};\n  return a[0].x == 1; }\n", 2,
     "X3000",
     "'a': initializer does not match type; 3 numbers do not fill whole elements of type 'float2' (2 components "
     "each)"},
    {"FlatListShortOfTheSize", "static const float3 k[2] = {1, 2, 3};\nbool runTest() { return k[0].x == 1; }\n", 1,
     "X3000",
     "'k': initializer does not match type; 3 numbers do not fill 2 elements of type 'float3' (3 components each)"},
    {"InitializerBraceLeftOpen", "static const float w[2] = { 1, 2;\nbool runTest() { return w[0] == 1; }\n", 1,
     "X3000", "unexpected end of file, missing '}' to close the '{' here"},
    {"ModfIntoAStruct", "struct S { float x; };\nbool runTest() {\n  S s;\n  return modf(1.5, s) == 0.5; }\n", 4,
     "X3013", "'modf': no matching overloaded function found"},
    // What the dialect refuses and glslang would run.
    {"KeywordAsAVariableName", "bool runTest() {\n  float k = 1;\n  half half = 0.5;\n  return half * 2 == k; }\n", 3,
     "X3000", "syntax error: unexpected token 'half'; 'half' is a keyword and cannot name a variable or function"},
    {"NotEveryPathReturns", "float f(float x) {\n  if (x > 0) return 1; }\nbool runTest() {\n  return f(1) == 1; }\n",
     1, "X3507", "'f': Not all control paths return a value"},
    {"IntegerConstantDividedByZero", "bool runTest() {\n  int k = 1;\n  return k + 3 / (2 - 2) == 0; }\n", 3, "X4010",
     "integer divide by zero"},
    {"ValueForAnOutParameter",
     "void half2OfOne(out float2 v) { v = 1; }\nbool runTest() {\n  float2 v;\n  half2OfOne(v + 1);\n  return true; "
     "}\n",
     4, "X3000", "'half2OfOne': out parameters require l-value arguments"},
    // A literal stays a value, however the compiler keeps it from being
    // folded.
    {"StoreToALiteral", "bool runTest() {\n  float x = 1;\n  2.5 = x;\n  return x == 1; }\n", 3, "X3000",
     "'assign': l-value required (can't modify a const)"},
    {"LiteralForAnOutParameter",
     "void setOne(out float v) { v = 1; }\nbool runTest() {\n  float v = 0;\n  setOne(2.5);\n  return v == 0; }\n", 4,
     "X3000", "'setOne': out parameters require l-value arguments"},
    {"ShaderModel4TextureMethod",
     "Texture2D t;\nSamplerState s;\nbool runTest() {\n  return t.Sample(s, float2(0.5, 0.5)).a == 0; }\n", 4, "X3535",
     "invalid subscript 'Sample': 't' is a texture, and textures have no methods on legacy targets; sample it through "
     "a sampler (sampler2D) with a texture function (tex2D)"},
};

// What a dialect or a profile does not have is refused at the call, in the
// dialect's words, in every harness it applies to; elsewhere the test file
// compiles. Shader Model 4 intrinsics are no part of Direct3D 9 HLSL nor of
// Cg's library; vertex programs read textures only at a level of detail
// they name (vs_3_sw), and Cg's arbvp1 reads none.
struct DialectFaultCase {
    const char* name;
    const char* test;
    bool vertexOnly;
    int line;         // of case.fx
    const char* d3d9; // "code: text", or null where it compiles
    const char* cg;
};

const DialectFaultCase kDialectFaultCases[] = {
    {"Asuint", "bool runTest() {\n  float f = g_testVector.y;\n  return asuint(f) == 1065353216; }\n", false, 3,
     "X3004: undeclared identifier 'asuint'", "C1008: undefined variable \"asuint\""},
    {"AsfloatAfterReturn", "bool runTest() {\n  return asfloat(1065353216u) == g_testVector.y; }\n", false, 2,
     "X3004: undeclared identifier 'asfloat'", "C1008: undefined variable \"asfloat\""},
    {"Asint", "bool runTest() {\n  int i = asint(g_testVector.y);\n  return i != 0; }\n", false, 2,
     "X3004: undeclared identifier 'asint'", "C1008: undefined variable \"asint\""},
    {"Countbits", "bool runTest() {\n  uint u = 7;\n  return countbits(u) == 3; }\n", false, 3,
     "X3004: undeclared identifier 'countbits'", "C1008: undefined variable \"countbits\""},
    {"F32tof16", "bool runTest() {\n  return f32tof16(g_testVector.y) == 15360; }\n", false, 2,
     "X3004: undeclared identifier 'f32tof16'", "C1008: undefined variable \"f32tof16\""},
    {"FirstbithighInAHelper", "uint top(uint u) { return firstbithigh(u); }\nbool runTest() { return top(8) == 3; }\n",
     false, 1, "X3004: undeclared identifier 'firstbithigh'", "C1008: undefined variable \"firstbithigh\""},
    {"Reversebits", "bool runTest() {\n  return reversebits(1u) == 2147483648u; }\n", false, 2,
     "X3004: undeclared identifier 'reversebits'", "C1008: undefined variable \"reversebits\""},
    {"Rcp", "bool runTest() {\n  return rcp(g_testVector.z) == 0.5; }\n", false, 2,
     "X3004: undeclared identifier 'rcp'", "C1008: undefined variable \"rcp\""},
    // mad() and D3DCOLORtoUBYTE4() are Direct3D 9 HLSL; Cg's library has
    // neither.
    {"Mad", "bool runTest() {\n  return mad(g_testVector.z, 3, 1) == 7; }\n", false, 2, nullptr,
     "C1008: undefined variable \"mad\""},
    {"D3DColorToUbyte4", "bool runTest() {\n  return D3DCOLORtoUBYTE4(float4(1, 0, 0, 1)).z == 255; }\n", false, 2,
     nullptr, "C1008: undefined variable \"D3DCOLORtoUBYTE4\""},
    // A function of the program's own takes the name.
    {"ProgramsOwnAsuint",
     "uint asuint(float f) { return 3; }\nbool runTest() { return asuint(g_testVector.y) == 3; }\n", false, 0, nullptr,
     nullptr},
    {"Tex2DInVertexProgram", "sampler2D s;\nbool runTest() {\n  return tex2D(s, float2(0.5, 0.5)).a >= 0; }\n", true, 3,
     "X4532: 'tex2D': intrinsic function not supported in this profile",
     "C3004: function \"tex2D\" not supported in this profile"},
    {"TexCubeInVertexProgram", "samplerCUBE s;\nbool runTest() {\n  return texCUBE(s, float3(0, 0, 1)).a >= 0; }\n",
     true, 3, "X4532: 'texCUBE': intrinsic function not supported in this profile",
     "C3004: function \"texCUBE\" not supported in this profile"},
    {"Tex2DprojInAHelper",
     "sampler2D s;\nfloat4 look(float4 p) { return tex2Dproj(s, p); }\nbool runTest() { return look(1).a >= 0; }\n",
     true, 2, "X4532: 'tex2Dproj': intrinsic function not supported in this profile",
     "C3004: function \"tex2Dproj\" not supported in this profile"},
    {"Tex1DAndTex3D",
     "sampler1D a;\nsampler3D b;\nbool runTest() {\n  return tex1D(a, 0.5).a + tex3D(b, float3(0, 0, 0)).a >= 0; }\n",
     true, 4, "X4532: 'tex1D': intrinsic function not supported in this profile",
     "C3004: function \"tex1D\" not supported in this profile"},
    {"Tex2DbiasInVertexProgram",
     "sampler2D s;\nbool runTest() {\n  return tex2Dbias(s, float4(0, 0, 0, 1)).a >= 0; }\n", true, 3,
     "X4532: 'tex2Dbias': intrinsic function not supported in this profile",
     "C3004: function \"tex2Dbias\" not supported in this profile"},
    {"Tex2DgradInVertexProgram",
     "sampler2D s;\nbool runTest() {\n  return tex2Dgrad(s, float2(0, 0), float2(1, 0), float2(0, 1)).a >= 0; }\n",
     true, 3, "X4532: 'tex2Dgrad': intrinsic function not supported in this profile",
     "C3004: function \"tex2Dgrad\" not supported in this profile"},
    // vs_3_sw reads at a named level of detail; arbvp1 reads no textures.
    {"Tex2DlodInVertexProgram",
     "sampler2D s;\nbool runTest() {\n  return tex2Dlod(s, float4(0.5, 0.5, 0, 0)).a >= 0; }\n", true, 3, nullptr,
     "C3004: function \"tex2Dlod\" not supported in this profile"},
    {"LookupTheEntryNeverReaches",
     "sampler2D s;\nfloat4 unused(float2 p) { return tex2D(s, p); }\nbool runTest() { return true; }\n", false, 0,
     nullptr, nullptr},
};

class DialectFaultTest : public ::testing::TestWithParam<DialectFaultCase> {};

TEST_P(DialectFaultTest, RefusedWhereTheDialectAndProfileLackIt) {
    const DialectFaultCase& c = GetParam();
    for (Dialect dialect : {Dialect::D3D9, Dialect::Cg})
        for (bool vertex : {false, true}) {
            SCOPED_TRACE(std::string(dialect == Dialect::D3D9 ? "D3D9 " : "Cg ") + (vertex ? "vertex" : "pixel"));
            const char* expected = dialect == Dialect::D3D9 ? c.d3d9 : c.cg;
            if (c.vertexOnly && !vertex) expected = nullptr;
            MemoryFiles file("case.fx", c.test);
            CompiledHarness compiled = compileHarness(harness(vertex), harnessOptions(dialect, &file, "harness.fx"));
            if (expected == nullptr) {
                EXPECT_TRUE(compiled.effect) << compiled.messages;
                continue;
            }
            EXPECT_FALSE(compiled.effect);
            ASSERT_FALSE(compiled.diagnostics.empty());
            const Diagnostic& first = compiled.diagnostics[0];
            EXPECT_EQ(first.file, "case.fx");
            EXPECT_EQ(first.line, c.line);
            EXPECT_TRUE(first.isError);
            EXPECT_EQ(first.code + ": " + first.text, expected);
            // The column is the called name's.
            const std::string text = expected;
            const size_t open = text.find_first_of("'\"");
            const std::string name = text.substr(open + 1, text.find_first_of("'\"", open + 1) - open - 1);
            std::string line = c.test;
            for (int skip = 1; skip < c.line; ++skip) line = line.substr(line.find('\n') + 1);
            EXPECT_EQ(first.column, static_cast<int>(line.find(name)) + 1);
        }
}

INSTANTIATE_TEST_SUITE_P(Language, DialectFaultTest, ::testing::ValuesIn(kDialectFaultCases),
                         [](const ::testing::TestParamInfo<DialectFaultCase>& param) { return param.param.name; });

// Whole test files of functions named like library functions that the
// compiler replaces: the program's overload takes the calls that match it,
// the library (with the language's own results) the others.
const char* const kOwnLibraryNames[] = {
    "float fmod(float a, float b) { return 42; }\n"
    "bool runTest() { return fmod(1.0, 2.0) == 42 && all(fmod(float2(-5.5, 5.5) + g_testVector.x, 2) == float2(-1.5, "
    "1.5)); }\n",
    "float lit(float a) { return a * 2; }\n"
    "bool runTest() { return lit(2.0) == 4 && all(lit(0.5 + g_testVector.x, 0.5, 2) == float4(1, 0.5, 0.25, 1)); }\n",
    "bool any(float3 v) { return v.x > 100; }\nbool all(float a, float b) { return a == b; }\n"
    "bool runTest() { return !any(float3(1, 0, 0) + g_testVector.x) && any(float2(0, 1)) && all(2, 2) && "
    "!all(float2(0, 1)); }\n",
    "float ldexp(float x, float e) { return -1; }\n"
    "bool runTest() { float asin = 2 + g_testVector.x; return asin * 2 == 4 && ldexp(1.0, 2.0) == -1\n"
    "    && ldexp(float2(1, 1), float2(1, 2)).y == 4 && acos(1.0) == 0; }\n",
    "float round(float x, float step) { return floor(x / step) * step; }\n"
    "bool runTest() { return round(7.0, 2.0) == 6 && round(3.25 + g_testVector.x) == 3; }\n",
    "float2 modf(float2 x, out float2 ip) { ip = 7; return 9; }\n"
    "bool runTest() { float2 w; int i; return all(modf(float2(1, 2), w) == 9) && all(w == 7)\n"
    "    && modf(2.5 + g_testVector.x, i) == 0.5 && i == 2; }\n",
};

// `test`, a whole test file, draws green in both dialects and both harnesses.
void expectGreenEverywhere(GlTestContext& context, const char* test) {
    for (Dialect dialect : {Dialect::D3D9, Dialect::Cg})
        for (bool vertex : {false, true}) {
            SCOPED_TRACE(std::string(dialect == Dialect::D3D9 ? "D3D9 " : "Cg ") + (vertex ? "vertex\n" : "pixel\n") +
                         test);
            MemoryFiles file("case.fx", test);
            CompiledHarness compiled = compileHarness(harness(vertex), harnessOptions(dialect, &file, "harness.fx"));
            ASSERT_TRUE(compiled.effect) << compiled.messages;
            setHarnessParameters(*compiled.effect);
            ASSERT_TRUE(compiled.effect->beginPass(0, 0));
            const std::array<float, 4> pixel = context.drawAndRead();
            compiled.effect->endPass();
            EXPECT_EQ(pixel, (std::array<float, 4>{0, 1, 0, 1}));
        }
}

TEST(LanguageOwnLibraryNames, ProgramOverloadsAndTheLibraryBothWork) {
    GlTestContext context;
    ASSERT_TRUE(context.ok());
    for (const char* test : kOwnLibraryNames) expectGreenEverywhere(context, test);
}

// Whole test files of what lies outside a function body, each run in both
// dialects and both harnesses.
const char* const kWholeFiles[] = {
    // GLSL reserves `main`; HLSL and Cg do not.
    "float main(float x) { return x * 2; }\nfloat2 main(float2 v, float k) { return v * k; }\n"
    "bool runTest() { return main(g_testVector.y) == 2 && all(main(g_testVector.zw, 2) == float2(4, 6)); }\n",
    // Arrays sized by their initialisers, read at indices known only when
    // the program runs: 0.25 * 1 + 0.5 * 2 + 0.25 * 3 = 2.
    "float g_weights[] = { 0.25, 0.5, 0.25 };\nstatic const float2 g_offsets[] = { -1, 0, 0, 0, 1, 0 };\n"
    "bool runTest() {\n  float s = 0;\n  for (int i = 0; i < 3; i++) s += g_weights[i] * (g_offsets[i].x + 2);\n"
    "  return s == 2 && g_offsets[(int)g_testVector.z].x == 1; }\n",
    // Flat lists of numbers for structs, arrays of them and their elements.
    "struct In { float2 uv; float w; };\nstruct Out { In a; float2x2 m; int k; };\n"
    "struct Light { float3 dir; float intensity; };\n"
    "static const Light kLights[2] = { 0, 1, 0, 0.5, 1, 0, 0, 0.25 };\n"
    "bool runTest() {\n  Light l = { 0, 0, 1, 2 };\n  Out o = { 1, 2, 3, 4, 5, 6, 7, 8 };\n"
    "  Light rows[] = { { 1, 2, 3, 4 }, { 5, 6, 7, 8 } };\n  int i = (int)g_testVector.y;\n"
    "  return all(l.dir == float3(0, 0, 1)) && l.intensity == 2 && all(o.a.uv == float2(1, 2)) && o.a.w == 3\n"
    "    && o.m._21 == 6 && o.k == 8 && kLights[i].intensity == 0.25 && kLights[0].dir.y == 1 && rows[i].dir.x == 5; "
    "}\n",
    // Static globals without initialisers are zero.
    "struct S { float a; float3 b; };\nstatic float s_a; static float4 s_v; static float s_arr[3]; static S s_s;\n"
    "static float2x2 s_m; static int s_i; static bool s_b;\n"
    "bool runTest() { s_a += g_testVector.y; return s_a == 1 && all(s_v == 0) && s_arr[(int)g_testVector.z] == 0\n"
    "    && s_s.a == 0 && all(s_s.b == 0) && s_m[1][1] == 0 && s_i == 0 && !s_b; }\n",
};

TEST(LanguageWholeFiles, EveryFilePasses) {
    GlTestContext context;
    ASSERT_TRUE(context.ok());
    for (const char* test : kWholeFiles) expectGreenEverywhere(context, test);
}

INSTANTIATE_TEST_SUITE_P(Language, LanguageFaultTest, ::testing::ValuesIn(kFaultCases),
                         [](const ::testing::TestParamInfo<FaultCase>& param) { return param.param.name; });

// A swizzle that is written names each component at most once; HLSL and Cg
// refuse the rest at the line of the write. Reading one is fine.
struct WriteThroughSwizzleCase {
    const char* name;
    const char* test;
    int faultLine; // of case.fx; 0 when the test compiles
};

const WriteThroughSwizzleCase kWriteThroughSwizzleCases[] = {
    {"VectorRepeated", "bool runTest() {\n  float4 a = g_testVector;\n  a.xx = float2(5, 7);\n  return a.x == 7; }\n",
     3},
    {"VectorRepeatedApart", "bool runTest() {\n  float4 a = 0;\n  a.xyx = 1;\n  return true; }\n", 3},
    {"ColourRepeated", "bool runTest() {\n  float4 a = 0;\n  a.rgr = float3(1, 2, 3);\n  return true; }\n", 3},
    {"CompoundAssignment", "bool runTest() {\n  float4 a = 0;\n  a.xx += float2(1, 2);\n  return true; }\n", 3},
    {"MultiplyAssignment", "bool runTest() {\n  float4 a = 1;\n  a.yy *= 2;\n  return true; }\n", 3},
    {"Increment", "bool runTest() {\n  float4 a = 0;\n  a.zz++;\n  return true; }\n", 3},
    {"ThroughArrayElement", "bool runTest() {\n  float2 v[2];\n  v[1].yy = float2(1, 2);\n  return true; }\n", 3},
    {"OutArgument",
     "void f(out float2 r) { r = 1; }\nbool runTest() {\n  float4 a = 0;\n  f(a.xx);\n  return true; }\n", 4},
    {"InOutArgument",
     "void f(inout float2 r) { r += 1; }\nbool runTest() {\n  float4 a = 0;\n  f(a.ww);\n  return true; }\n", 4},
    {"MatrixRepeated", "bool runTest() {\n  float2x2 m = 0;\n  m._11_11 = float2(1, 2);\n  return true; }\n", 3},
    {"MatrixZeroBasedRepeated", "bool runTest() {\n  float3x3 m = 0;\n  m._m01_m10_m01 += 1;\n  return true; }\n", 3},
    {"MatrixOneAndZeroBasedRepeated", "bool runTest() {\n  float2x2 m = 0;\n  m._12_m01 = 1;\n  return true; }\n", 3},
    {"VectorDistinct", "bool runTest() {\n  float4 a = 0;\n  a.xy = float2(1, 2);\n  return a.y == 2; }\n", 0},
    {"VectorReversed", "bool runTest() {\n  float4 a = 0;\n  a.yx = float2(1, 2);\n  return a.x == 2; }\n", 0},
    {"RepeatedRead", "bool runTest() {\n  float4 a = float4(3, 0, 0, 0);\n  float2 b = a.xx;\n  return b.y == 3; }\n",
     0},
    {"RepeatedReadOnTheRight", "bool runTest() {\n  float4 a = 1;\n  a.xy = a.xx + a.yy;\n  return true; }\n", 0},
    {"MatrixDistinct", "bool runTest() {\n  float2x2 m = 0;\n  m._11_22 = float2(1, 2);\n  return m._22 == 2; }\n", 0},
    {"OutArgumentDistinct",
     "void f(out float2 r) { r = 1; }\nbool runTest() {\n  float4 a = 0;\n  f(a.zx);\n  return true; }\n", 0},
    {"InArgumentRepeated",
     "float f(float2 r) { return r.y; }\nbool runTest() {\n  float4 a = 0;\n  return f(a.xx) == 0; }\n", 0},
    {"StructMemberNamedLikeASwizzle",
     "struct S { float xx; };\nbool runTest() {\n  S s;\n  s.xx = 1;\n  return s.xx == 1; }\n", 0},
};

class WriteThroughSwizzleTest : public ::testing::TestWithParam<WriteThroughSwizzleCase> {};

TEST_P(WriteThroughSwizzleTest, RepeatedComponentsAreRefusedAtTheWrite) {
    const WriteThroughSwizzleCase& c = GetParam();
    for (Dialect dialect : {Dialect::D3D9, Dialect::Cg}) {
        SCOPED_TRACE(dialect == Dialect::D3D9 ? "D3D9" : "Cg");
        MemoryFiles file("case.fx", c.test);
        CompiledHarness compiled = compileHarness(harness(false), harnessOptions(dialect, &file, "harness.fx"));
        const std::vector<Diagnostic>& diagnostics = compiled.diagnostics;
        if (c.faultLine == 0) {
            EXPECT_TRUE(compiled.effect) << compiled.messages;
            continue;
        }
        EXPECT_FALSE(compiled.effect);
        ASSERT_EQ(diagnostics.size(), 1u);
        EXPECT_EQ(diagnostics[0].file, "case.fx");
        EXPECT_EQ(diagnostics[0].line, c.faultLine);
        EXPECT_TRUE(diagnostics[0].isError);
        EXPECT_EQ(diagnostics[0].code, dialect == Dialect::D3D9 ? "X3000" : "C0000");
        EXPECT_NE(diagnostics[0].text.find("more than once"), std::string::npos) << diagnostics[0].text;
    }
}

INSTANTIATE_TEST_SUITE_P(Language, WriteThroughSwizzleTest, ::testing::ValuesIn(kWriteThroughSwizzleCases),
                         [](const ::testing::TestParamInfo<WriteThroughSwizzleCase>& param) {
                             return param.param.name;
                         });

std::vector<Combination> allCombinations() {
    std::vector<Combination> all;
    for (Dialect dialect : {Dialect::D3D9, Dialect::Cg})
        for (bool vertex : {false, true})
            for (Form form : {Form::Folded, Form::RunTime}) all.push_back({dialect, vertex, form});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Language, LanguageConformanceTest, ::testing::ValuesIn(allCombinations()),
                         [](const ::testing::TestParamInfo<Combination>& param) {
                             return combinationName(param.param);
                         });

} // namespace
} // namespace fx::test
