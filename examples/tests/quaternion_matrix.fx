// The quaternion's matrix agrees with rotating by the quaternion and with the
// matrix helpers' own rotations, and it is orthonormal.
#include "compare.fxh"
#include "quaternion.fxh"
#include "matrix.fxh"

bool runTest()
{
    float4 q = quatFromAxisAngle(float3(1, 1, -0.5), 0.7);
    float3x3 m = quatToMatrix(q);

    float3 vectors[4] = { float3(1, 0, 0), float3(0, 1, 0), float3(0.5, -2, 3), g_testVector.xyz };
    for (int i = 0; i < 4; ++i)
    {
        if (!nearlyEqual(mul(vectors[i], m), quatRotate(q, vectors[i]), 1e-5))
            return false;
    }

    // Orthonormal with determinant +1: a rotation, not a reflection.
    float3x3 identity = float3x3(1, 0, 0, 0, 1, 0, 0, 0, 1);
    if (!nearlyEqual(mul(m, transpose(m)), identity, 1e-5))
        return false;
    if (!nearlyEqual(determinant3x3(m), 1.0, 1e-5))
        return false;

    // Same conventions as the matrix helpers.
    if (!nearlyEqual(quatToMatrix(quatFromAxisAngle(float3(0, 0, 1), 0.3)), rotationZ(0.3), 1e-6))
        return false;
    return nearlyEqual(quatToMatrix(quatFromAxisAngle(float3(1, 0, 0), -1.1)), rotationX(-1.1), 1e-6);
}
