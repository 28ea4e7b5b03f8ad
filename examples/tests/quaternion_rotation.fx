// Quaternion rotation of vectors: quarter turns about each axis, the identity,
// and lengths and angles kept.
#include "compare.fxh"
#include "quaternion.fxh"

bool runTest()
{
    float quarter = 0.5 * PI;

    // A quarter turn about z takes x to y, about x takes y to z, about y takes z to x.
    if (!nearlyEqual(quatRotate(quatFromAxisAngle(float3(0, 0, 1), quarter), float3(1, 0, 0)), float3(0, 1, 0), 1e-6))
        return false;
    if (!nearlyEqual(quatRotate(quatFromAxisAngle(float3(1, 0, 0), quarter), float3(0, 1, 0)), float3(0, 0, 1), 1e-6))
        return false;
    if (!nearlyEqual(quatRotate(quatFromAxisAngle(float3(0, 1, 0), quarter), float3(0, 0, 1)), float3(1, 0, 0), 1e-6))
        return false;

    // The axis need not be normalised; vectors along the axis do not move.
    float4 q = quatFromAxisAngle(float3(0, 0, 7), 1.234);
    if (!nearlyEqual(length(q), 1.0, 1e-6))
        return false;
    if (!nearlyEqual(quatRotate(q, float3(0, 0, 2.5)), float3(0, 0, 2.5), 1e-6))
        return false;

    // The identity changes nothing.
    float3 v = g_testVector.yzw;
    if (!nearlyEqual(quatRotate(QUAT_IDENTITY, v), v, 0.0))
        return false;

    // A rotation keeps lengths and the angle between two vectors.
    float4 r = quatFromAxisAngle(float3(1, -2, 0.5), 2.0);
    float3 a = float3(1, 2, 3);
    float3 b = float3(-4, 0.5, 1);
    if (!nearlyEqual(length(quatRotate(r, a)), length(a), 1e-5))
        return false;
    return nearlyEqual(dot(quatRotate(r, a), quatRotate(r, b)), dot(a, b), 1e-4);
}
