// Spherical interpolation: the ends, the constant angular speed, the shorter
// arc, and nearly equal inputs.
#include "compare.fxh"
#include "quaternion.fxh"

bool runTest()
{
    float3 axis = float3(0, 1, 0);
    float4 a = quatFromAxisAngle(axis, 0.2);
    float4 b = quatFromAxisAngle(axis, 1.4);

    if (!nearlyEqual(quatSlerp(a, b, 0.0), a, 1e-6) || !nearlyEqual(quatSlerp(a, b, 1.0), b, 1e-6))
        return false;

    // Equal steps in t are equal steps in angle.
    for (int i = 1; i < 4; ++i)
    {
        float t = i / 4.0;
        if (!nearlyEqual(quatSlerp(a, b, t), quatFromAxisAngle(axis, lerp(0.2, 1.4, t)), 1e-5))
            return false;
    }

    // -b is the same rotation as b; the interpolation takes the short way and
    // still ends at that rotation.
    float4 mid = quatSlerp(a, -b, 0.5);
    if (!nearlyEqual(mid, quatFromAxisAngle(axis, 0.8), 1e-5))
        return false;

    // Inputs a hair apart: no division by a vanishing sine, a unit result.
    float4 c = quatFromAxisAngle(axis, 0.2001);
    float4 blended = quatSlerp(a, c, 0.5);
    return !any(isnan(blended)) && nearlyEqual(length(blended), 1.0, 1e-6)
        && nearlyEqual(blended, quatFromAxisAngle(axis, 0.20005), 1e-5);
}
