// Composing quaternions: the product applies the right-hand rotation first,
// the conjugate undoes a rotation, and two half turns are a full one.
#include "compare.fxh"
#include "quaternion.fxh"

bool runTest()
{
    float4 aboutZ = quatFromAxisAngle(float3(0, 0, 1), 0.5 * PI);
    float4 aboutX = quatFromAxisAngle(float3(1, 0, 0), 0.5 * PI);
    float3 v = float3(1, 0, 0);

    // quatMul(a, b) rotates by b, then by a.
    float3 stepwise = quatRotate(aboutX, quatRotate(aboutZ, v));
    float3 composed = quatRotate(quatMul(aboutX, aboutZ), v);
    if (!nearlyEqual(composed, stepwise, 1e-6))
        return false;
    // x -> y (about z) -> z (about x).
    if (!nearlyEqual(composed, float3(0, 0, 1), 1e-6))
        return false;
    // Rotations do not commute: the other order leaves x on y.
    if (!nearlyEqual(quatRotate(quatMul(aboutZ, aboutX), v), float3(0, 1, 0), 1e-6))
        return false;

    // q times its conjugate is the identity.
    float4 q = quatFromAxisAngle(float3(2, -1, 3), 0.9);
    if (!nearlyEqual(quatMul(q, quatConjugate(q)), QUAT_IDENTITY, 1e-6))
        return false;
    float3 w = float3(0.3, -1.2, 4.0);
    if (!nearlyEqual(quatRotate(quatConjugate(q), quatRotate(q, w)), w, 1e-5))
        return false;

    // Two rotations about one axis add their angles.
    float4 twice = quatMul(q, q);
    float4 doubled = quatFromAxisAngle(float3(2, -1, 3), 1.8);
    return nearlyEqual(twice, doubled, 1e-6);
}
