// sRGB encode/decode: known values on both branches, the continuity of the
// two branches where they meet, and the round trip.
#include "compare.fxh"
#include "color.fxh"

bool runTest()
{
    // Black and white are fixed points of both curves.
    if (!nearlyEqual(srgbToLinear(float3(0.0, 1.0, 0.0)), float3(0.0, 1.0, 0.0), 1e-6))
        return false;

    // Mid grey: the well-known 0.5 -> 0.2140 and its inverse.
    if (!nearlyEqual(srgbToLinear(float3(0.5, 0.5, 0.5)).g, 0.214041, 1e-4))
        return false;
    if (!nearlyEqual(linearToSrgb(float3(0.214041, 0.0, 0.0)).r, 0.5, 1e-4))
        return false;

    // The linear toe: 0.02 / 12.92.
    if (!nearlyEqual(srgbToLinear(float3(0.02, 0.02, 0.02)).b, 0.02 / 12.92, 1e-7))
        return false;

    // The two branches join without a visible step.
    float below = srgbToLinear(float3(0.0404, 0.0, 0.0)).r;
    float above = srgbToLinear(float3(0.0405, 0.0, 0.0)).r;
    if (!(above > below) || above - below > 1e-4)
        return false;

    // Round trip over a ramp that crosses both branches.
    for (int i = 0; i <= 16; ++i)
    {
        float3 c = float3(i / 16.0, i / 32.0, i / 64.0);
        if (!nearlyEqual(linearToSrgb(srgbToLinear(c)), c, 1e-4))
            return false;
    }
    return true;
}
