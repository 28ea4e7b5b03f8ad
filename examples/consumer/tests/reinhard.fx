#include "tonemap.fxh"

bool runTest()
{
    // Known values: 0 stays 0, 1 maps to 1/2, 3 to 3/4.
    if (!nearlyEqual(reinhard(float3(0.0, 1.0, 3.0)), float3(0.0, 0.5, 0.75), 1e-6))
        return false;
    // Very bright values stay below 1.
    if (any(reinhard(float3(1e3, 1e4, 1e5)) >= 1.0))
        return false;
    // The inverse gives the input back.
    float3 color = float3(0.1, 2.0, 17.0);
    return nearlyEqual(reinhardInverse(reinhard(color)), color, 1e-3 * color);
}
