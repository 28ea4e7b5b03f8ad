// The 3x3 inverse and determinant, and the normal matrix that relies on them.
#include "compare.fxh"
#include "matrix.fxh"

bool runTest()
{
    float3x3 identity = float3x3(1, 0, 0, 0, 1, 0, 0, 0, 1);
    float3x3 m = float3x3(2, 0, 1,
                          1, 3, 0,
                          0, 1, 4);
    if (!nearlyEqual(determinant3x3(m), 25.0, 1e-5) || !nearlyEqual(determinant(m), 25.0, 1e-4))
        return false;
    float3x3 inv = inverse3x3(m);
    if (!nearlyEqual(mul(m, inv), identity, 1e-5) || !nearlyEqual(mul(inv, m), identity, 1e-5))
        return false;

    // The test matrix's rows are in arithmetic progression: singular.
    if (!nearlyEqual(determinant3x3(upper3x3(g_testMatrix)), 0.0, 1e-4))
        return false;

    // A rotation's inverse is its transpose.
    float3x3 r = rotationZ(0.6);
    if (!nearlyEqual(inverse3x3(r), transpose(r), 1e-6))
        return false;

    // Under non-uniform scale, a normal transformed with the normal matrix
    // stays perpendicular to a transformed tangent; with the plain matrix it
    // does not.
    float4x4 world = scaleMatrix(float3(1, 4, 1));
    float3 tangent = float3(1, -1, 0);
    float3 normal = float3(1, 1, 0);
    float3 worldTangent = mul(tangent, upper3x3(world));
    if (!nearlyEqual(dot(mul(normal, normalMatrix(world)), worldTangent), 0.0, 1e-5))
        return false;
    return abs(dot(mul(normal, upper3x3(world)), worldTangent)) > 1.0;
}
