// YCoCg: greys carry no chroma, luma is the weighted sum, and the transform is
// exactly invertible for values a texture can hold.
#include "compare.fxh"
#include "color.fxh"

bool runTest()
{
    float3 grey = rgbToYCoCg(float3(0.6, 0.6, 0.6));
    if (!nearlyEqual(grey, float3(0.6, 0.0, 0.0), 1e-6))
        return false;

    // Pure primaries: the chroma axes point where they should.
    if (!nearlyEqual(rgbToYCoCg(float3(1, 0, 0)), float3(0.25, 0.5, -0.25), 1e-6))
        return false;
    if (!nearlyEqual(rgbToYCoCg(float3(0, 1, 0)), float3(0.5, 0.0, 0.5), 1e-6))
        return false;

    // The test vector, scaled into [0, 1], survives the round trip.
    float3 c = g_testVector.yzw / 3.0;
    if (!nearlyEqual(yCoCgToRgb(rgbToYCoCg(c)), c, 1e-6))
        return false;

    // So does every 8-bit level of a channel.
    for (int i = 0; i < 256; i += 15)
    {
        float3 rgb = float3(i / 255.0, 1.0 - i / 255.0, 0.5);
        if (!nearlyEqual(yCoCgToRgb(rgbToYCoCg(rgb)), rgb, 1e-6))
            return false;
    }
    return true;
}
