// RGB <-> HSV: the primaries and secondaries land on their sixths of the hue
// circle, greys have no saturation, and converting back gives the colour again.
#include "compare.fxh"
#include "color.fxh"

bool runTest()
{
    // The hue circle, one colour per sixth of a turn.
    float3 colours[6] = { float3(1, 0, 0), float3(1, 1, 0), float3(0, 1, 0),
                          float3(0, 1, 1), float3(0, 0, 1), float3(1, 0, 1) };
    for (int i = 0; i < 6; ++i)
    {
        float3 hsv = rgbToHsv(colours[i]);
        if (!nearlyEqual(hsv, float3(i / 6.0, 1.0, 1.0), 1e-5))
            return false;
        if (!nearlyEqual(hsvToRgb(hsv), colours[i], 1e-5))
            return false;
    }

    // Greys, black included, have no hue and no saturation.
    if (!nearlyEqual(rgbToHsv(float3(0.25, 0.25, 0.25)), float3(0.0, 0.0, 0.25), 1e-6))
        return false;
    if (!nearlyEqual(rgbToHsv(float3(0.0, 0.0, 0.0)), float3(0.0, 0.0, 0.0), 1e-6))
        return false;

    // A dull orange and back again.
    float3 orange = float3(0.8, 0.4, 0.2);
    float3 hsv = rgbToHsv(orange);
    if (!nearlyEqual(hsv, float3(1.0 / 18.0, 0.75, 0.8), 1e-5))
        return false;
    return nearlyEqual(hsvToRgb(hsv), orange, 1e-5);
}
